// Settling an innings: coins, points, high scores, host calls and analytics of every
// kind of result, checked against the desktop host's call log.
#include <memory>
#include <string>
#include <vector>

#include "game/hosted_fixture.h"
#include "game/manager/store_keys.h"
#include "game/match/features/match_results.h"
#include "game/match/match_codes.h"

using testsupport::HostedGameTest;

namespace {

// Calls the settling functions directly with made-up figures, without playing a match. Each test
// puts the mode into the game manager, settles, then compares the returned result, the stored keys
// and the host's call log.
class ResultsTest : public HostedGameTest {
 protected:
  // The base set-up comes first because the manager and the host are used right after it. The log
  // is cleared last, so that calls made while starting up do not show in a test's expectations.
  void SetUp() override {
    HostedGameTest::SetUp();
    gm = manager();
    gm->setIntegerForKey(keys::GDS_MyVuduDarav.name, 500);
    gm->setIntegerForKey(keys::GDS_DAILY_BONUS.name, 0);
    hostSide->clearCalls();
  }
  /// The host's answers come 1000 frames late (not within a test).
  void prepareHost(host::DesktopHost::Config& config) override { config.answerDelayFrames = 1000; }
  // Difficulty runs from 0 easy to 2 hard, and the overs choice 0, 1, 2 stands for 10, 20, 50
  // overs. Coins, high scores and the call log are left as they are, so callers that check those
  // reset them on their own.
  void quickPlay(int target, int difficulty = 1, int oversChoice = 0) {
    gm->playType = 0;
    gm->isChallengeWithFriend = false;
    gm->targetRuns = target;
    gm->difficulty = difficulty;
    gm->oversChoice = oversChoice;
  }
  /// A medium 50-over quick play against 30 about to be won: 500 coins, the daily bonus
  /// `daily`, no high score yet, an empty call log.
  void freshQuickPlayWin(int daily) {
    // Settling adds coins and may raise the high score, so a loop over cases has to start from the
    // same state each time; otherwise the second case would begin with 810 coins instead of 500.
    gm->setIntegerForKey(keys::GDS_MyVuduDarav.name, 500);
    gm->setIntegerForKey(keys::GDS_DAILY_BONUS.name, daily);
    gm->setIntegerForKey(keys::GDS_HIGHSCORE_QUICK_PLAY.name, 0);
    quickPlay(30, 1, 2);
    hostSide->clearCalls();
  }
  // Turn 0 is the innings played first and turn 1 the chase. The play type stays 0 as in quick
  // play, so the friend flag is what tells the two apart. The names differ to show which one a
  // message uses: Asha on turn 0, Ravi on turn 1.
  void versus(int turn, int target) {
    gm->playType = 0;
    gm->isChallengeWithFriend = true;
    gm->challengeTurn = turn;
    gm->targetRuns = target;
    gm->setStringForKey(keys::FRND_CH_DATA_NAME.name, "Asha");
    gm->setStringForKey(keys::FRND2_CH_DATA_NAME.name, "Ravi");
  }
  // The target given here goes into the figures only. Tests of quick play and versus also pass the
  // same number to the manager through quickPlay or versus. The default of 30 balls makes a
  // five-over innings.
  static InningsFigures figures(int score, int balls, int wicket = 1, int target = 0,
                                int bonus = 0, int maxBalls = 30) {
    InningsFigures f;
    f.curScore = score;
    f.numBalls = balls;
    f.wicket = wicket;
    f.target = target;
    f.bonusSum = bonus;
    f.maxBalls = maxBalls;
    return f;
  }

