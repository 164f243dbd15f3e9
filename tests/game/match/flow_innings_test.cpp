// The innings through the real match layer: the end of a quick-play match, the tournament
// without a target, the over end, wickets (also on the last ball of an over) and the end of
// the innings.
#include <string>
#include <vector>

#include "flow_fixture.h"

using flowtest::Ball;
using flowtest::FlowTest;

namespace {

// How a quick-play match ends, by the score before the last scoring ball.
TEST_F(FlowTest, QuickPlayEndsAtOnceWhenTheTargetIsPassedAndAfterTheBallWhenItIsReached) {
  struct Case {
    int target;
    int scoreBefore;
    Ball ball;
    int ballsBowled;  // of the 12 the innings has, before this ball
    int endState;     // the level state right after the ball was scored (0: play goes on)
    int screen;       // the screen the end state leads to
  };
  const Case cases[] = {
      {10, 8, Ball::Four, 3, LS_MATCH_WON, MSG_MATCH_WON},   // 12 > 10: won in mid-ball
      {10, 8, Ball::Two, 3, LS_BALL_DONE, MSG_MATCH_WON},    // 10 = 10: won when the ball is done
      {10, 2, Ball::Four, 3, 0, 0},                          // 6: play goes on
      {10, 2, Ball::Four, 11, LS_MATCH_LOST, MSG_MATCH_OVER},  // last ball, still short
      {10, 4, Ball::Six, 11, LS_BALL_DONE, MSG_MATCH_WON},   // last ball reaches it exactly
      {10, 2, Ball::Dot, 11, LS_MATCH_LOST, MSG_MATCH_OVER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scoreBefore << " of " << c.target << " after " << c.ballsBowled
                                    << " balls, then " << flowtest::runsOf(c.ball));
    gm()->SwitchState(STATE_MAIN_MENU);
    quickPlay(2, c.target, 3);
    GameLayer_Cric* l = startMatch();
    ASSERT_NE(l, nullptr);
    l->m_numBalls = c.ballsBowled;
    l->m_curScore = c.scoreBefore;
    ASSERT_TRUE(tickUntil(LS_DELIVERY));

    if (c.ball == Ball::Dot) {
      aimBall(offThePitch());
      l->SetLevelState(LS_BALL_MISSED);
    } else {
      l->HitBall(true);
      l->settleBall(BallOutcome::hit(flowtest::runsOf(c.ball)));
      l->SetLevelState(LS_BALL_HIT);
    }
    const int scored = c.scoreBefore + flowtest::runsOf(c.ball);
    int guard = 0;
    while (l->m_numBalls == c.ballsBowled && ++guard < 200) tick();
    ASSERT_EQ(l->m_curScore, scored);
    if (c.endState != 0) {
      EXPECT_EQ(l->m_levelState, c.endState);
    } else {
      EXPECT_NE(l->m_levelState, LS_MATCH_WON);
      EXPECT_NE(l->m_levelState, LS_MATCH_LOST);
    }
    closeRoutineScreens = false;
    for (int i = 0; i < 40 && gm()->ingame_msg_state == 0; ++i) tick();
    EXPECT_EQ(gm()->ingame_msg_state, c.screen);
    closeRoutineScreens = true;
  }
}

TEST_F(FlowTest, TheWinScreenOpensTenTicksAfterTheMatchIsWon) {
  quickPlay(2, 4, 3);
  GameLayer_Cric* l = startMatch();
  ASSERT_NE(l, nullptr);
  playBall(Ball::Six);
  ASSERT_EQ(l->m_levelState, LS_MATCH_WON);
  tick(9);
  EXPECT_EQ(gm()->ingame_msg_state, 0);
  tick();
  EXPECT_EQ(gm()->ingame_msg_state, MSG_MATCH_WON);
  // The innings' records are in the store, not only in memory.
  EXPECT_EQ(store().getInt(keys::GDS_mr(0, 2)), 6);
}

TEST_F(FlowTest, ATournamentHasNoTargetAndEndsOnlyWhenTheWicketsAreGone) {
  gm()->setTournamentPreset();
  GameLayer_Cric* l = startMatch();
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(l->m_maxBalls, 600);
  std::vector<int> states;
  // An over of four boundaries with no run of them: it earns no spin of the wheel.
  playBalls({Ball::Six, Ball::Four, Ball::Two, Ball::Six, Ball::Four, Ball::Two, Ball::Six});
  EXPECT_EQ(l->m_curScore, 30);
  EXPECT_EQ(l->m_levelState, LS_NEW_BALL);
  EXPECT_TRUE(GameManager::IsTournamentSaved()) << "saved at the over end";

  for (int w = 1; w <= 4; ++w) {
    playBall(Ball::Bowled);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(l->m_wicket, w);
    EXPECT_EQ(l->m_levelState, LS_NEW_BALL);
    EXPECT_TRUE(GameManager::IsTournamentSaved());
    EXPECT_EQ(store().getInt("GDS_m_wicket"), w);
  }
  playBall(Ball::Bowled);
  EXPECT_EQ(l->m_wicket, 5);
  EXPECT_EQ(l->m_levelState, LS_MATCH_LOST);
  EXPECT_FALSE(GameManager::IsTournamentSaved()) << "a finished innings is not resumed";
  closeRoutineScreens = false;
  tick(10);
  EXPECT_EQ(gm()->ingame_msg_state, MSG_MATCH_OVER);
  EXPECT_EQ(l->m_numBalls, 12);
  EXPECT_EQ(l->myPlayScoreData[4].total_balls, 1);
}

TEST_F(FlowTest, TheOverEndShowsTheSummaryThenResetsTheOverAndChangesTheBowler) {
  quickPlay(5, 1000, 3);
  GameLayer_Cric* l = startMatch();
  ASSERT_NE(l, nullptr);
  const bool firstFast = l->m_bowlerType >= 2;
  playBalls({Ball::Four, Ball::Two, Ball::Wide, Ball::Dot, Ball::Six, Ball::Three});
  ASSERT_EQ(l->m_numBalls, 5);
  const int overs = gm()->getMatchRecords(MR_OVERS);

  closeRoutineScreens = false;
  playBall(Ball::Two);
  ASSERT_EQ(l->m_numBalls, 6);
  EXPECT_TRUE(l->m_overEndPending || l->m_levelState == LS_OVER_END);
  tickUntil(LS_OVER_END);
  ASSERT_EQ(gm()->ingame_msg_state, MSG_OVER_UP);
  EXPECT_FALSE(l->m_overEndPending);
  EXPECT_EQ(gm()->getMatchRecords(MR_OVERS), overs + 1);
  EXPECT_EQ(l->runs_in_over, 0) << "reset once the summary has read it";
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(l->runs_for_ball[i], -1);
    EXPECT_EQ(l->boundries_on_ball[i], -1);
    EXPECT_EQ(l->ballScoreText(i), " ");
  }
  EXPECT_EQ(l->m_bowlerType >= 2, !firstFast) << "fast and spin alternate by over";

