// Whole matches played by the autoplay bot through the real match layer, in process with
// the headless runner and seeded sources: each mode ends on its result screen (or leaves
// when asked) with the numbers the report gives.
#include "desktop/autoplay.h"
#include "desktop/runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "manager/game_manager.h"

namespace {

using desktop::AutoplayMode;
using desktop::AutoplayReport;

class AutoplayMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::path(std::getenv("TC_DATA_DIR")) / "autoplay_match" / info->name();
    std::filesystem::remove_all(dir);
    // A small frame keeps the software renderer quick; the game scales to it.
    options.headless = true;
    options.frameSize = engine::Size(160, 240);
    options.dataDir = (dir / "data").string();
    options.seed = 11;
  }

  AutoplayReport play(desktop::AutoplayConfig config, int* status = nullptr) {
    options.autoplay = desktop::autoplayModeName(config.mode);
    options.seed = config.seed;
    desktop::Autoplay bot(std::move(config));
    int s = desktop::runGame(desktop::autoplayRunnerOptions(options), bot.hooks());
    if (status) *status = s;
    return bot.report();
  }

  static desktop::AutoplayConfig config(AutoplayMode mode, std::uint64_t seed = 11) {
    desktop::AutoplayConfig c;
    c.mode = mode;
    c.seed = seed;
    c.skill = desktop::defaultSkill(mode);
    return c;
  }

  static bool hasEvent(const AutoplayReport& r, const std::string& e) {
    return std::find(r.events.begin(), r.events.end(), e) != r.events.end();
  }

  int remoteInt(const std::string& key) const {
    return std::get<int>(options.hostConfig.remoteConfig.at(key));
  }

  std::filesystem::path dir;
  desktop::RunnerOptions options;
};

TEST_F(AutoplayMatch, QuickPlayOverOneOverEndsOnItsResultScreen) {
  desktop::AutoplayConfig c = config(AutoplayMode::Quick);
  c.overs = 1;
  c.screenshotDir = (dir / "shots").string();
  int status = -1;
  AutoplayReport r = play(c, &status);
  ASSERT_EQ(status, 0) << r.error;
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.overs, 1);
  ASSERT_GE(r.screens.size(), 2u);
  EXPECT_EQ(r.screens.front(), 17) << "the set-up screen with the add-ons opens first";
  // Won as soon as the score reaches the target; otherwise lost or tied once the over or
  // the wickets are gone.
  if (r.runs >= r.target) {
    EXPECT_EQ(r.result, "won");
    EXPECT_EQ(r.screens.back(), 3);
  } else {
    EXPECT_EQ(r.result, r.runs == r.target - 1 ? "tied" : "lost");
    EXPECT_EQ(r.screens.back(), 4);
    EXPECT_TRUE(r.balls == 6 || r.wickets == r.wicketsAvailable) << r.balls << " " << r.wickets;
  }
  EXPECT_LE(r.balls, 6);
  EXPECT_GE(r.swings, r.balls - r.wickets) << "the bot swings at every ball";
  EXPECT_GT(r.hits, 0);
  EXPECT_TRUE(hasEvent(r, "ACTUAL_INGAME/PLAY_TYPE/QUICK_PLAY"));
  EXPECT_EQ(r.energyAfter, r.energyBefore - remoteInt("EnergylossperplayV19_qp"));
  // One picture per message screen and one at the end.
  std::size_t pictures = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir / "shots"))
    pictures += e.path().extension() == ".png";
  EXPECT_EQ(pictures, r.screens.size() + 1);
}

TEST_F(AutoplayMatch, TheSameSeedPlaysTheSameMatch) {
  desktop::AutoplayConfig c = config(AutoplayMode::Quick, 23);
  c.overs = 1;
  c.skill = 70;
  AutoplayReport first = play(c);
  std::filesystem::remove_all(dir / "data");
  AutoplayReport second = play(c);
  EXPECT_EQ(desktop::reportToJson(first).dump(2), desktop::reportToJson(second).dump(2));
  EXPECT_GT(first.balls, 0);
}

TEST_F(AutoplayMatch, VersusFirstTurnPlaysItsThreeOversAndPassesTheTurn) {
  int status = -1;
  AutoplayReport r = play(config(AutoplayMode::Versus), &status);
  ASSERT_EQ(status, 0) << r.error;
  EXPECT_EQ(r.result, "turn_passed");
  EXPECT_EQ(r.target, 10000);
  EXPECT_TRUE(r.balls == 18 || r.wickets == 5) << r.balls << " " << r.wickets;
  EXPECT_EQ(r.screens.front(), 17);
  EXPECT_EQ(r.screens.back(), 4);
  EXPECT_TRUE(hasEvent(r, "ACTUAL_INGAME/PLAY_TYPE/CHALLENGE_FRIENDS"));
  EXPECT_EQ(r.energyAfter, r.energyBefore - remoteInt("EnergylossperplayV19_ch"));
}

TEST_F(AutoplayMatch, VersusChaseIsWonByPassingTheFriendsScoreAndLostWithoutRuns) {
  options.hostConfig.opponentScore = 6;
  AutoplayReport won = play(config(AutoplayMode::Chase));
  EXPECT_EQ(won.result, "won") << won.error;
  EXPECT_EQ(won.target, 7);
  EXPECT_GE(won.runs, 7);
  EXPECT_EQ(won.screens.back(), 3);

  // A bot that mistimes every ball scores nothing and is bowled out.
  std::filesystem::remove_all(dir / "data");
  options.hostConfig.opponentScore = 150;
  desktop::AutoplayConfig hopeless = config(AutoplayMode::Chase);
  hopeless.skill = 0;
  int status = -1;
  AutoplayReport lost = play(hopeless, &status);
  ASSERT_EQ(status, 0) << lost.error;
  EXPECT_EQ(lost.result, "lost");
  EXPECT_EQ(lost.hits, 0);
  EXPECT_LT(lost.runs, 150);
  EXPECT_EQ(lost.screens.back(), 4);
}

TEST_F(AutoplayMatch, TournamentInningsGoesOnUntilItsWicketsAreGone) {
  desktop::AutoplayConfig c = config(AutoplayMode::Tournament);
  c.skill = 30;
  int status = -1;
  AutoplayReport r = play(c, &status);
  ASSERT_EQ(status, 0) << r.error;
  EXPECT_EQ(r.result, "innings_over");
  EXPECT_EQ(r.target, -1);
  EXPECT_EQ(r.overs, 100);
  EXPECT_GE(r.wickets, 5);
  EXPECT_EQ(r.screens.front(), 14) << "a new tournament opens with its add-ons screen";
  EXPECT_EQ(r.screens.back(), 4);
  EXPECT_FALSE(r.tournamentSaved) << "an innings that is over leaves no save";
  EXPECT_TRUE(hasEvent(r, "ACTUAL_INGAME/PLAY_TYPE/TOURNAMENT_NEW"));
  EXPECT_EQ(r.energyAfter, r.energyBefore - remoteInt("EnergylossperplayV19_tr"));
}

TEST_F(AutoplayMatch, LeavingAfterSomeBallsGoesThroughThePauseScreenToTheMenu) {
  desktop::AutoplayConfig c = config(AutoplayMode::Tournament);
  c.skill = 100;
  c.leaveAfterBalls = 3;
  int status = -1;
  AutoplayReport r = play(c, &status);
  ASSERT_EQ(status, 0) << r.error;
  EXPECT_EQ(r.result, "stopped");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.balls, 3);
  EXPECT_EQ(r.screens.back(), 15);
}

}  // namespace
