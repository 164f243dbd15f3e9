// Whole matches played by the autoplay bot through the real match layer, in process with
// the headless runner and seeded sources: each mode ends on its result screen (or leaves
// when asked) with the coins, records, high score and host calls its result stands for.
#include "desktop/autoplay.h"
#include "desktop/runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/log.h"
#include "game/manager/game_manager.h"
#include "game/match/match_codes.h"
#include "game/manager/store_keys.h"

namespace {

using desktop::AutoplayMode;
using desktop::AutoplayReport;

// Plays whole matches in process and compares the bot's report with what each mode should leave
// behind. play() joins the bot's hooks to the headless runner, runs the match and returns the
// report; the helpers then recompute coins and points from that report's own events. The options
// and the daily bonus belong to the fixture, so a setting written by a test holds for its later
// plays, and points() needs a play() before it. The data directory also lasts from one play to the
// next within a test: a resume depends on that, while a comparison of two equal matches has to
// delete it in between.
class AutoplayMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory carries the test's own name, so tests do not share a store, and it is emptied
    // first because coins, records or a save left by an earlier run would change the numbers
    // checked. TC_DATA_DIR has to be set in the environment.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::path(std::getenv("TC_DATA_DIR")) / "autoplay_match" / info->name();
    std::filesystem::remove_all(dir);
    // A small frame keeps the software renderer quick; the game scales to it.
    options.headless = true;
    options.frameSize = engine::Size(160, 240);
    options.dataDir = (dir / "data").string();
  }

  /// Runs `config`; `afterFrame`, when given, runs after the bot's own hook each frame.
  AutoplayReport play(desktop::AutoplayConfig config, int* status = nullptr,
                      std::function<void(desktop::RunContext&)> afterFrame = nullptr) {
    // Mode and seed are copied from the config so that the runner and the bot work from the same
    // values; this has to come before the config is moved into the bot.
    options.autoplay = desktop::autoplayModeName(config.mode);
    options.seed = config.seed;
    // The daily bonus the result screens count into the points, as the match saw it.
    auto adjust = config.adjustSettings;
    // The test's own callback was copied into `adjust` beforehand, since this assignment replaces
    // it. The bonus is read first, then the test's changes run. The lambda writes to the fixture
    // through `this`.
    config.adjustSettings = [this, adjust](GameManager& g) {
      dailyBonus = g.getIntegerForKey(keys::GDS_DAILY_BONUS);
      if (adjust) adjust(g);
    };
    desktop::Autoplay bot(std::move(config));
    desktop::RunnerHooks hooks = bot.hooks();
    if (afterFrame)
      hooks.afterFrame = [botHook = hooks.afterFrame, afterFrame](desktop::RunContext& c) {
        botHook(c);
        afterFrame(c);
      };
    // The report is returned whatever the status is, so a test that needs a completed run asserts
    // on the status first.
    int s = desktop::runGame(desktop::autoplayRunnerOptions(options), hooks);
    if (status) *status = s;
    return bot.report();
  }

  // The skill starts at the default of the mode; tests overwrite single fields of the returned
  // config afterwards.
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
  static bool hasCall(const AutoplayReport& r, const std::string& call) {
    return std::find(r.hostCalls.begin(), r.hostCalls.end(), call) != r.hostCalls.end();
  }
  static int callsStartingWith(const AutoplayReport& r, const std::string& prefix) {
    // rfind with position 0 can match only at the start, which makes it a prefix test. The prefix
    // "passTurnToFriend(" therefore counts "passTurnToFriend(42)" whatever the score is.
    return static_cast<int>(std::count_if(r.hostCalls.begin(), r.hostCalls.end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }

  // Coins the economy events say were paid in play (milestones, wheel, chase reward): the
  // amount ends each value. The quick-play win event carries its table value instead.
  static int coinsLoggedAsEarned(const AutoplayReport& r) {
    int sum = 0;
    for (const std::string& e : r.events) {
      const bool earn = e.rfind("_ECONOMY/_EARN/", 0) == 0;
      const bool spend = e.rfind("_ECONOMY/_SPEND/", 0) == 0;
      // Events outside the economy are passed over, and so is the quick-play win, whose payout the
      // win test works out from the strike rate.
      if ((!earn && !spend) || e.find("/QP_WIN_") != std::string::npos) continue;
      // The number starts after the last underscore: "_ECONOMY/_EARN/FR_CH_P2_WIN_250" adds 250,
      // and a spend event ending in _250 takes 250 off.
      const int amount = std::atoi(e.c_str() + e.rfind('_') + 1);
      sum += earn ? amount : -amount;
    }
    return sum;
  }

  // Points of an innings: runs per ball times (runs + coins earned by the batsmen + the
  // daily bonus), truncated.
  int points(const AutoplayReport& r, int batsmenCoins) const {
    // A match without a ball has no rate, and the division below would be by zero.
    if (r.balls == 0) return 0;
    // With 7 runs off 6 balls, no batsmen's coins and a bonus of 10, this is 1.1667 * 17 = 19.83,
    // which gives 19. The casts matter: integer division would make the rate 1 and the points 17.
    return static_cast<int>(static_cast<float>(r.runs) / static_cast<float>(r.balls) *
                            static_cast<float>(r.runs + batsmenCoins + dailyBonus));
  }

  // A narrower sum than coinsLoggedAsEarned: just the scoring rewards, with no spending and no
  // other earnings, for use as the batsmen's coins in points().
  static int milestoneCoins(const AutoplayReport& r) {
    int sum = 0;
    for (const std::string& e : r.events)
      if (e.rfind("_ECONOMY/_EARN/INGAME_SCORING_", 0) == 0) sum += std::atoi(e.c_str() + e.rfind('_') + 1);
    return sum;
  }

  int remoteInt(const std::string& key) const {
    // A missing key or a value that is not an int throws here, so a renamed setting fails the test
    // instead of being read as a cost of 0.
    return std::get<int>(options.hostConfig.remoteConfig.at(key));
  }

  // Holds for wins, losses and passed turns alike. The energy cost is passed in because each mode
  // has its own key.
  void expectCommonEnd(const AutoplayReport& r, int energyKeyCost) const {
    EXPECT_EQ(r.forcedPresses, 0) << "every button was pressed by a tap on it";
    EXPECT_EQ(r.energyAfter, r.energyBefore - energyKeyCost);
    // The size is asserted before the records are indexed. A fatal assertion leaves this helper
    // only; the calling test goes on.
    ASSERT_EQ(r.matchRecords.size(), 13u);
    EXPECT_EQ(r.matchRecords[MR_RUNS], r.runs);
    // Integer division counts completed overs: 18 balls make 3, while an innings that ends after 8
    // balls has 1.
    EXPECT_EQ(r.matchRecords[MR_OVERS], r.balls / 6);
    // MENU on the result screen leads to the main menu past the transition advertisement.
    EXPECT_TRUE(hasCall(r, "showFullScreenAd(\"transition_from_game_to_mainmenu\")"));
  }

  std::filesystem::path dir;
  desktop::RunnerOptions options;
  // Filled again by each play(), before the test's own settings callback runs.
  int dailyBonus = 0;
};

TEST_F(AutoplayMatch, QuickPlayWinPaysTwiceTheStrikeRateAndKeepsTheHighScore) {
  // A bot that times every ball scores at least 2 a ball: 12 in an over beats 11.
  desktop::AutoplayConfig c = config(AutoplayMode::Quick);
  c.overs = 1;
  c.skill = 100;
  c.screenshotDir = (dir / "shots").string();
  c.adjustSettings = [](GameManager& g) { g.targetRuns = 11; };
  int status = -1;
  AutoplayReport r = play(c, &status);
  ASSERT_EQ(status, 0) << r.error;
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.result, "won");
  EXPECT_GE(r.runs, 11);
  // With full skill no swing may miss, so the two counters have to be equal.
  EXPECT_EQ(r.hits, r.swings);
  EXPECT_EQ(r.screens.front(), 17) << "the set-up screen with the add-ons opens first";
  EXPECT_EQ(r.screens.back(), 3);
  // Runs per hundred balls, doubled and cut to a whole number: 14 runs off 6 balls give 466.67, so
  // 466 coins.
  const int strikeRate2 = static_cast<int>(static_cast<float>(r.runs) / r.balls * 100 * 2);
  // The payout for winning is added by hand because coinsLoggedAsEarned leaves the win event out;
  // counting both would pay it twice.
  EXPECT_EQ(r.coinsAfter - r.coinsBefore, strikeRate2 + coinsLoggedAsEarned(r));
  EXPECT_EQ(r.highScoreQuickPlay, points(r, milestoneCoins(r)));
  EXPECT_TRUE(hasEvent(r, "ACTUAL_INGAME/PLAY_TYPE/QUICK_PLAY"));
  EXPECT_TRUE(hasEvent(r, "LEVEL_PASSED_QUICKPLAY"));
  EXPECT_TRUE(hasEvent(r, "PLAY_RES/QP_RES/PASSED"));
  EXPECT_EQ(r.matchRecords[MR_MATCHES_WON], 1);
  EXPECT_EQ(r.matchRecords[MR_MATCHES_NOT_WON], 0);
  expectCommonEnd(r, remoteInt("EnergylossperplayV19_qp"));
  // One picture per menu screen on the way (main menu, mode screen, intro), one per message
  // screen and one at the end.
  std::size_t menuPictures = 0, screenPictures = 0, pictures = 0;
  // The directory is listed in no fixed order, so pictures are sorted into kinds by their file
  // names and only counted.
  for (const auto& e : std::filesystem::directory_iterator(dir / "shots")) {
    if (e.path().extension() != ".png") continue;
    ++pictures;
    const std::string name = e.path().filename().string();
    menuPictures += name.find("_menu_state") != std::string::npos;
    screenPictures += name.find("_screen") != std::string::npos;
  }
  EXPECT_EQ(menuPictures, 3u);
  EXPECT_EQ(screenPictures, r.screens.size());
  // The extra one is the picture taken at the end, whose name has neither of the two marks. A
  // stray or doubled picture breaks this sum.
  EXPECT_EQ(pictures, menuPictures + screenPictures + 1);
  // The whole path is compared, so an extra state on the way fails as well as a missing one.
  EXPECT_EQ(r.states, (std::vector<int>{STATE_MAIN_MENU, STATE_GAME_SETTINGS, STATE_INTRO_ANIM,
                                        STATE_IN_GAME, STATE_MAIN_MENU}));
}

