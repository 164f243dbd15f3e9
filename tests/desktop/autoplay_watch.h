// A bot run played headless in process, with a check of the test's own after every frame:
// the harness of the tests that watch features settle in a seeded innings.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "desktop/autoplay.h"
#include "desktop/runner.h"

namespace autoplaywatch {

/// A fresh folder for the running test under $TC_DATA_DIR/`suite`.
inline std::filesystem::path freshTestDir(const std::string& suite) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir = std::filesystem::path(std::getenv("TC_DATA_DIR")) / suite / info->name();
  std::filesystem::remove_all(dir);
  return dir;
}

/// Plays `config` with `options` (its data folder `data` and mode taken from the config; the
/// game's seed is the options' own) and calls `watch` after every frame the bot has seen; the exit status in `status`.
inline desktop::AutoplayReport runWatched(desktop::RunnerOptions& options, const std::filesystem::path& data,
                                          desktop::AutoplayConfig config, const std::function<void()>& watch,
                                          int* status) {
  options.dataDir = data.string();
  options.autoplay = desktop::autoplayModeName(config.mode);
  desktop::Autoplay bot(std::move(config));
  desktop::RunnerHooks hooks = bot.hooks();
  if (watch) {
    auto after = hooks.afterFrame;
    hooks.afterFrame = [after, watch](desktop::RunContext& c) {
      after(c);
      watch();
    };
  }
  const int s = desktop::runGame(desktop::autoplayRunnerOptions(options), hooks);
  if (status) *status = s;
  return bot.report();
}

/// Two resumes of one save played the same innings: the same runs, balls, wickets, screens,
/// events, coins and match records.
inline void expectSameInnings(const desktop::AutoplayReport& a, const desktop::AutoplayReport& b) {
  EXPECT_EQ(a.runs, b.runs);
  EXPECT_EQ(a.balls, b.balls);
  EXPECT_EQ(a.wickets, b.wickets);
  EXPECT_EQ(a.screens, b.screens);
  EXPECT_EQ(a.events, b.events);
  EXPECT_EQ(a.coinsAfter, b.coinsAfter);
  EXPECT_EQ(a.matchRecords, b.matchRecords);
}

}  // namespace autoplaywatch
