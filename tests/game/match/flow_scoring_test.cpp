// Scoring through the real match layer: waits before the run-up, wides, the 1.5x multiplier
// and the timing window, milestone rewards, the indicator and the end-of-over checks.
#include <algorithm>
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "host/desktop_host.h"

using flowtest::Ball;
using flowtest::FlowTest;

namespace {

// All waits are measured within one innings, so each playBall must leave the layer in LS_NEW_BALL
// with the run-up not yet begun. Five wickets are allowed because the table takes two of them and
// the innings has to outlast it.
TEST_F(FlowTest, RunUpWaitsTwentyFiveTicksOnTheFirstBallFiftyAfterAWicketTenOtherwise) {
  quickPlay(10, 500, 5);
  GameLayer_Cric* l = startMatch();
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(l->m_levelState, LS_NEW_BALL);

  // The wait counts ticks on which nothing else happens: the first run-up frame comes two
  // ticks after it.
  auto ticksToRunUp = [&] {
    // Counts ticks until the bowler's frame leaves 0. The cap of 200 keeps a run-up that never
    // starts from hanging the test; the count then comes back as 200 and fails the comparison.
    int n = 0;
    while (l->m_bowlerFrame == 0 && n < 200) {
      tick();
      ++n;
    }
    return n;
  };
  EXPECT_EQ(l->m_newBallDelay, 25);
  EXPECT_EQ(ticksToRunUp(), 25 + 2);

  struct Case {
    Ball ball;
    int delay;
  };
  // Six of these seven deliveries are legal, since the wide does not count, so the over ends on
  // the closing Six and not before. That row therefore also covers the wait after an over change.
  const Case cases[] = {
      {Ball::Four, 10}, {Ball::Dot, 10}, {Ball::Bowled, 50}, {Ball::Wide, 10},
      {Ball::Two, 10},  {Ball::Bowled, 50}, {Ball::Six, 10},
  };
  for (const Case& c : cases) {
    playBall(c.ball);
    // An ASSERT that fails inside playBall only leaves playBall, so the test has to look for the
    // fatal failure itself before going on.
    ASSERT_FALSE(HasFatalFailure());
    // playBall may return at the over end, before the new ball and its delay are set up. This
    // ticks on through the summary so that the delay read below belongs to the next ball.
    if (l->m_levelState == LS_OVER_END) tickUntil(LS_NEW_BALL);
    ASSERT_EQ(l->m_levelState, LS_NEW_BALL);
    EXPECT_EQ(l->m_newBallDelay, c.delay) << "after ball " << static_cast<int>(c.ball);
    EXPECT_EQ(ticksToRunUp(), c.delay + 2);
  }
}

TEST_F(FlowTest, AWideAddsOneRunNoBallAndSharesItsSlotWithTheNextBall) {
  quickPlay(10, 500, 5);
  GameLayer_Cric* l = startMatch();
  ASSERT_NE(l, nullptr);
  playBall(Ball::Two);
  playBall(Ball::Wide);
  // The two runs off the bat and one for the wide make 3. The wide goes to the team score and
  // m_wideRuns but not to the batsman, whose figures stay at 2 runs from 1 ball.
  EXPECT_EQ(l->m_curScore, 3);
  EXPECT_EQ(l->m_wideRuns, 1);
  EXPECT_EQ(l->m_numBalls, 1);
  EXPECT_EQ(l->myPlayScoreData[0].total_runs, 2);
  EXPECT_EQ(l->myPlayScoreData[0].total_balls, 1);
  EXPECT_EQ(l->runs_for_ball[1], 1);
  EXPECT_EQ(l->ballScoreText(1), "Wd");

  // The next legal ball is bowled again into the wide's slot and shows the slot's total.
  playBall(Ball::Four);
  // m_numBalls is also the slot index, and the wide left it at 1, so the Four lands in slot 1 as
  // well: 1 + 4 = 5 runs there. The boundary entry holds only the 4, so the boundary can still be
  // recognised in a slot that shows 5. The team has 2 + 1 + 4 = 7.
  EXPECT_EQ(l->m_numBalls, 2);
  EXPECT_EQ(l->m_curScore, 7);
  EXPECT_EQ(l->runs_for_ball[1], 5);
  EXPECT_EQ(l->boundries_on_ball[1], 4);
  EXPECT_EQ(l->ballScoreText(0), "2");
  EXPECT_EQ(l->ballScoreText(1), "5");
  EXPECT_EQ(l->runs_for_ball[2], -1);
}

TEST_F(FlowTest, ABallWithNoShotNeverReachesTheOverUpdate) {
  quickPlay(10, 500, 5);
  GameLayer_Cric* l = startMatch();
  ASSERT_NE(l, nullptr);
  // UpdateOver is called directly, with six runs waiting to be credited, so that only the missing
  // shot can hold them back. Both passes use the same innings: the zeros expected in the second
  // pass also rely on the first having changed nothing.
  l->m_shotType = MatchCore::kNoShot;
  l->m_ballRuns = 6;
  for (bool wide : {false, true}) {
    l->m_isWide = wide;
    EXPECT_EQ(l->UpdateOver(), 0);
    EXPECT_EQ(l->m_numBalls, 0);
    EXPECT_EQ(l->m_curScore, 0);
    EXPECT_EQ(l->runs_for_ball[0], -1);
  }
}

// The credited runs, the timing window they set and the boundary counters, with and without
// the multiplier. The indicator always shows the runs as hit.
TEST_F(FlowTest, MultipliedRunsSetTheWindowAndTheBoundaryCountersTheIndicatorShowsTheHit) {
  enum Boost { None, AddOn, PowerUp };
  struct Case {
    Boost boost;
    Ball ball;
    int credited;
    float window;
    int fours, sixes;
  };
  // Credited runs are the hit times 1.5 with the fraction dropped: 3 becomes 4.5 and counts as 4.
  // Window and counters follow the credited value, so a boosted Three counts as a four and a
  // boosted Four as a six, while a boosted Six gives 9, which is neither, and a window of 3.0.
  const Case cases[] = {
      {None, Ball::Two, 2, 2.5f, 0, 0},    {None, Ball::Three, 3, 2.0f, 0, 0},
      {None, Ball::Four, 4, 1.5f, 1, 0},   {None, Ball::Six, 6, 1.0f, 0, 1},
      {AddOn, Ball::Two, 3, 2.0f, 0, 0},   {AddOn, Ball::Three, 4, 1.5f, 1, 0},
      {AddOn, Ball::Four, 6, 1.0f, 0, 1},  {AddOn, Ball::Six, 9, 3.0f, 0, 0},
      {PowerUp, Ball::Four, 6, 1.0f, 0, 1}, {PowerUp, Ball::Six, 9, 3.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "boost " << c.boost << ", hit " << flowtest::runsOf(c.ball));
    gm()->SwitchState(STATE_MAIN_MENU);
    quickPlay(10, 500, 5);
    GameLayer_Cric* l = enterMatch();
    ASSERT_NE(l, nullptr);
    // The add-on has to be set between entering the match and pressing GO, because GO is what uses
    // it up. Both keys are written in every case, so that a boosted case cannot leak into the ones
    // after it.
    gm()->setBoolForKey(keys::GDS_iSpend_isOn(ADDON_RUNS_15X), c.boost == AddOn);
    gm()->setIntegerForKey(keys::GDS_iSpend(ADDON_RUNS_15X), c.boost == AddOn ? 1 : 0);
    l->cb_go(nullptr);
    if (c.boost == PowerUp) l->myPowerup.type = POWERUP_RUNS_15X;
    // Match records carry on from case to case, so the runs are checked as a difference.
    const int runsBefore = gm()->getMatchRecords(MR_RUNS);

    playBall(c.ball);
    EXPECT_EQ(l->m_curScore, c.credited);
    EXPECT_EQ(l->runs_in_over, c.credited);
    EXPECT_EQ(l->myPlayScoreData[0].total_runs, c.credited);
    EXPECT_EQ(gm()->getMatchRecords(MR_RUNS) - runsBefore, c.credited);
    EXPECT_FLOAT_EQ(l->m_timingWindow, c.window);
    EXPECT_EQ(l->myPlayScoreData[0].total4s, c.fours);
    EXPECT_EQ(l->myPlayScoreData[0].total6s, c.sixes);
    EXPECT_EQ(l->ballScoreText(0), std::to_string(flowtest::runsOf(c.ball)));
    // The slot and its text keep the runs as hit even when more were credited: a boosted Four
    // shows 4 while the score rises by 6.
    EXPECT_EQ(l->runs_for_ball[0], flowtest::runsOf(c.ball));
  }
}

TEST_F(FlowTest, TheAddOnIsUsedUpAtGoAndSwitchesOffAfterThreeOvers) {
  quickPlay(10, 5000, 5);
  GameLayer_Cric* l = enterMatch();
  ASSERT_NE(l, nullptr);
  gm()->setBoolForKey(keys::GDS_iSpend_isOn(ADDON_RUNS_15X), true);
  gm()->setIntegerForKey(keys::GDS_iSpend(ADDON_RUNS_15X), 2);
  l->cb_go(nullptr);
  EXPECT_EQ(gm()->getIntegerForKey(keys::GDS_iSpend(ADDON_RUNS_15X)), 1);

  for (int over = 1; over <= 3; ++over) {
    for (int b = 0; b < 6; ++b) playBall(Ball::Two);
    ASSERT_FALSE(HasFatalFailure());
    // The switch stays on after overs one and two and is off once the third has been scored.
    EXPECT_EQ(gm()->getBoolForKey(keys::GDS_iSpend_isOn(ADDON_RUNS_15X)), over < 3) << "after over " << over;
  }
  // Each Two is credited as 3, so an over brings 18 and three overs 54. The extra ball below adds
  // a plain 2, which shows that the multiplier itself has ended and not just its stored switch.
  EXPECT_EQ(l->m_curScore, 18 * 3) << "the third over is still played with the add-on";
  if (l->m_addonIcons[1]) {
    EXPECT_EQ(l->m_addonIcons[1]->getColor(), engine::Color3B(80, 80, 80));
  }

  playBall(Ball::Two);
  EXPECT_EQ(l->m_curScore, 18 * 3 + 2);
}

// Milestone rewards: each threshold pays once per batsman and innings; a ball passing two
// thresholds pays both and shows one card.
TEST_F(FlowTest, MilestonesPayEachThresholdOnceWithOneCardPerBall) {
  struct Case {
    int runsBefore;
    int bonusBefore;
    Ball ball;
    int coins;
    bool card;
  };
  // bonusBefore is the reward of the highest threshold already paid, not the sum of all of them: a
  // batsman on 196 has 35 here, although 50 and 100 together pay 45.
  const Case cases[] = {
      {46, 0, Ball::Six, 10, true},    // 52: the half-century pays 10
      {52, 10, Ball::Four, 0, false},  // 56: nothing more below 100
      {94, 10, Ball::Four, 0, false},  // 98
      {96, 10, Ball::Four, 35, true},  // 100: the century pays 35
      {44, 0, Ball::Six, 10, true},    // exactly 50
      {43, 0, Ball::Six, 0, false},    // 49
      {95, 0, Ball::Six, 45, true},    // 101 with nothing paid yet: 10 and 35, one card
      {196, 35, Ball::Four, 90, true}, // 200
      {498, 90, Ball::Two, 250, true}, // 500
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.runsBefore << " + " << flowtest::runsOf(c.ball));
    gm()->SwitchState(STATE_MAIN_MENU);
    quickPlay(10, 100000, 5);
    GameLayer_Cric* l = startMatch();
    ASSERT_NE(l, nullptr);
    // Only the batsman's own figures are moved up; the team score stays where it was, so the
    // target plays no part in these cases.
    l->myPlayScoreData[0].total_runs = c.runsBefore;
    l->myPlayScoreData[0].bonusRuns_c = c.bonusBefore;
    l->myPlayScoreData[0].bonusRuns = c.bonusBefore;
    const int coinsBefore = gm()->getMyVuduDarav();
    // The fixture collects screens for the whole test, so without this the cards of earlier cases
    // would be counted again.
    screensSeen.clear();

    playBall(c.ball);
    EXPECT_EQ(gm()->getMyVuduDarav() - coinsBefore, c.coins);
    EXPECT_EQ(l->myPlayScoreData[0].bonusRuns - c.bonusBefore, c.coins);
    // The fixture records a screen anew after each closing, so two cards shown one after the other
    // for the same ball would count as two.
    const int cards = static_cast<int>(std::count(screensSeen.begin(), screensSeen.end(), MSG_MILESTONE));
    EXPECT_EQ(cards, c.card ? 1 : 0);
  }
}