TEST_F(AutoplayMatch, QuickPlayLossPaysNothingAndLeavesTheHighScore) {
  desktop::AutoplayConfig c = config(AutoplayMode::Quick);
  c.overs = 1;
  c.skill = 0;
  int status = -1;
  AutoplayReport r = play(c, &status);
  ASSERT_EQ(status, 0) << r.error;
  // One run short of the target is a tie and anything lower a loss: against a target of 12, 11
  // ties and 10 loses.
  EXPECT_EQ(r.result, r.runs == r.target - 1 ? "tied" : "lost");
  EXPECT_EQ(r.hits, 0);
  // The single over ends after its 6 balls unless the wickets run out first, so either end is
  // accepted.
  EXPECT_TRUE(r.balls == 6 || r.wickets == r.wicketsAvailable) << r.balls << " " << r.wickets;
  EXPECT_EQ(r.screens.back(), 4);
  EXPECT_EQ(r.coinsAfter, r.coinsBefore + coinsLoggedAsEarned(r));
  EXPECT_EQ(r.highScoreQuickPlay, 0);
  EXPECT_TRUE(hasEvent(r, r.result == "tied" ? "LEVEL_TIED_QUICKPLAY" : "LEVEL_FAILED_QUICKPLAY"));
  // A tie has a level event of its own but is reported as FAILED here and counted among the
  // matches not won below.
  EXPECT_TRUE(hasEvent(r, "PLAY_RES/QP_RES/FAILED"));
  EXPECT_EQ(r.matchRecords[MR_MATCHES_WON], 0);
  EXPECT_EQ(r.matchRecords[MR_MATCHES_NOT_WON], 1);
  expectCommonEnd(r, remoteInt("EnergylossperplayV19_qp"));
}

