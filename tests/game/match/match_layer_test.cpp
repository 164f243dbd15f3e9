// The match layer as the game builds it: construction, the set-up screen, the logic tick's
// pace, freezing under a message screen, and the scene built at match start.
#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "layer_fixture.h"

using matchtest::MatchLayerTest;

namespace {

// A match layer whose base initialisation fails.
class FailingLayer : public GameLayer_Cric {
 public:
  // Fails without calling the base init, so the scene builder has nothing but the false result to
  // react to.
  bool init() override { return false; }
};

}  // namespace

TEST_F(MatchLayerTest, AFailedInitialisationYieldsASceneWithoutTheLayer) {
  manager()->currentState = STATE_IN_GAME;
  engine::Scene* scene = GameLayer_Cric::scene<FailingLayer>();
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->getChildren().empty());
  // The sheets the failed layer loaded are dropped again.
  EXPECT_FALSE(engine::SpriteFrameCache::shared().isSheetLoaded("ss_p1.plist"));
}

TEST_F(MatchLayerTest, AMatchStartsAtItsSetUpScreenWithTheFirstBallReadyAndNoTick) {
  struct Case {
    int playType;
    int screen;
  };
  // The play type picks the set-up screen, and either one has to hold the match until it is
  // closed.
  for (const Case& c : {Case{0, MSG_MATCH_SETUP_ADDONS}, Case{1, MSG_ADDONS}}) {
    matchtest::MatchSettings s;
    s.playType = c.playType;
    ASSERT_NE(buildMatch(21, s), nullptr);
    EXPECT_EQ(manager()->ingame_msg_state, c.screen);
    EXPECT_EQ(layer->m_levelState, LS_NEW_BALL);
    EXPECT_EQ(layer->m_newBallDelay, 25);  // the innings' first ball
    EXPECT_EQ(layer->m_gravity, FX(4124));
    EXPECT_EQ(layer->m_creaseX, ITOFX(729));
    EXPECT_TRUE(engine::SpriteFrameCache::shared().isSheetLoaded("ss_p1.plist"));
    // Five frames go by with the screen up and none may count. Only cb_go, by setting the message
    // state back to 0, lets the next frame run tick 1.
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(layer->ticksRun(), 0u);
    layer->cb_go(nullptr);
    EXPECT_EQ(manager()->ingame_msg_state, 0);
    tick();
    EXPECT_EQ(layer->ticksRun(), 1u);
    // Each pass builds its own match, so the director is emptied before the next one starts.
    engine::Director::shared().reset();
  }
}

TEST_F(MatchLayerTest, SlowFramesStillRunOneTickEachAndFastFramesWaitForTheTickTime) {
  struct Case {
    float dt;
    int frames;
    unsigned ticks;
  };
  // 0.031 s per tick, set (not added) when a tick runs: a slow frame never runs two ticks.
  for (const Case& c : {Case{0.1f, 10, 10}, Case{0.5f, 4, 4}, Case{1.0f / 60, 20, 10},
                        Case{0.01f, 12, 3}}) {
    ASSERT_NE(startMatch(5), nullptr);
    // At 1/60 s two frames make 0.033 s, enough for one tick, so 20 frames give 10. At 0.01 s
    // three frames make only 0.03 s and the fourth brings the tick, so 12 frames give 3.
    for (int i = 0; i < c.frames; ++i) engine::Director::shared().stepFrame(c.dt);
    EXPECT_EQ(layer->ticksRun(), c.ticks) << c.dt;
    engine::Director::shared().reset();
  }
}

TEST_F(MatchLayerTest, AMessageScreenFreezesTheTickTheStateTimersAndTheMinuteClock) {
  matchtest::MatchSettings s;
  // Play type 1 is needed because the minute clock stands still in play type 0, and a frozen clock
  // would then prove nothing.
  s.playType = 1;
  ASSERT_NE(startMatch(9, s), nullptr);
  for (int i = 0; i < 5; ++i) tick();
  const float delay = layer->m_newBallDelay;
  const float minute = layer->m_minuteClock;
  const unsigned long ticks = layer->ticksRun();
  EXPECT_LT(delay, 25);
  EXPECT_LT(minute, 60.0f);

  layer->cb_pause(nullptr);
  ASSERT_EQ(manager()->ingame_msg_state, MSG_PAUSED);
  for (int i = 0; i < 50; ++i) tick();
  EXPECT_EQ(layer->m_newBallDelay, delay);
  EXPECT_EQ(layer->m_minuteClock, minute);
  EXPECT_EQ(layer->ticksRun(), ticks);

  layer->cb_resume(nullptr);
  tick();
  EXPECT_EQ(layer->ticksRun(), ticks + 1);
  // One tick takes exactly one off the delay, so a larger drop would mean that paused time had
  // been caught up.
  EXPECT_EQ(layer->m_newBallDelay, delay - 1);
}

TEST_F(MatchLayerTest, TheMinuteClockCountsTournamentMinutesOnly) {
  for (int playType : {0, 1}) {
    matchtest::MatchSettings s;
    s.playType = playType;
    ASSERT_NE(startMatch(3, s), nullptr);
    // 125 frames of one second are two full minutes and five seconds over, so the tournament
    // counts 2 and the other play type stays at 0.
    for (int i = 0; i < 125; ++i) engine::Director::shared().stepFrame(1.0f);
    EXPECT_EQ(layer->m_minutsTaken, playType == 1 ? 2 : 0);
    engine::Director::shared().reset();
  }
}

TEST_F(MatchLayerTest, TheFirstBallWaitsTwentyFiveTicksThenTheRunUpReleasesIt) {
  ASSERT_NE(startMatch(13), nullptr);
  int ticks = 0;
  ASSERT_TRUE(tickUntil([&] { return layer->m_levelState == LS_DELIVERY; }));
  // Read on the very tick that enters the delivery state. A fast bowler with a wait count of 3
  // releases on tick 25 + 6 = 31, a spinner with 8 on tick 41.
  ticks = static_cast<int>(layer->ticksRun());
  // 25 waiting ticks, then two ticks per run-up frame up to the release frame.
  EXPECT_EQ(ticks, 25 + 2 * layer->currentBowlerWaitCount());
  EXPECT_EQ(layer->m_release2D, layer->m_ballPoints2D[0][0]);
  EXPECT_TRUE(layer->m_ball->isVisible());
  EXPECT_TRUE(layer->m_ballMarker->isVisible());
}

TEST_F(MatchLayerTest, AnUnplayedInningsBowlsBallAfterBallWithoutLeavingThePath) {
  ASSERT_NE(startMatch(17), nullptr);
  int newBalls = 0;
  int prevState = layer->m_levelState;
  for (int i = 0; i < 3000; ++i) {
    // The over summary is a message screen and would freeze the tick, so the innings would stop at
    // the first over end if it were left open.
    closeOverSummary();
    tick();
    ASSERT_LT(layer->m_ballStep, MatchCore::kMaxPathPoints);
    ASSERT_LT(layer->m_trajCount, MatchCore::kMaxPathPoints);
    // Counts the change into the state, not the many ticks spent waiting in it.
    if (layer->m_levelState == LS_NEW_BALL && prevState != LS_NEW_BALL) ++newBalls;
    EXPECT_NE(layer->m_levelState, LS_BALL_HIT);  // nobody tapped
    prevState = layer->m_levelState;
  }
  EXPECT_GT(newBalls, 10);
  EXPECT_GT(layer->m_numBalls + layer->m_wicket, 10);
}
