// The autoplay driver run in process through the runner: the settings it writes for each
// mode, how it enters the match, and how a run that cannot finish says why.
#include "desktop/autoplay.h"
#include "desktop/runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store.h"
#include "game/manager/game_manager.h"
#include "game/match/match_codes.h"
#include "host/remote_config.h"

namespace {

using desktop::AutoplayMode;

class AutoplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::path(std::getenv("TC_DATA_DIR")) / "autoplay" / info->name();
    std::filesystem::remove_all(dir);
    options.headless = true;
    options.frameSize = engine::Size(320, 480);
    options.dataDir = (dir / "data").string();
    options.seed = 5;
  }

  desktop::AutoplayReport run(desktop::AutoplayConfig config, int* status = nullptr) {
    options.autoplay = desktop::autoplayModeName(config.mode);
    desktop::Autoplay bot(std::move(config));
    int s = desktop::runGame(desktop::autoplayRunnerOptions(options), bot.hooks());
    if (status) *status = s;
    return bot.report();
  }

  static bool hasCall(const desktop::AutoplayReport& r, const std::string& call) {
    return std::find(r.hostCalls.begin(), r.hostCalls.end(), call) != r.hostCalls.end();
  }

  std::filesystem::path dir;
  desktop::RunnerOptions options;
};

TEST_F(AutoplayRun, VersusFirstTurnTakesTheOpponentFromMatchMakingAndEntersTheMatch) {
  options.frames = 300;
  desktop::AutoplayConfig c;
  c.mode = AutoplayMode::Versus;
  int state = -1;
  std::string opponent;
  c.adjustSettings = [&](GameManager& g) {
    state = g.currentState;
    opponent = g.getStringForKey("FRND_CH_DATA_NAME");
  };
  int status = 0;
  desktop::AutoplayReport r = run(c, &status);
  EXPECT_EQ(state, STATE_INTRO_ANIM) << "the mode screen wrote the settings; the intro runs";
  EXPECT_EQ(r.states, (std::vector<int>{STATE_MAIN_MENU, STATE_GAME_SETTINGS, STATE_INTRO_ANIM, STATE_IN_GAME}));
  EXPECT_EQ(opponent, "Rahul");
  EXPECT_TRUE(hasCall(r, "getRandomBuddy()"));
  EXPECT_EQ(r.target, 10000);
  EXPECT_EQ(r.overs, 3);
  EXPECT_EQ(r.wicketsAvailable, 5);
  // Three hundred frames reach no result: the run says so and fails.
  EXPECT_EQ(status, desktop::kAutoplayUnfinished);
  EXPECT_EQ(r.result, "stopped");
  EXPECT_NE(r.error.find("before a result"), std::string::npos) << r.error;
  EXPECT_EQ(r.frames, 300);
}

TEST_F(AutoplayRun, ChaseTargetsTheFriendsScorePlusOne) {
  struct Case { int hostScore; int target; };
  for (Case k : {Case{-1, desktop::kDefaultChaseScore + 1}, Case{77, 78}, Case{0, 1}}) {
    options.frames = 300;
    options.hostConfig.opponentScore = k.hostScore;
    desktop::AutoplayConfig c;
    c.mode = AutoplayMode::Chase;
    desktop::AutoplayReport r = run(c);
    EXPECT_EQ(r.target, k.target) << "host score " << k.hostScore;
    EXPECT_EQ(r.overs, 3);
  }
}

TEST_F(AutoplayRun, QuickPlayKeepsTheDrawnRunRateOverTheOversAsked) {
  options.frames = 300;
  desktop::AutoplayConfig drawn;
  drawn.mode = AutoplayMode::Quick;
  desktop::AutoplayReport free = run(drawn);
  ASSERT_GT(free.overs, 0);
  const int rate = free.target / free.overs;
  EXPECT_TRUE(free.overs == 5 || free.overs == 10 || free.overs == 15) << free.overs;

  desktop::AutoplayConfig one = drawn;
  one.overs = 1;
  desktop::AutoplayReport r = run(one);  // the same seed draws the same level
  EXPECT_EQ(r.overs, 1);
  EXPECT_EQ(r.target, rate);
}