TEST_F(AutoplayMatch, TheSameSeedPlaysTheSameMatch) {
  desktop::AutoplayConfig c = config(AutoplayMode::Quick, 23);
  c.overs = 1;
  c.skill = 70;
  AutoplayReport first = play(c);
  // The second match must start from the same empty store. Otherwise the coins and records of the
  // first would carry over and the reports would differ with the same seed.
  std::filesystem::remove_all(dir / "data");
  // Pictures taken on the way change nothing of the play.
  c.screenshotDir = (dir / "shots").string();
  AutoplayReport second = play(c);
  // Comparing the JSON text covers the reported fields at once and prints both reports when they
  // differ.
  EXPECT_EQ(desktop::dumpJson(desktop::reportToJson(first), 2), desktop::dumpJson(desktop::reportToJson(second), 2));
  // Two reports of matches in which nothing was bowled would also be equal; this rules that out.
  EXPECT_GT(first.balls, 0);
}

TEST_F(AutoplayMatch, DrawingOnlyTheFramesLookedAtPlaysTheSameMatchWithTheSamePictures) {
  desktop::AutoplayConfig c = config(AutoplayMode::Quick, 29);
  c.overs = 1;
  c.skill = 80;
  options.drawAllFrames = true;
  c.screenshotDir = (dir / "all").string();
  AutoplayReport all = play(c);
  std::filesystem::remove_all(dir / "data");
  options.drawAllFrames = false;
  c.screenshotDir = (dir / "some").string();
  std::vector<std::string> lateDraws;
  // The sink writes to the local `lateDraws` by reference, so it has to be taken off before the
  // test returns. A fatal assertion between the two setLogSink calls would return early and leave
  // it installed.
  engine::setLogSink([&](const std::string& line) {
    if (line.find("not drawn in time") != std::string::npos) lateDraws.push_back(line);
  });
  AutoplayReport some = play(c);
  engine::setLogSink(nullptr);
  EXPECT_EQ(desktop::dumpJson(desktop::reportToJson(some), 2), desktop::dumpJson(desktop::reportToJson(all), 2));
  EXPECT_GT(all.balls, 0);
  EXPECT_EQ(lateDraws, std::vector<std::string>{}) << "every picture's frame was asked for";
  // Files are read in binary mode so that the comparison is byte for byte, with no newline
  // translation.
  auto bytes = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::size_t pictures = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir / "all")) {
    ++pictures;
    const std::filesystem::path other = dir / "some" / e.path().filename();
    ASSERT_TRUE(std::filesystem::exists(other)) << other;
    EXPECT_EQ(bytes(other), bytes(e.path())) << e.path().filename();
  }
  // The three menu screens on the way, the message screens and the end.
  EXPECT_EQ(pictures, 3 + all.screens.size() + 1);
}