TEST_F(FlowTest, AMilestoneLogsItsRewardAndTheRowsExtraEvent) {
  host::DesktopHost hostSide;
  hostSide.config().answerDelayFrames = 1000;
  hostSide.install();
  quickPlay(10, 100000, 5);
  GameLayer_Cric* l = startMatch();
  ASSERT_NE(l, nullptr);
  l->myPlayScoreData[0].total_runs = 196;
  // Marks the rewards up to the century as paid, so that going from 196 to 200 earns the 90 alone.
  // The last check below makes sure that the 35 is not logged again.
  l->myPlayScoreData[0].bonusRuns_c = 35;
  // Drops the calls logged while the match was being entered, leaving only those the ball itself
  // causes.
  hostSide.clearCalls();
  playBall(Ball::Four);
  std::vector<std::string> calls;
  for (const auto& c : hostSide.calls()) calls.push_back(c.toString());
  auto has = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
  EXPECT_TRUE(has("analytics.logEvent(\"SINGLE_PLAYER_RUNS_200\")"));
  EXPECT_TRUE(has("FlurryWithEventParam(\"_ECONOMY\", \"_EARN\", \"INGAME_SCORING_90\")"));
  EXPECT_FALSE(has("FlurryWithEventParam(\"_ECONOMY\", \"_EARN\", \"INGAME_SCORING_35\")"));
}