TEST_F(AutoplayRun, ResumingWithoutASavedTournamentStopsAndSaysWhy) {
  options.frames = 100;
  desktop::AutoplayConfig c;
  c.mode = AutoplayMode::Tournament;
  c.resume = true;
  c.reportPath = (dir / "report.json").string();
  int status = 0;
  desktop::AutoplayReport r = run(c, &status);
  EXPECT_EQ(status, desktop::kAutoplayUnfinished);
  EXPECT_EQ(r.error, "no saved tournament to resume");
  // Seen on the mode screen, which shows no RESUME: the run stops there.
  EXPECT_EQ(r.states, (std::vector<int>{STATE_MAIN_MENU, STATE_GAME_SETTINGS}));
  EXPECT_LT(r.frames, 100);
  std::optional<desktop::AutoplayReport> written = desktop::readReportFile(c.reportPath);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->error, r.error);
}

TEST_F(AutoplayRun, ASavedTournamentIsResumedThroughTheMenusWithoutSpendingEnergy) {
  // Energy against the tournament's cost of 20 decides the way: enough opens the mode
  // screen and its RESUME; too little asks on the main menu, whose Resume goes straight in.
  const struct {
    const char* what;
    int energy;
    std::vector<int> states;
  } cases[] = {
      {"enough energy: the mode screen's RESUME", 60, {STATE_MAIN_MENU, STATE_GAME_SETTINGS, STATE_IN_GAME}},
      {"too little: the menu's question", 10, {STATE_MAIN_MENU, STATE_IN_GAME}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    std::filesystem::remove_all(dir);
    // What an earlier session left: a saved innings, energy spent today.
    engine::Store& store = engine::Store::shared();
    store.setLocation(options.dataDir);
    store.setBool("GDS_IS_DATA_SAVED", true);
    store.setInt("GDS_TR_LIVES2V19", k.energy);
    store.setString("GDS_CURR_TIMESTAMP_LOCAL", std::to_string(desktop::kHeadlessStartTime));
    store.setString("GDS_START_NEW_TIMERV19", std::to_string(desktop::kHeadlessStartTime));
    store.flush();
    store.close();
    options.frames = 300;
    desktop::AutoplayConfig c;
    c.mode = AutoplayMode::Tournament;
    c.resume = true;
    desktop::AutoplayReport r = run(c);
    EXPECT_EQ(r.states, k.states);
    EXPECT_TRUE(r.resumed);
    EXPECT_EQ(r.target, -1);
    EXPECT_EQ(r.energyAfter, r.energyBefore) << "resuming costs nothing";
  }
}

TEST_F(AutoplayRun, TheWheelIsClosedByATapWhereNoButtonIsDrawnOnFramesOfAnyShape) {
  // On frames wider than 2:3 the wheel's screen stands centred with room above and below,
  // and a point low in the middle fell on its SPIN button: the wheel stayed up for good.
  const engine::Size frames[] = {{480, 640}, {768, 1024}};
  for (engine::Size frame : frames) {
    SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
    std::filesystem::remove_all(dir);
    options.frameSize = frame;
    options.seed = 3;
    options.frames = 20000;
      options.configFile = host::defaultRemoteConfigPath();
    desktop::AutoplayConfig quick;
    quick.mode = AutoplayMode::Quick;
    quick.seed = 3;
    const desktop::AutoplayReport r = run(quick);
    const auto wheel = std::find(r.screens.begin(), r.screens.end(), MSG_SPIN_WHEEL);
    ASSERT_NE(wheel, r.screens.end()) << "the seeded match spins the wheel";
    EXPECT_NE(wheel + 1, r.screens.end()) << "the match went on after the wheel";
    EXPECT_EQ(r.error, "") << "the match played to its result";
  }
}

}  // namespace