TEST_F(AutoplayMatch, VersusFirstTurnPlaysItsThreeOversAndPassesTheScoreToTheOpponent) {
  int status = -1;
  AutoplayReport r = play(config(AutoplayMode::Versus), &status);
  ASSERT_EQ(status, 0) << r.error;
  EXPECT_EQ(r.result, "turn_passed");
  EXPECT_EQ(r.target, 10000);
  // Three overs are 18 balls; losing 5 wickets ends the turn sooner.
  EXPECT_TRUE(r.balls == 18 || r.wickets == 5) << r.balls << " " << r.wickets;
  EXPECT_EQ(r.screens.front(), 17);
  EXPECT_EQ(r.screens.back(), 4);
  EXPECT_TRUE(hasEvent(r, "ACTUAL_INGAME/PLAY_TYPE/CHALLENGE_FRIENDS"));
  EXPECT_TRUE(hasCall(r, "checkNetworkWithMsg(false)"));
  EXPECT_TRUE(hasCall(r, "passTurnToFriend(" + std::to_string(r.runs) + ")"));
  EXPECT_TRUE(hasEvent(r, "FRND_PASS_TURN"));
  EXPECT_EQ(r.coinsAfter, r.coinsBefore + coinsLoggedAsEarned(r)) << "a passed turn pays nothing";
  // The opponent has yet to play, but a passed turn is already entered as a match not won.
  EXPECT_EQ(r.matchRecords[MR_MATCHES_NOT_WON], 1);
  expectCommonEnd(r, remoteInt("EnergylossperplayV19_ch"));
}