  closeScreen();
  tick();
  EXPECT_EQ(l->m_levelState, LS_NEW_BALL);
  EXPECT_EQ(l->m_newBallDelay, 10);
  closeRoutineScreens = true;
  playBall(Ball::Four);
  EXPECT_EQ(l->m_numBalls, 7);
  EXPECT_EQ(l->ballScoreText(0), "4");
  EXPECT_EQ(l->runs_in_over, 4);
  EXPECT_EQ(l->m_curScore, 22);
}

TEST_F(FlowTest, AWicketOnTheLastBallOfAnOverKeepsTheOverInThePreviousOverCopies) {
  gm()->setTournamentPreset();
  GameLayer_Cric* l = startMatch();
  ASSERT_NE(l, nullptr);
  playBalls({Ball::Four, Ball::Wide, Ball::Two, Ball::Dot, Ball::Six, Ball::Three});
  ASSERT_EQ(l->m_numBalls, 5);
  playBall(Ball::Bowled);
  ASSERT_EQ(l->m_wicket, 1);
  ASSERT_EQ(l->m_numBalls, 6);

  const int runs[6] = {4, 3, 0, 6, 3, 0};
  const int boundaries[6] = {4, 0, 0, 6, 0, 0};
  const char* texts[6] = {"4", "3", "0", "6", "3", "W"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(l->m_prevRunsForBall[i], runs[i]) << i;
    EXPECT_EQ(l->m_prevBoundries[i], boundaries[i]) << i;
    EXPECT_STREQ(l->m_prevBallText[i], texts[i]) << i;
  }
  // The next batsman comes in to an over end: the summary, then a new bowler.
  EXPECT_EQ(l->m_levelState == LS_OVER_END || l->m_levelState == LS_NEW_BALL, true);
  EXPECT_NE(std::find(screensSeen.begin(), screensSeen.end(), MSG_OVER_UP), screensSeen.end());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(l->runs_for_ball[i], -1);
  EXPECT_EQ(l->myPlayScoreData[0].total_balls, 6);
  EXPECT_EQ(l->myPlayScoreData[1].total_balls, 0);
  EXPECT_TRUE(l->m_worldLayer->getScaleX() < 0) << "the second batsman bats left-handed";

  tickUntil(LS_NEW_BALL);
  EXPECT_EQ(l->m_newBallDelay, 10) << "the wait after the wicket was spent on the over end";
}