  GameManager* gm = nullptr;
};

TEST_F(ResultsTest, QuickPlayWinPaysDoubleStrikeRateAndShowsPointsOfTwentyBallsThirtyRuns) {
  const struct {
    // The points column holds the expectation for 30 runs in 20 balls, used by the second loop.
    // The first loop works out its own from 31 runs and uses the column merely as a trace label.
    int bonus, daily, points;
  } cases[] = {
      {0, 0, 45},     // 1.5 x 30
      {5, 0, 52},     // 1.5 x 35 = 52.5, truncated
      {10, 7, 70},    // 1.5 x 47 = 70.5
      {35, 25, 135},  // a milestone and a daily bonus feed the points, not the coins
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    freshQuickPlayWin(c.daily);
    const MatchResult r =
        results::settleMatchWon(*gm, figures(31, 20, 2, 30, c.bonus), nullptr);
    // 31 runs in 20 balls: strike rate 155, doubled 310.
    EXPECT_EQ(r.coinsPaid, 310);
    EXPECT_EQ(gm->getMyVuduDarav(), 810);
    // The rate per ball multiplies runs, bonus and daily bonus together, and the fraction is
    // dropped: with a bonus of 5 it is 1.55 x 36 = 55.8, so 55 points.
    EXPECT_EQ(r.points, static_cast<int>(1.55f * (31 + c.bonus + c.daily)));
  }
  // The exact figures of 30 runs in 20 balls.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    freshQuickPlayWin(c.daily);
    const MatchResult r =
        results::settleMatchWon(*gm, figures(30, 20, 2, 30, c.bonus), nullptr);
    // 30 runs in 20 balls is a strike rate of 150, doubled to 300. The amount is the same in all
    // four cases, although the points range from 45 to 135.
    EXPECT_EQ(r.coinsPaid, 300);
    EXPECT_EQ(r.points, c.points);
    EXPECT_EQ(r.message, "Total Points: " + std::to_string(c.points));
    EXPECT_EQ(r.heading, "lbl_you_win.png");
    EXPECT_TRUE(r.showNewGame);
    EXPECT_EQ(gm->getIntegerForKey(keys::GDS_HIGHSCORE_QUICK_PLAY), c.points);
    // 20 balls are three overs and two balls, written 3.2. The 5 in brackets comes from the 30
    // balls of the figures, not from the 50-over setting. The total is the 500 coins at the start
    // plus the 300 paid.
    const std::vector<ResultRow> rows = {{"Target Runs", "30", false},
                                         {"Current Score", "30/2", false},
                                         {"Over(s)", "3.2(5)", false},
                                         {"Total VuduDarav", "800", true}};
    EXPECT_EQ(r.rows, rows);
    // The economy event carries the table value of medium, 50 overs (800), not the coins.
    EXPECT_EQ(callLog(), (std::vector<std::string>{
                             eventWith("_ECONOMY", "_EARN", "QP_WIN_800"),
                             event("LEVEL_PASSED_QUICKPLAY"),
                             eventWith("PLAY_RES", "QP_RES", "PASSED"),
                             eventWith("PLAY_RES", "QP_PASSED", "MEDIUM_50_OVERS"),
                         }));
  }
}

TEST_F(ResultsTest, QuickPlayWinTableValueAndLevelNameFollowDifficultyAndOvers) {
  const struct {
    int difficulty, overs, value;
    const char* level;
  } cases[] = {
      {0, 0, 100, "EASY_10_OVERS"},   {0, 2, 500, "EASY_50_OVERS"},
      {1, 1, 400, "MEDIUM_20_OVERS"}, {2, 0, 400, "HARD_10_OVERS"},
      {2, 2, 1200, "HARD_50_OVERS"},
  };
  // Value and name are looked up with the same pair of indices, so each case checks that the two
  // tables agree on what a pair means.
  for (const auto& c : cases) {
    EXPECT_EQ(results::quickPlayWinValue(c.difficulty, c.overs), c.value);
    EXPECT_EQ(results::levelName(c.difficulty, c.overs), c.level);
  }
  // Settings outside the tables read the nearest entry instead of memory past them.
  EXPECT_EQ(results::quickPlayWinValue(7, -3), 400);
  EXPECT_EQ(results::levelName(-1, 9), "EASY_50_OVERS");
}

// The strike rate divides by the balls bowled, so an innings without a ball needs a defined
// result: a rate of zero, and from it no coins and no points.
TEST_F(ResultsTest, NoBallBowledMeansNoCoinsNoPointsAndZeroRates) {
  quickPlay(0);
  const MatchResult won = results::settleMatchWon(*gm, figures(0, 0, 0, 0), nullptr);
  EXPECT_EQ(won.coinsPaid, 0);
  EXPECT_EQ(won.points, 0);
  EXPECT_EQ(gm->getMyVuduDarav(), 500);
  // Switches to the tournament; quickPlay has already turned the friend flag off.
  gm->playType = 1;
  hostSide->clearCalls();
  const MatchResult over = results::settleMatchOver(*gm, figures(0, 0, 5));
  EXPECT_EQ(over.message, "You scored\n0 points");
  EXPECT_EQ(over.rows[2].value, "0.00");
  // A rate of exactly zero belongs to the lowest band, so the event is still sent.
  EXPECT_TRUE(called(event("TR_SRATE_0_350")));
}