TEST_F(AutoplayMatch, VersusFirstTurnOfflineKeepsItsScore) {
  desktop::AutoplayConfig c = config(AutoplayMode::Versus);
  c.adjustSettings = [](GameManager& g) { g.totalOvers = 1; };
  int status = -1;
  // Match-making needs the network; it is lost once the match has begun.
  AutoplayReport r = play(c, &status, [](desktop::RunContext& run) {
    // The hook runs on every frame, including those before the match, so the manager is checked
    // for null and the state for a match under way. Repeating the assignment on later frames
    // changes nothing.
    if (GameManager::m_mySingleton && GameManager::m_mySingleton->currentState == STATE_IN_GAME)
      run.host.config().networkAvailable = false;
  });
  ASSERT_EQ(status, 0) << r.error;
  EXPECT_EQ(r.result, "turn_passed");
  // The prefix leaves the score open, so a call with any score would be caught. The result is
  // still a passed turn, though no host call is made.
  EXPECT_EQ(callsStartingWith(r, "passTurnToFriend("), 0);
  EXPECT_FALSE(hasEvent(r, "FRND_PASS_TURN"));
}

TEST_F(AutoplayMatch, VersusChaseWonPaysTheHostsRewardAndReportsTheResult) {
  // The target is one more than the opponent's score, so 6 makes it 7.
  options.hostConfig.opponentScore = 6;
  options.hostConfig.chaseWinReward = 250;
  int status = -1;
  AutoplayReport r = play(config(AutoplayMode::Chase), &status);
  ASSERT_EQ(status, 0) << r.error;
  EXPECT_EQ(r.result, "won");
  EXPECT_EQ(r.target, 7);
  EXPECT_GE(r.runs, 7);
  EXPECT_EQ(r.screens.back(), 3);
  EXPECT_TRUE(hasCall(r, "decideChallengeResult(" + std::to_string(r.runs) + ")"));
  EXPECT_TRUE(hasEvent(r, "_ECONOMY/_EARN/FR_CH_P2_WIN_250"));
  EXPECT_TRUE(hasEvent(r, "PLAY_RES/FRND_CH_RES/PASSED"));
  EXPECT_TRUE(hasEvent(r, "LEVEL_PASSED_FRND_PLAY2"));
  EXPECT_EQ(r.coinsAfter, r.coinsBefore + coinsLoggedAsEarned(r));
  // A lower bound, because scoring rewards during the innings can come on top of the 250.
  EXPECT_GE(r.coinsAfter - r.coinsBefore, 250);
  EXPECT_EQ(r.matchRecords[MR_MATCHES_WON], 1);
  expectCommonEnd(r, remoteInt("EnergylossperplayV19_ch"));
}

TEST_F(AutoplayMatch, VersusChaseLostByABotThatMissesEveryBall) {
  // Sets a target of 151 for a bot that hits nothing.
  options.hostConfig.opponentScore = 150;
  desktop::AutoplayConfig c = config(AutoplayMode::Chase);
  c.skill = 0;
  int status = -1;
  AutoplayReport r = play(c, &status);
  ASSERT_EQ(status, 0) << r.error;
  EXPECT_EQ(r.result, "lost");
  EXPECT_EQ(r.hits, 0);
  EXPECT_EQ(r.screens.back(), 4);
  EXPECT_TRUE(hasCall(r, "decideChallengeResult(" + std::to_string(r.runs) + ")"));
  EXPECT_TRUE(hasEvent(r, "LEVEL_FAILED_FRND_PLAY2"));
  EXPECT_TRUE(hasEvent(r, "PLAY_RES/FRND_CH_RES/FAILED"));
  EXPECT_EQ(r.coinsAfter, r.coinsBefore + coinsLoggedAsEarned(r));
  EXPECT_EQ(r.matchRecords[MR_MATCHES_NOT_WON], 1);
  expectCommonEnd(r, remoteInt("EnergylossperplayV19_ch"));
}