TEST_F(FlowTest, AWicketInMidOverLeavesTheOverAsItIs) {
  gm()->setTournamentPreset();
  GameLayer_Cric* l = startMatch();
  ASSERT_NE(l, nullptr);
  playBalls({Ball::Four, Ball::Two, Ball::Bowled});
  EXPECT_EQ(l->ballScoreText(2), "W");
  EXPECT_EQ(l->runs_for_ball[2], 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(l->m_prevRunsForBall[i], -1);
  EXPECT_EQ(l->m_levelState, LS_NEW_BALL);
  EXPECT_EQ(l->m_newBallDelay, 50);
  EXPECT_FALSE(l->m_stumpsBroken->isVisible());
  EXPECT_TRUE(l->m_stumps->isVisible());
  playBall(Ball::Six);
  EXPECT_EQ(l->ballScoreText(3), "6");
  EXPECT_EQ(l->myPlayScoreData[1].total_runs, 6);
  EXPECT_EQ(l->myPlayScoreData[1].total_balls, 1);
  EXPECT_EQ(l->myPlayScoreData[0].total_balls, 3);
}

TEST_F(FlowTest, TheWicketGoesOnOnceWhetherTheTapOrTheTimerComesFirst) {
  gm()->setTournamentPreset();
  GameLayer_Cric* l = startMatch();
  ASSERT_NE(l, nullptr);
  ASSERT_TRUE(tickUntil(LS_DELIVERY));
  aimBall(onTheStumps());
  l->SetLevelState(LS_BALL_MISSED);
  ASSERT_TRUE(tickUntil(LS_WICKET));
  tick(5);
  // The OUT panel is hidden by a tap: the next batsman comes in at once, and the wicket
  // timer running out later changes nothing.
  l->m_shotInfoKind = SHOT_INFO_OUT;
  l->hideShotInfo2();
  l->continueAfterWicket();
  ASSERT_EQ(gm()->ingame_msg_state, MSG_NB_REVIEW);
  ASSERT_TRUE(passRoutineScreen());
  EXPECT_EQ(l->m_levelState, LS_NEW_BALL);
  EXPECT_EQ(l->m_wicket, 1);
  const int balls = l->m_numBalls;
  l->m_levelState = LS_WICKET;  // as if the review screen had kept the wicket state
  l->m_stateTimer = 1;
  tick();
  EXPECT_EQ(l->m_levelState, LS_WICKET) << "the wicket is not gone on with a second time";
  EXPECT_EQ(l->m_numBalls, balls);
}

TEST_F(FlowTest, TheLastWicketOfAQuickPlayMatchLosesIt) {
  quickPlay(5, 100, 2);
  GameLayer_Cric* l = startMatch();
  ASSERT_NE(l, nullptr);
  playBalls({Ball::Six, Ball::Bowled, Ball::Four});
  EXPECT_EQ(l->m_levelState, LS_NEW_BALL);
  playBall(Ball::Bowled);
  EXPECT_EQ(l->m_levelState, LS_MATCH_LOST);
  EXPECT_EQ(l->m_curScore, 10);
  EXPECT_EQ(l->m_numBalls, 4);
}

}  // namespace
