// The real executable stopped from outside: SIGTERM or SIGINT in the middle of a match ends
// the run cleanly (exit 0, the bot's report says "stopped", the store committed and closed),
// and a second game on a data directory in use is refused before it starts (exit 3, the
// directory and the holder named), leaving the first game's store alone.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/report.h"
#include "game_process.h"

namespace {

using testsupport::GameProcess;

std::string freshDir(const std::string& name) {
  const std::string dir = std::string(std::getenv("TC_DATA_DIR")) + "/runner-stop/" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A tournament the bot would play for a long time: a signal is what ends it.
std::vector<std::string> longTournament(const std::string& dataDir, const std::string& report) {
  return {"--headless", "--autoplay", "tournament", "--skill", "97", "--seed", "7", "--frame-size", "160x240",
          "--data-dir", dataDir, "--report", report};
}

// The match has begun once its entry event is in the events log (written line by line).
bool waitForMatch(GameProcess& game, const std::string& dataDir) {
  return testsupport::waitForText(dataDir + "/events.jsonl", "ACTUAL_INGAME", [&] { return game.running(); });
}

TEST(RunnerStop, ATerminatingSignalMidMatchEndsTheRunCleanlyWithAStoppedReport) {
  struct Case {
    const char* name;
    int sig;
  };
  for (const Case c : {Case{"SIGTERM", SIGTERM}, Case{"SIGINT", SIGINT}}) {
    SCOPED_TRACE(c.name);
    const std::string dir = freshDir(c.name);
    const std::string data = dir + "/data", report = dir + "/report.json", log = dir + "/game.log";
    GameProcess game(longTournament(data, report), log);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(waitForMatch(game, data)) << testsupport::readFile(log);
    game.signal(c.sig);
    EXPECT_EQ(game.exitCode(30), 0) << testsupport::readFile(log);
    EXPECT_NE(testsupport::readFile(log).find("stopped by signal " + std::to_string(c.sig)), std::string::npos)
        << testsupport::readFile(log);

    std::string error;
    std::optional<desktop::AutoplayReport> r = desktop::readReportFile(report, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->result, "stopped");
    EXPECT_EQ(r->states.back(), 7) << "stopped in the match";
    // Closed, not abandoned: no journal beside the file, and what the match paid is stored.
    const std::string store = data + "/" + engine::Store::kFileName;
    EXPECT_FALSE(testsupport::fileExists(store + "-wal"));
    EXPECT_FALSE(testsupport::fileExists(store + "-shm"));
    const testsupport::StoreFile f = testsupport::readStoreFile(data);
    EXPECT_EQ(f.integrity, "ok");
    EXPECT_EQ(f.intValue("GDS_TR_LIVES2V19", -1), r->energyAfter);
    EXPECT_LT(r->energyAfter, r->energyBefore) << "the tournament's cost reached the file";
    EXPECT_EQ(f.intValue("GDS_mr_1_0"), 1) << "the match start was committed";
  }
}

TEST(RunnerStop, ASecondGameOnADataDirectoryInUseIsRefusedNamingIt) {
  const std::string dir = freshDir("second");
  const std::string data = dir + "/data", log = dir + "/first.log";
  GameProcess first(longTournament(data, dir + "/first.json"), log);
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(waitForMatch(first, data)) << testsupport::readFile(log);

  const std::string secondLog = dir + "/second.log";
  GameProcess second({"--headless", "--autoplay", "quick", "--seed", "3", "--data-dir", data, "--report",
                      dir + "/second.json"},
                     secondLog);
  EXPECT_EQ(second.exitCode(), 3);
  const std::string said = testsupport::readFile(secondLog);
  EXPECT_NE(said.find("another game (process " + std::to_string(first.pid()) + ")"), std::string::npos) << said;
  EXPECT_NE(said.find("the data directory " + data), std::string::npos) << said;
  EXPECT_FALSE(testsupport::fileExists(dir + "/second.json")) << "the refused game played nothing";
  EXPECT_TRUE(first.running()) << "the first game plays on";

  // The first game's store is its own: a clean stop leaves its match in it, whole.
  first.signal(SIGTERM);
  EXPECT_EQ(first.exitCode(30), 0) << testsupport::readFile(log);
  const testsupport::StoreFile f = testsupport::readStoreFile(data);
  EXPECT_EQ(f.integrity, "ok");
  EXPECT_EQ(f.intValue("GDS_mr_0_0"), 0) << "no quick-play match was started on it";
  EXPECT_EQ(f.intValue("GDS_mr_1_0"), 1);

  // With the first game gone the directory is free again.
  GameProcess third({"--headless", "--frames", "5", "--data-dir", data}, dir + "/third.log");
  EXPECT_EQ(third.exitCode(), 0) << testsupport::readFile(dir + "/third.log");
}

}  // namespace