TEST_F(AutoplayMatch, TournamentInningsGoesOnUntilItsWicketsAreGoneAndPostsItsPoints) {
  desktop::AutoplayConfig c = config(AutoplayMode::Tournament);
  c.skill = 30;
  int status = -1;
  AutoplayReport r = play(c, &status);
  ASSERT_EQ(status, 0) << r.error;
  EXPECT_EQ(r.result, "innings_over");
  // There is no score to chase, so the innings has no target and, with 100 overs, normally ends by
  // its wickets.
  EXPECT_EQ(r.target, -1);
  EXPECT_EQ(r.overs, 100);
  EXPECT_GE(r.wickets, 5);
  EXPECT_EQ(r.screens.front(), 14) << "a new tournament opens with its add-ons screen";
  EXPECT_EQ(r.screens.back(), 4);
  EXPECT_FALSE(r.tournamentSaved) << "an innings that is over leaves no save";
  EXPECT_TRUE(hasEvent(r, "ACTUAL_INGAME/PLAY_TYPE/TOURNAMENT_NEW"));
  const int p = points(r, milestoneCoins(r));
  // The store was empty at the start, so this innings sets the high score whatever its points are.
  EXPECT_EQ(r.highScoreTournament, p);
  EXPECT_TRUE(hasEvent(r, p <= 18000 ? "LEVEL_PASSED_TOURNAMENT_POINTS_0_18000"
                                     : "LEVEL_PASSED_TOURNAMENT_POINTS_18000_PLUS"));
  // The text stops after the balls and their comma, leaving later arguments open. With 300 points,
  // 40 runs and 18 balls it is "socialWrapper_scorePost(1, 300, 300, 40, 18, "; the last comma
  // keeps 18 from matching 180.
  const std::string post = "socialWrapper_scorePost(1, " + std::to_string(p) + ", " +
                           std::to_string(p) + ", " + std::to_string(r.runs) + ", " +
                           std::to_string(r.balls) + ", ";
  EXPECT_EQ(callsStartingWith(r, post), 1) << "scores posted once: " << post;
  EXPECT_EQ(r.coinsAfter, r.coinsBefore + coinsLoggedAsEarned(r)) << "an innings' end pays nothing";
  EXPECT_EQ(r.matchRecords[MR_MATCHES_NOT_WON], 1);
  expectCommonEnd(r, remoteInt("EnergylossperplayV19_tr"));
}

TEST_F(AutoplayMatch, TournamentLeftAfterSomeBallsIsSavedAndResumedLater) {
  desktop::AutoplayConfig leave = config(AutoplayMode::Tournament);
  leave.skill = 100;
  leave.leaveAfterBalls = 8;
  int status = -1;
  AutoplayReport first = play(leave, &status);
  ASSERT_EQ(status, 0) << first.error;
  EXPECT_EQ(first.result, "stopped");
  EXPECT_EQ(first.error, "");
  EXPECT_EQ(first.balls, 8);
  EXPECT_EQ(first.screens.back(), 15) << "left through the pause screen";
  EXPECT_TRUE(first.tournamentSaved);
  EXPECT_FALSE(first.resumed);

  // The data directory is left in place, as the second run needs the save of the first. The first
  // left after 8 balls but the save dates from the end of the over, so the second goes on from 6.
  // A different seed and a low skill bring the innings to its end.
  desktop::AutoplayConfig resume = config(AutoplayMode::Tournament, 12);
  resume.resume = true;
  resume.skill = 20;
  AutoplayReport second = play(resume, &status);
  ASSERT_EQ(status, 0) << second.error;
  EXPECT_TRUE(second.resumed);
  EXPECT_EQ(second.result, "innings_over");
  EXPECT_NE(second.screens.front(), 14) << "a resumed innings goes on at once";
  EXPECT_TRUE(hasEvent(second, "ACTUAL_INGAME/PLAY_TYPE/TOURNAMENT_RESUME"));
  // The save holds the innings as it stood at the last over's end.
  EXPECT_GE(second.balls, 6);
  EXPECT_FALSE(second.tournamentSaved);
}

}  // namespace
