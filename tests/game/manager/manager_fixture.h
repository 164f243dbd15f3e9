// Shared set-up of the manager tests: a fresh store in its own directory, a fresh
// GameManager, a clock the test sets by hand and local calendar times.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/store.h"
#include "game/manager/game_manager.h"

namespace testsupport {

/// Seconds since the epoch of a local wall-clock time (noon by default, clear of DST jumps).
inline long localTime(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return static_cast<long>(std::mktime(&tm));
}

/// A new empty directory for a store of its own.
inline std::string freshStoreDir() {
  const char* base = std::getenv("TC_DATA_DIR");
  std::string tmpl = std::string(base ? base : "/tmp") + "/store-XXXXXX";
  char* dir = mkdtemp(tmpl.data());
  return dir ? std::string(dir) : std::string(base ? base : "/tmp");
}

/// Fixture: empty store, injected clock at `now`, fixed random sources, no manager yet.
class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::shared().reset();
    engine::NotificationCenter::shared().clear();
    GameManager::purgeSharedGameManager();
    storeDir = freshStoreDir();
    engine::Store::shared().setLocation(storeDir);
    now = localTime(2024, 5, 15);
    GameManager::setClock([this] { return now; });
    GameManager::useSeededRandomSources(7);
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
  }
  void TearDown() override {
    engine::Director::shared().reset();
    GameManager::purgeSharedGameManager();
    GameManager::setClock(nullptr);
    GameManager::setRandomSources(nullptr, nullptr);
    engine::Store::shared().close();
    engine::NotificationCenter::shared().clear();
    engine::setLogSink(nullptr);
  }

  /// True when some captured log line equals `line`.
  bool logged(const std::string& line) const {
    for (const auto& l : logLines)
      if (l == line) return true;
    return false;
  }

  GameManager* manager() { return GameManager::sharedGameManager(); }
  engine::Store& store() { return engine::Store::shared(); }

  std::string storeDir;
  std::vector<std::string> logLines;
  long now = 0;
};

}  // namespace testsupport