TEST_F(ResultsTest, HighScoresAreReplacedOnlyByStrictlyGreaterPoints) {
  const struct {
    // The innings is worth 1.5 x 30 = 45 points, so the stored values lie one below, exactly on
    // and one above it.
    int stored, expected;
  } cases[] = {{44, 45}, {45, 45}, {46, 46}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    gm->setIntegerForKey(keys::GDS_HIGHSCORE_QUICK_PLAY.name, c.stored);
    // Also puts the play type back to 0, which the tournament half of the previous round left at
    // 1.
    quickPlay(30);
    results::settleMatchWon(*gm, figures(30, 20, 0, 30), nullptr);  // 45 points
    EXPECT_EQ(gm->getIntegerForKey(keys::GDS_HIGHSCORE_QUICK_PLAY), c.expected);

    // The tournament keeps its best under a key of its own, so the same stored value is set up
    // again for the second half.
    gm->setIntegerForKey(keys::GDS_HIGHSCORE_TOURNAMENT.name, c.stored);
    gm->playType = 1;
    hostSide->clearCalls();
    results::settleMatchOver(*gm, figures(30, 20, 5));  // 45 points
    EXPECT_EQ(gm->getIntegerForKey(keys::GDS_HIGHSCORE_TOURNAMENT), c.expected);
    // The host is told the high score as it stands after the update.
    EXPECT_TRUE(called("socialWrapper_scorePost(1, 45, " + std::to_string(c.expected) +
                       ", 30, 20, 0, 0, 0, 5, 0)"));
  }
}