TEST_F(FlowTest, InningsBandsMoveUpAndTheBestInningsIsKept) {
  quickPlay(10, 100000, 5);
  GameLayer_Cric* l = startMatch();
  ASSERT_NE(l, nullptr);
  l->myPlayScoreData[0].total_runs = 96;
  l->myPlayScoreData[0].bonusRuns_c = 10;
  playBall(Ball::Four);
  EXPECT_TRUE(l->is100Done);
  EXPECT_EQ(gm()->getMatchRecords(MR_BAND_100), 1);
  EXPECT_EQ(gm()->getMatchRecords(MR_BEST_INNINGS), 100);
  playBall(Ball::Four);  // no second count for the same band
  EXPECT_EQ(gm()->getMatchRecords(MR_BAND_100), 1);

  // Moves the same innings close to the next band. At 500 it leaves the 100 band, whose count
  // falls back to 0, and enters the 500 band: an innings counts once, in the highest band it has
  // reached.
  l->myPlayScoreData[0].total_runs = 498;
  playBall(Ball::Two);
  EXPECT_TRUE(l->is500Done);
  EXPECT_EQ(gm()->getMatchRecords(MR_BAND_100), 0);
  EXPECT_EQ(gm()->getMatchRecords(MR_BAND_500), 1);
  EXPECT_EQ(gm()->getMatchRecords(MR_BEST_INNINGS), 500);

  // The next batsman starts below every band; the best innings stays.
  playBall(Ball::Bowled);
  EXPECT_FALSE(l->is100Done);
  EXPECT_FALSE(l->is500Done);
  playBall(Ball::Six);
  EXPECT_EQ(l->myPlayScoreData[1].total_runs, 6);
  EXPECT_EQ(gm()->getMatchRecords(MR_BEST_INNINGS), 500);
}

