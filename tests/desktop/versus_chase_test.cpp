// The bot's versus chase answers the turn it passed in an earlier run: the desktop host
// brings the friend's score back, the chase's target is that score plus one, and the
// decided chase is gone from the store.
#include "desktop/autoplay.h"
#include "desktop/runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store.h"
#include "host/desktop_host.h"

namespace {

desktop::AutoplayReport play(const std::string& mode, const std::filesystem::path& data, std::uint64_t seed) {
  desktop::RunnerOptions o;
  o.headless = true;
  o.frameSize = engine::Size(160, 240);
  o.dataDir = data.string();
  o.autoplay = mode;
  o.seed = seed;
  desktop::Autoplay bot(desktop::autoplayConfigFrom(o));
  EXPECT_EQ(desktop::runGame(desktop::autoplayRunnerOptions(o), bot.hooks()), 0) << bot.report().error;
  return bot.report();
}

bool called(const desktop::AutoplayReport& r, const std::string& prefix) {
  return std::any_of(r.hostCalls.begin(), r.hostCalls.end(),
                     [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

TEST(VersusChase, TheChaseAnswersTheTurnPassedInAnEarlierRun) {
  const std::filesystem::path data = std::filesystem::path(std::getenv("TC_DATA_DIR")) / "versus_chase";
  std::filesystem::remove_all(data);
  const desktop::AutoplayReport first = play("versus", data, 8);
  ASSERT_EQ(first.result, "turn_passed");
  ASSERT_TRUE(called(first, "passTurnToFriend(" + std::to_string(first.runs) + ")"));

  const desktop::AutoplayReport chase = play("chase", data, 9);
  EXPECT_EQ(chase.target, host::DesktopHost::friendScoreAgainst(first.runs) + 1)
      << "not the fixed " << desktop::kDefaultChaseScore;
  EXPECT_TRUE(called(chase, "decideChallengeResult(" + std::to_string(chase.runs) + ")"));
  engine::Store::shared().setLocation(data.string());
  EXPECT_FALSE(host::DesktopHost::pendingChallenge()) << "the decided chase waits no more";

  // With nothing passed, a chase falls back to the fixed score.
  const desktop::AutoplayReport again = play("chase", data, 10);
  EXPECT_EQ(again.target, desktop::kDefaultChaseScore + 1);
}

}  // namespace