TEST_F(ResultsTest, VersusChaseWinPaysTheHostRewardOrOneHundred) {
  const struct {
    // The smallest reward that is honoured is 1; zero and negative values fall back to 100.
    int stored, paid;
  } cases[] = {{250, 250}, {1, 1}, {0, 100}, {-40, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    versus(1, 41);
    gm->setIntegerForKey(keys::FRND2_CH_DATA_WIN_REWARD.name, c.stored);
    gm->setIntegerForKey(keys::GDS_MyVuduDarav.name, 500);
    // A versus win must leave the quick play high score alone, even though both modes share play
    // type 0.
    const int before = gm->getIntegerForKey(keys::GDS_HIGHSCORE_QUICK_PLAY);
    hostSide->clearCalls();
    // 42 runs in 17 balls would be a strike rate of about 247, but it has no part in the payment
    // here: the reward alone decides.
    const MatchResult r = results::settleMatchWon(*gm, figures(42, 17, 3, 41), nullptr);
    EXPECT_EQ(r.coinsPaid, c.paid);
    EXPECT_EQ(gm->getMyVuduDarav(), 500 + c.paid);
    EXPECT_EQ(r.message, "Vs Ravi");
    EXPECT_FALSE(r.showNewGame);
    EXPECT_EQ(r.rows.back(), (ResultRow{"Rewards", std::to_string(c.paid), true}));
    EXPECT_EQ(gm->getIntegerForKey(keys::GDS_HIGHSCORE_QUICK_PLAY), before);
    // Unlike in quick play, the economy event carries the amount really paid, so the fallback
    // shows up as FR_CH_P2_WIN_100. The result is reported to the host before the analytics
    // events.
    EXPECT_EQ(callLog(), (std::vector<std::string>{
                             "decideChallengeResult(42)",
                             eventWith("_ECONOMY", "_EARN", "FR_CH_P2_WIN_" + std::to_string(c.paid)),
                             eventWith("PLAY_RES", "FRND_CH_RES", "PASSED"),
                             event("LEVEL_PASSED_FRND_PLAY2"),
                         }));
  }
}

TEST_F(ResultsTest, QuickPlayTieIsOneRunShortAndLossMarginCountsFromTheTarget) {
  // The target of 32 is one more than the score to beat. So 31 is a tie, and a loss is measured
  // from the target itself: 32 - 30 = 2 runs. In the analytics a tie still counts as FAILED under
  // QP_RES and is told apart by QP_TIED.
  const struct {
    int score;
    const char* heading;
    const char* message;
    std::vector<std::string> events;
  } cases[] = {
      {31, "lbl_tie.png", "Well played.",
       {event("LEVEL_TIED_QUICKPLAY"), eventWith("PLAY_RES", "QP_RES", "FAILED"),
        eventWith("PLAY_RES", "QP_TIED", "HARD_20_OVERS")}},
      {30, "lbl_you_lost.png", "You lost by 2 run(s)",
       {event("LEVEL_FAILED_QUICKPLAY"), eventWith("PLAY_RES", "QP_RES", "FAILED"),
        eventWith("PLAY_RES", "QP_FAILED", "HARD_20_OVERS")}},
      {0, "lbl_you_lost.png", "You lost by 32 run(s)",
       {event("LEVEL_FAILED_QUICKPLAY"), eventWith("PLAY_RES", "QP_RES", "FAILED"),
        eventWith("PLAY_RES", "QP_FAILED", "HARD_20_OVERS")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    // Hard with 20 overs, which is where the HARD_20_OVERS of the expected events comes from. The
    // 60 balls in the figures only shape the overs row, 10.0(10).
    quickPlay(32, 2, 1);
    hostSide->clearCalls();
    // Read anew in each round and compared after settling, so the check does not depend on the
    // starting amount.
    const int coins = gm->getMyVuduDarav();
    const MatchResult r = results::settleMatchOver(*gm, figures(c.score, 60, 2, 32, 0, 60));
    EXPECT_EQ(r.heading, c.heading);
    EXPECT_EQ(r.message, c.message);
    EXPECT_FLOAT_EQ(r.messageDesignSize, 30);
    EXPECT_EQ(r.messageColor, (engine::Color3B{255, 127, 0}));
    EXPECT_FALSE(r.showNewGame);
    EXPECT_EQ(callLog(), c.events);
    EXPECT_EQ(gm->getMyVuduDarav(), coins);  // no result of screen 4 pays
    const std::vector<ResultRow> rows = {{"Target Runs", "32", false},
                                         {"Current Score", std::to_string(c.score) + "/2", false},
                                         {"Over(s)", "10.0(10)", false}};
    EXPECT_EQ(r.rows, rows);
  }
}

TEST_F(ResultsTest, TournamentPointsAndTheirEventBands) {
  // Points are runs per ball times the sum of runs, bonus and daily bonus, truncated: 2400 runs in
  // 420 balls give 5.714 x 2400 = 13714. The cases sit on and just beyond the band edges, where
  // the upper edge belongs to the lower band: a rate of 350 stays in 0_350, while 1051 runs in 300
  // balls, about 350.33, already count as 351_500.
  const struct {
    int score, balls, bonus, daily;
    int points;
    const char* pointsEvent;
    const char* rateEvent;
    const char* oversEvent;
    const char* runsEvent;
  } cases[] = {
      // ratio 1: points = runs + bonus + daily
      {100, 100, 17900, 0, 18000, "LEVEL_PASSED_TOURNAMENT_POINTS_0_18000", "TR_SRATE_0_350",
       "TR_OVERS_0_70", "TR_RUNS_0_1000"},
      {100, 100, 17800, 101, 18001, "LEVEL_PASSED_TOURNAMENT_POINTS_18000_PLUS",
       "TR_SRATE_0_350", "TR_OVERS_0_70", "TR_RUNS_0_1000"},
      // strike rate exactly 350 and just above
      {1050, 300, 0, 0, 3675, "LEVEL_PASSED_TOURNAMENT_POINTS_0_18000", "TR_SRATE_0_350",
       "TR_OVERS_0_70", "TR_RUNS_1001_2400"},
      {1051, 300, 0, 0, 3682, "LEVEL_PASSED_TOURNAMENT_POINTS_0_18000", "TR_SRATE_351_500",
       "TR_OVERS_0_70", "TR_RUNS_1001_2400"},
      // strike rate exactly 500 and above; 70 and 71 overs
      {2130, 426, 0, 0, 10650, "LEVEL_PASSED_TOURNAMENT_POINTS_0_18000", "TR_SRATE_351_500",
       "TR_OVERS_71_200", "TR_RUNS_1001_2400"},
      {2400, 420, 0, 0, 13714, "LEVEL_PASSED_TOURNAMENT_POINTS_0_18000", "TR_SRATE_500_PLUS",
       "TR_OVERS_0_70", "TR_RUNS_1001_2400"},
      // 200 and 201 overs, 2401 runs
      {2401, 1200, 0, 0, 4804, "LEVEL_PASSED_TOURNAMENT_POINTS_0_18000", "TR_SRATE_0_350",
       "TR_OVERS_71_200", "TR_RUNS_2400_PLUS"},
      {1000, 1206, 0, 0, 829, "LEVEL_PASSED_TOURNAMENT_POINTS_0_18000", "TR_SRATE_0_350",
       "TR_OVERS_200_PLUS", "TR_RUNS_0_1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    gm->playType = 1;
    gm->isChallengeWithFriend = false;
    gm->setIntegerForKey(keys::GDS_DAILY_BONUS.name, c.daily);
    // Higher than the points of every case, so the stored best does not change and the posted call
    // can expect 100000 throughout.
    gm->setIntegerForKey(keys::GDS_HIGHSCORE_TOURNAMENT.name, 100000);
    hostSide->clearCalls();
    // Wickets, minutes and errors get the different values 5, 12 and 3, so that a swapped argument
    // in the posted call would be noticed.
    InningsFigures f = figures(c.score, c.balls, 5, 0, c.bonus);
    f.minutsTaken = 12;
    f.errorCount = 3;
    const MatchResult r = results::settleMatchOver(*gm, f);
    EXPECT_EQ(r.points, c.points);
    EXPECT_EQ(r.message, "You scored\n" + std::to_string(c.points) + " points");
    EXPECT_EQ(r.heading, "lbl_well_played.png");
    EXPECT_EQ(r.headingBackdrop, "bg_celeb.png");
    EXPECT_EQ(r.messageColor, (engine::Color3B{255, 168, 0}));
    EXPECT_TRUE(r.showNewGame);
    // Exactly one event per band group is expected, in the order points, rate, overs, runs,
    // followed by the post. The post carries points, high score, runs, balls, bonus, daily bonus,
    // minutes, wickets and errors after its leading 1.
    EXPECT_EQ(callLog(),
              (std::vector<std::string>{
                  event(c.pointsEvent), event(c.rateEvent), event(c.oversEvent), event(c.runsEvent),
                  "socialWrapper_scorePost(1, " + std::to_string(c.points) + ", 100000, " +
                      std::to_string(c.score) + ", " + std::to_string(c.balls) + ", " +
                      std::to_string(c.bonus) + ", " + std::to_string(c.daily) +
                      ", 12, 5, 3)",
              }));
  }
}

TEST_F(ResultsTest, TournamentRowsShowRunsOversAndStrikeRate) {
  gm->playType = 1;
  // 85 balls are 14 full overs, 84 balls, and one more, hence 14.1. The rate is 257 x 100 / 85 =
  // 302.35, rounded to two decimals. No over limit is shown in brackets, unlike in quick play.
  const MatchResult r = results::settleMatchOver(*gm, figures(257, 85, 5));
  const std::vector<ResultRow> rows = {
      {"Runs", "257/5", false}, {"Over(s)", "14.1", false}, {"Strike Rate", "302.35", false}};
  EXPECT_EQ(r.rows, rows);
}

TEST_F(ResultsTest, VersusFirstTurnPassesTheTurnOnlyWhenOnline) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online);
    versus(0, 10000);
    // Settling asks the host for the network itself, so the state has to be in place before the
    // call.
    hostSide->config().networkAvailable = online;
    hostSide->clearCalls();
    const MatchResult r = results::settleMatchOver(*gm, figures(61, 18, 5, 10000));
    EXPECT_FLOAT_EQ(r.messageDesignSize, 18);
    EXPECT_FALSE(r.showNewGame);
    // The rows are the same with and without a connection; only heading, message and host calls
    // differ. The rate is 61 x 100 / 18 = 338.89.
    const std::vector<ResultRow> rows = {
        {"Runs", "61/5", false}, {"Balls", "18", false}, {"Strike Rate", "338.89", false}};
    EXPECT_EQ(r.rows, rows);
    if (online) {
      EXPECT_EQ(r.message,
                "It is Asha's turn now,\nYou will be notified about the match result post his "
                "turn");
      EXPECT_EQ(r.heading, "lbl_well_played.png");
      // The network question comes first, and the turn is passed on only after a positive answer.
      // Offline it is the only call, so no event claims a turn that was not passed.
      EXPECT_EQ(callLog(), (std::vector<std::string>{"checkNetworkWithMsg(false)",
                                                     "passTurnToFriend(61)",
                                                     event("FRND_PASS_TURN")}));
    } else {
      EXPECT_EQ(r.message, "Connection issue\nUnble to submit your score");
      EXPECT_EQ(r.heading, "");
      EXPECT_EQ(callLog(), (std::vector<std::string>{"checkNetworkWithMsg(false)"}));
    }
  }
}

TEST_F(ResultsTest, VersusChaseLostOrTiedOrOffline) {
  // With a target of 41, a score of 40 ties and 35 loses by 41 - 35 = 6. Both scores are repeated
  // offline, where the connection message replaces either outcome and no result reaches the host.
  const struct {
    bool online;
    int score;
    const char* heading;
    const char* message;
    std::vector<std::string> calls;
  } cases[] = {
      {true, 40, "lbl_tie.png", "Well played.",
       {"checkNetworkWithMsg(false)", "decideChallengeResult(40)", event("LEVEL_TIED_FRND_PLAY2"),
        eventWith("PLAY_RES", "FRND_CH_RES", "TIED")}},
      {true, 35, "lbl_you_lost.png", "You lost by 6 runs\nagainst Ravi",
       {"checkNetworkWithMsg(false)", "decideChallengeResult(35)",
        event("LEVEL_FAILED_FRND_PLAY2"), eventWith("PLAY_RES", "FRND_CH_RES", "FAILED")}},
      {false, 35, "", "Connection issue\nUnble to submit your score",
       {"checkNetworkWithMsg(false)"}},
      {false, 40, "", "Connection issue\nUnble to submit your score",
       {"checkNetworkWithMsg(false)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    versus(1, 41);
    hostSide->config().networkAvailable = c.online;
    hostSide->clearCalls();
    const MatchResult r = results::settleMatchOver(*gm, figures(c.score, 18, 4, 41));
    EXPECT_EQ(r.heading, c.heading);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(callLog(), c.calls);
    // The target row closes the list in every case, offline included.
    EXPECT_EQ(r.rows.back(), (ResultRow{"Target runs", "41", false}));
  }
}

TEST_F(ResultsTest, EveryResultCountsItsMatchRecord) {
  quickPlay(30);
  // Counters are read before settling and compared by difference, so the test does not rely on
  // them starting at zero.
  const int won = gm->getMatchRecords(MR_MATCHES_WON);
  results::settleMatchWon(*gm, figures(30, 20, 0, 30), nullptr);
  EXPECT_EQ(gm->getMatchRecords(MR_MATCHES_WON), won + 1);
  const int over = gm->getMatchRecords(MR_MATCHES_NOT_WON);
  // Three results go into the same counter: a lost quick play, a first versus turn and a lost
  // chase. The first turn counts at once, although the friend has yet to play.
  results::settleMatchOver(*gm, figures(20, 30, 3, 30));
  versus(0, 10000);
  results::settleMatchOver(*gm, figures(20, 18, 3, 10000));
  versus(1, 41);
  results::settleMatchOver(*gm, figures(20, 18, 5, 41));
  EXPECT_EQ(gm->getMatchRecords(MR_MATCHES_NOT_WON), over + 3);
  // Both fields are set because versus left the friend flag on and the play type at 0.
  gm->playType = 1;
  gm->isChallengeWithFriend = false;
  // Taken again here, so that the tournament's own step of one is checked apart from the three
  // before it.
  const int tournament = gm->getMatchRecords(MR_MATCHES_NOT_WON);
  results::settleMatchOver(*gm, figures(20, 18, 5));
  EXPECT_EQ(gm->getMatchRecords(MR_MATCHES_NOT_WON), tournament + 1);
}

}  // namespace