TEST_F(FlowTest, BatsmanLabelShowsNameRunsAndBalls) {
  quickPlay(10, 500, 5);
  GameLayer_Cric* l = enterMatch();
  ASSERT_NE(l, nullptr);
  // The choices are made on the set-up screen, before GO turns them into the sides that play.
  // Batsman and bowler get different numbers so that a mix-up would show in cindex_batsman.
  l->m_batsmanColorChoice = 3;
  l->m_bowlerColorChoice = 7;
  l->cb_go(nullptr);
  EXPECT_EQ(l->cindex_batsman, 3);
  playBalls({Ball::Four, Ball::Dot, Ball::Two});
  EXPECT_EQ(l->playerScoreText(0), "Liam Hartigan: 6(3)");
  if (l->m_playerScoreLabel) {
    EXPECT_EQ(l->m_playerScoreLabel->getString(), "Liam Hartigan: 6(3)");
  }
  playBalls({Ball::Bowled, Ball::Six});
  // The ball that bowls him counts as faced, so 6(3) becomes 6(4) with no runs added. The new
  // batsman's count starts from his own first ball.
  EXPECT_EQ(l->playerScoreText(0), "Liam Hartigan: 6(4)");
  EXPECT_EQ(l->playerScoreText(1), "Cody Pearce: 6(1)");
}

// Over patterns and whether they are a special moment (the spin wheel's turn).
TEST_F(FlowTest, SpecialMomentsAreFourFoursInARowThreeSixesInARowOrFiveBoundaries) {
  using B = Ball;
  struct Case {
    std::vector<Ball> over;
    bool special;
  };
  // The last two rows turn on the slot shared with a wide. Wide then Two fills slot 3 with 3 runs
  // and no boundary, which breaks the row of fours. Wide then Four gives 5 runs but a boundary of
  // 4, so the fours in slots 0 to 3 still stand in a row.
  const Case cases[] = {
      {{B::Four, B::Four, B::Four, B::Four, B::Dot, B::Dot}, true},
      {{B::Dot, B::Dot, B::Four, B::Four, B::Four, B::Four}, true},
      {{B::Four, B::Four, B::Four, B::Dot, B::Four, B::Dot}, false},
      {{B::Six, B::Six, B::Six, B::Dot, B::Dot, B::Dot}, true},
      {{B::Two, B::Six, B::Six, B::Two, B::Six, B::Six}, false},
      {{B::Six, B::Four, B::Six, B::Four, B::Six, B::Two}, true},
      {{B::Four, B::Four, B::Four, B::Wide, B::Two, B::Four, B::Dot}, false},
      {{B::Four, B::Four, B::Four, B::Wide, B::Four, B::Dot, B::Dot}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    gm()->SwitchState(STATE_MAIN_MENU);
    quickPlay(10, 100000, 5);
    GameLayer_Cric* l = startMatch();
    ASSERT_NE(l, nullptr);
    for (Ball b : c.over) playBall(b);
    // The rows with a wide list seven deliveries but still make exactly one over of six legal
    // balls.
    ASSERT_EQ(l->m_numBalls, 6);
    EXPECT_EQ(l->isPWShownFirstTime, c.special);
  }
}

TEST_F(FlowTest, NoSpecialMomentInVersusOrUnderTheAddOn) {
  for (bool versus : {true, false}) {
    SCOPED_TRACE(versus ? "versus" : "1.5x add-on");
    gm()->SwitchState(STATE_MAIN_MENU);
    quickPlay(3, 10000, 5);
    // This must come after quickPlay, which sets the flag back to false.
    gm()->isChallengeWithFriend = versus;
    GameLayer_Cric* l = enterMatch();
    ASSERT_NE(l, nullptr);
    gm()->setBoolForKey(keys::GDS_iSpend_isOn(ADDON_RUNS_15X), !versus);
    gm()->setIntegerForKey(keys::GDS_iSpend(ADDON_RUNS_15X), versus ? 0 : 1);
    l->cb_go(nullptr);
    // Six sixes would meet both the three-in-a-row and the five-boundaries rule, so only versus or
    // the add-on can keep the flag false.
    for (int i = 0; i < 6; ++i) playBall(Ball::Six);
    EXPECT_FALSE(l->isPWShownFirstTime);
  }
}

TEST_F(FlowTest, APowerUpLastsExactlyTheNextOverEvenWithAWideAfterTheFifthBall) {
  quickPlay(10, 100000, 5);
  GameLayer_Cric* l = startMatch();
  ASSERT_NE(l, nullptr);
  // Puts the layer in the state that follows a won power-up, without going through the wheel.
  l->isPWShownFirstTime = true;
  l->myPowerup.type = POWERUP_RUNS_15X;
  playBalls({Ball::Two, Ball::Two, Ball::Two, Ball::Two, Ball::Two, Ball::Wide});
  EXPECT_EQ(l->myPowerup.type, 1) << "the over is not over after a wide";
  playBall(Ball::Two);
  // The six Twos are credited as 3 each and the wide as a plain 1, giving 19. The sixth legal ball
  // still gets the multiplier, and the power-up is cleared only after it has been scored.
  EXPECT_EQ(l->m_curScore, 6 * 3 + 1);
  EXPECT_EQ(l->myPowerup.type, 0);
  EXPECT_EQ(l->myPowerup.lastOver, 1);
  playBall(Ball::Two);
  EXPECT_EQ(l->m_curScore, 6 * 3 + 1 + 2);
}

}  // namespace
