// Batting: the shot tables and the final shot, the swing's frame counters, and — through the
// real match layer — the timing window, blocked balls, wides, the hit's runs and the bowled test.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/sprite.h"

#include "layer_fixture.h"
#include "match_fixture.h"

using matchtest::MatchCoreTest;
using matchtest::MatchLayerTest;

// ---- Tables and the final shot (engine-free) ---------------------------------------------------

TEST_F(MatchCoreTest, ShotIdsAndIndicesMapBothWaysAndTheMissingIdsHaveNoIndex) {
  // Going from index to id and back also proves that no two indices share an id, since a shared id
  // could return only one of them.
  for (int index = 0; index < MatchCore::kShotCount; ++index)
    EXPECT_EQ(MatchCore::GetShotIndex(MatchCore::GetShotToPlay(index)), index);
  for (int id : {0, 7, 17, 21, 23, 24}) EXPECT_EQ(MatchCore::GetShotIndex(id), -1) << id;
  struct Case {
    int id, contact;
  };
  for (const Case& c : {Case{1, 1}, Case{16, 1}, Case{22, 1}, Case{18, 3}, Case{19, 3}, Case{20, 3}})
    EXPECT_EQ(MatchCore::ContactFrameCount(c.id), c.contact) << c.id;
  // The stance animation (21) starts at frame 49; the last animation ends on frame 53.
  EXPECT_EQ(MatchCore::AnimStartFrame(21), 49);
  EXPECT_EQ(MatchCore::AnimStartFrame(22) + 3, MatchCore::kBatsmanFrames);
}

TEST_F(MatchCoreTest, TheFinalShotNeverKeepsARemappedIdAndSixteenNeedsALeftHander) {
  // One row gives the chosen shot, the batsman's hand and the length index, and then the complete
  // set of ids that SetShotImageID may leave in m_shotType.
  struct Case {
    int shot;
    bool leftHanded;
    int length;
    std::set<int> allowed;
  };
  const Case cases[] = {
      {2, false, 0, {9, 14}},       // 2 -> 9, then 9 / 16 -> 14 for a right-hander
      {2, true, 0, {9, 16}},
      {4, true, 1, {11, 9, 16}},
      {4, false, 3, {14}},          // a short ball is always 14
      {3, false, 0, {10}},
      {5, false, 0, {13}},
      {12, false, 0, {6}},
      {23, false, 0, {1, 6}},       // no ball is left without a swing
      {1, false, 0, {1, 6}},
      {15, false, 0, {15, 22}},
      {18, false, 0, {18}},
  };
  for (const Case& c : cases) {
    std::set<int> seen;
    // The outcome can depend on a random draw and the set is compared for equality, so the sixty
    // seeds must turn up every allowed id as well as no other. A row such as {9, 16} fails if one
    // of the two is never drawn.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
      GameManager::useSeededRandomSources(seed);
      core->mirrored = c.leftHanded;
      core->m_lengthIdx = c.length;
      core->m_lineIdx = 5;
      // SetShotImageID rewrites m_shotType in place, so the input is restored for each seed.
      // Without this, shot 2 would enter the second round as the 9, 14 or 16 left by the first.
      core->m_shotType = c.shot;
      core->SetShotImageID();
      seen.insert(core->m_shotType);
      EXPECT_EQ(core->m_mainAnim, core->m_shotType);
      EXPECT_GT(core->m_mainFrames, 0);
    }
    EXPECT_EQ(seen, c.allowed) << c.shot;
  }
}

TEST_F(MatchCoreTest, AnimationShapeFollowsTheShot) {
  struct Case {
    int shot;
    int leadInAnim, leadInFrames, mainFrames, frameTime;
  };
  // A lead-in animation of -1 marks a shot without one: its lead-in frame count must be 0, and
  // m_leadInAnim is then left unchecked.
  const Case cases[] = {
      {8, 7, 1, 2, 200}, {10, 7, 1, 2, 200}, {18, 17, 3, 2, 100}, {19, 17, 3, 2, 100},
      {20, 17, 3, 2, 100}, {6, -1, 0, 3, 200}, {13, -1, 0, 3, 200}, {14, -1, 0, 4, 200},
  };
  for (const Case& c : cases) {
    GameManager::useSeededRandomSources(2);
    core->m_lineIdx = 6;
    core->m_lengthIdx = 3;
    core->m_shotType = c.shot;
    core->SetShotImageID();
    ASSERT_EQ(core->m_shotType, c.shot);
    EXPECT_EQ(core->m_leadInFrames, c.leadInFrames) << c.shot;
    if (c.leadInAnim >= 0) {
      EXPECT_EQ(core->m_leadInAnim, c.leadInAnim) << c.shot;
    }
    EXPECT_EQ(core->m_mainFrames, c.mainFrames) << c.shot;
    EXPECT_EQ(core->m_batFrameTime, c.frameTime) << c.shot;
  }
}

TEST_F(MatchCoreTest, ASwingShowsEachFrameForFourTicksAndReturnsToTheStanceBeforeContactStates) {
  struct Case {
    int shot;
    int state;
    int ticksPerFrame;
    int stanceAfter;  // frame shown once the swing is over
  };
  for (const Case& c : {Case{6, LS_DELIVERY, 4, 49}, Case{6, LS_BALL_HIT, 4, -1}, Case{14, LS_NEW_BALL, 4, 49}}) {
    core->m_levelState = c.state;
    core->m_shotType = c.shot;
    core->m_lineIdx = 6;
    core->m_mainFrames = 0;
    GameManager::useSeededRandomSources(1);
    core->SetShotImageID();
    ASSERT_EQ(core->m_shotType, c.shot);
    core->m_batFrame = 0;
    // The swing is started by hand here: the frame counter goes to zero, PlayShot runs and
    // m_shotStarted is raised, after which StepBatsmanAnimation alone drives it until it clears
    // the flag.
    core->PlayShot();
    core->m_shotStarted = true;
    const int frames = core->m_mainFrames;
    const int start = MatchCore::AnimStartFrame(c.shot);
    std::vector<int> shown;
    // The eight extra ticks run past the end of the swing, so the last entry shows what the
    // batsman settles on. Three frames give 3 * 4 + 8 = 20 entries, with the frame changes
    // expected at shown[3] and shown[7].
    for (int t = 0; t < frames * c.ticksPerFrame + 8; ++t) {
      core->StepBatsmanAnimation();
      shown.push_back(core->CurrentBatsmanFrame());
    }
    // Frame k of the swing shows from tick 4k - 1 on (the first change comes on the 4th tick).
    for (int k = 1; k < frames; ++k) EXPECT_EQ(shown[c.ticksPerFrame * k - 1], start + k) << c.shot;
    EXPECT_FALSE(core->m_shotStarted);
    // With -1 the batsman must hold the final frame of the swing, as he does once the ball is hit;
    // in the other two states he drops back to stance frame 49.
    const int last = c.stanceAfter >= 0 ? c.stanceAfter : start + frames - 1;
    EXPECT_EQ(shown.back(), last) << c.shot << " in " << c.state;
  }
}

TEST_F(MatchCoreTest, EveryHitScoresAtLeastTwoAndOnlyTwoThreeFourOrSix) {
  // The ids run past both ends of the shot table and include those without an index, so HitRuns
  // must give a valid score for them too.
  for (int id = 0; id <= 25; ++id)
    for (int r = 0; r < 10; ++r) {
      const int runs = MatchCore::HitRuns(id, r);
      EXPECT_TRUE(runs == 2 || runs == 3 || runs == 4 || runs == 6) << id << " " << r;
    }
}

TEST_F(MatchCoreTest, AHitFliesFromTheBallToTheGroundInItsDirectionAndShotFifteenGoesFarthest) {
  struct Case {
    int shot;
    int runs;       // with the scripted draw r
    uint32_t r;
    int lengthM;    // distance in units of M = getScaledMix(800), after doubling
  };
  const Case cases[] = {{1, 2, 0, 4}, {10, 3, 0, 4}, {10, 4, 9, 4}, {6, 6, 9, 4}, {15, 2, 0, 8}};
  for (const Case& c : cases) {
    // The delivery is built before the script is installed, so that its own draws cannot use up
    // the two values meant for HitBall.
    newDelivery(*core);
    core->m_shotType = c.shot;
    // Puts the ball at the planned contact point. HitBall then replaces the path with the flight
    // and restarts the step at 0, which is why the position is copied first and later compared
    // with point 0.
    core->m_ballStep = core->m_hitStep;
    const Vec3 from = core->m_trajectory[core->m_ballStep];
    // The core is shared by all rows and showBallTrail only ever sets this flag, so a four in one
    // row would otherwise make the next row's two look as if it had a trail.
    core->trailShown = false;
    // Draws: the direction, then r.
    scriptRandom({0, c.r});
    core->HitBall(true);
    EXPECT_EQ(core->m_ballRuns, c.runs) << c.shot;
    EXPECT_EQ(core->trailShown, c.runs >= 4);
    EXPECT_EQ(core->m_trajectory[0], from);
    EXPECT_EQ(core->m_ballStep, 0);
    // m_trajCount is the index of the landing point, not one past it, so the path holds
    // m_trajCount + 1 points and the count must stay strictly below kMaxPathPoints.
    const Vec3 end = core->m_trajectory[core->m_trajCount];
    EXPECT_EQ(end.y, FX::Zero);
    const double dx = (end - core->m_batsmanWorld).x.toDouble();
    const double dz = (end - core->m_batsmanWorld).z.toDouble();
    // The distance is measured along the ground from the batsman, not from the contact point, with
    // one percent of slack: shot 15 must land 6400 away, give or take 64, and the others 3200,
    // give or take 32.
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 800.0 * c.lengthM, 800.0 * c.lengthM * 0.01) << c.shot;
    ASSERT_LT(core->m_trajCount, MatchCore::kMaxPathPoints);
  }
}

// ---- Through the match layer -------------------------------------------------------------------

namespace {

// What one ball did, copied out of the layer so that it can still be read after the director is
// reset. The two steps stay at -1 when no tap was made or contact was not reached.
struct BallResult {
  int hitStep = -1;      // m_hitStep after the tap
  int contactStep = -1;  // ball step on the tick the swing reached its contact frame
  int shot = 0;
  bool hit = false;
  bool wide = false;
  bool blocked = false;
  bool bowled = false;
  int runs = 0;
};

class MatchBattingTest : public MatchLayerTest {
 protected:
  /// Plays the innings' first ball; taps on delivery tick `tapTick` (-1: no tap), and calls
  /// `onMissed` on the tick the ball is missed.
  BallResult playFirstBall(uint64_t seed, int tapTick, const std::function<void()>& onMissed = {}) {
    BallResult r;
    if (!startMatch(seed)) return r;
    tickUntil([&] { return layer->m_levelState == LS_DELIVERY; });
    bool tapped = false;
    for (int t = 0; t < 400 && layer->m_levelState == LS_DELIVERY; ++t) {
      // The tap goes in before the tick, so the same frame already advances the swing. A tapTick
      // of -1 matches no t, which leaves the ball unplayed.
      if (t == tapTick) {
        tap();
        tapped = true;
        r.hitStep = layer->m_hitStep;
        r.shot = layer->m_shotType;
      }
      // The step is saved before the tick because a hit restarts m_ballStep at 0 for the flight.
      // The contact step is therefore worked out as before + 1, on the basis of one path step per
      // tick.
      const int before = layer->m_ballStep;
      tick();
      if (tapped && r.contactStep < 0 &&
          layer->m_batFramesPlayed == MatchCore::ContactFrameCount(r.shot))
        r.contactStep = before + 1;
      r.blocked |= layer->m_ballBlocked;
    }
    r.hit = layer->m_levelState == LS_BALL_HIT;
    r.runs = layer->m_ballRuns;
    // The callback runs while the ball is still in the missed state, before the ticks below decide
    // whether the batsman is bowled, so a change it makes to the layer can alter that result. The
    // wide flag is read afterwards and includes such a change.
    if (layer->m_levelState == LS_BALL_MISSED && onMissed) onMissed();
    r.wide = layer->m_isWide;
    tickUntil([&] { return layer->m_levelState != LS_BALL_MISSED; });
    r.bowled = layer->m_levelState == LS_WICKET;
    return r;
  }
};

}  // namespace

TEST_F(MatchBattingTest, ATapHitsWhenContactLandsWithinThreePointsOfTheBatAndMissesAtFour) {
  // Shots with one-frame (1), three-frame lead-in (18) and blocking (9) contact.
  for (uint64_t seed : {3, 7, 26}) {
    const BallResult probe = playFirstBall(seed, 0);
    engine::Director::shared().reset();
    ASSERT_GE(probe.contactStep, 0) << seed;
    for (int offset : {-4, -3, 0, 3, 4}) {
      // The probe taps at tick 0 to learn how long the swing takes to reach contact; tapping n
      // ticks later moves contact n steps later. If the probe made contact at step 5 with the hit
      // step at 30, offset -3 would tap at tick 22 and make contact at step 27.
      const int tapTick = probe.hitStep + offset - probe.contactStep;
      ASSERT_GE(tapTick, 0);
      const BallResult r = playFirstBall(seed, tapTick);
      engine::Director::shared().reset();
      // The seed must replay the same shot, because another lead-in length would make the probe's
      // timing useless.
      ASSERT_EQ(r.shot, probe.shot);
      EXPECT_EQ(r.contactStep, probe.hitStep + offset) << seed;
      EXPECT_EQ(r.hit, offset >= -3 && offset <= 3) << "seed " << seed << " offset " << offset;
      if (r.hit) {
        EXPECT_GE(r.runs, 2);
        EXPECT_FALSE(r.wide);
      }
    }
  }
}

TEST_F(MatchBattingTest, ABlockedBallCannotBeHitAgainNorBeAWideAndEndsAsOneBall) {
  for (uint64_t seed : {1, 17, 30}) {
    ASSERT_TRUE(startMatch(seed));
    // No tap is made up to here: these seeds pick a blocking shot that meets the ball by itself.
    // The missed state is a second way out, so a changed seed fails the assert at once instead of
    // using up the tick limit.
    tickUntil([&] { return layer->m_ballBlocked || layer->m_levelState == LS_BALL_MISSED; });
    ASSERT_TRUE(layer->m_ballBlocked) << seed;
    EXPECT_TRUE(MatchCore::IsBlockingShot(layer->m_shotType));
    // Tap every few ticks while the ball rolls back.
    int t = 0;
    while (layer->m_levelState == LS_DELIVERY && t < 600) {
      if (t % 3 == 0) tap();
      tick();
      ++t;
      EXPECT_NE(layer->m_levelState, LS_BALL_HIT);
      EXPECT_NE(layer->m_levelState, LS_BALL_MISSED);
      EXPECT_FALSE(layer->m_isWide);
    }
    EXPECT_EQ(layer->m_levelState, LS_NEW_BALL) << seed;
    EXPECT_EQ(layer->m_numBalls, 1);
    EXPECT_EQ(layer->m_curScore, 0);
    engine::Director::shared().reset();
  }
}

TEST_F(MatchBattingTest, AWideIsNeverHitNorBowledAndScoresOneWithoutCountingTheBall) {
  for (uint64_t seed : {23, 24}) {
    ASSERT_TRUE(startMatch(seed));
    tickUntil([&] { return layer->m_levelState == LS_BALL_MISSED; });
    // The test relies on these seeds bowling a wide, so it stops here if they no longer do.
    ASSERT_TRUE(layer->m_isWide) << seed;
    for (int t = 0; t < 200 && layer->m_levelState == LS_BALL_MISSED; ++t) {
      tap();
      tick();
      EXPECT_NE(layer->m_levelState, LS_BALL_HIT);
      EXPECT_NE(layer->m_levelState, LS_WICKET);
    }
    EXPECT_EQ(layer->m_levelState, LS_NEW_BALL);
    EXPECT_EQ(layer->m_numBalls, 0);
    EXPECT_EQ(layer->m_wideRuns, 1);
    engine::Director::shared().reset();
  }
}

TEST_F(MatchBattingTest, ABallThatWouldBowlTheBatsmanDoesNotWhenWideOrUnderPowerUpSix) {
  struct Case {
    const char* what;
    std::function<void(GameLayer_Cric&)> guard;
    bool bowled;
  };
  // The unguarded row is the control: it shows that the seed really bowls the batsman, so the
  // not-out results of the other two rows can be credited to their guards.
  const Case cases[] = {
      {"unguarded", [](GameLayer_Cric&) {}, true},
      {"wide", [](GameLayer_Cric& l) { l.m_isWide = true; }, false},
      {"power-up 6", [](GameLayer_Cric& l) { l.myPowerup.type = POWERUP_NOT_OUT; }, false},
  };
  for (uint64_t seed : {27, 34}) {
    for (const Case& c : cases) {
      const BallResult r = playFirstBall(seed, -1, [&] { c.guard(*layer); });
      EXPECT_EQ(r.bowled, c.bowled) << c.what << " seed " << seed;
      if (r.bowled) {
        EXPECT_EQ(layer->m_wicket, 1);
        EXPECT_FALSE(layer->m_stumps->isVisible());
        EXPECT_TRUE(layer->m_stumpsBroken->isVisible());
        EXPECT_EQ(layer->myPlayScoreData[0].total_balls, 1);
        EXPECT_EQ(layer->myPlayScoreData[1].total_balls, -1);  // the over update adds it back
      } else {
        EXPECT_EQ(layer->m_wicket, 0);
      }
      engine::Director::shared().reset();
    }
  }
}

TEST_F(MatchBattingTest, ATimedTapAlwaysScoresTwoOrMoreAndTheHitBallFliesToTheBoundary) {
  std::set<int> runsSeen;
  for (uint64_t seed = 40; seed < 46; ++seed) {
    const BallResult probe = playFirstBall(seed, 0);
    engine::Director::shared().reset();
    // This is the timing formula with offset 0, so contact lands exactly on the hit step.
    const BallResult r = playFirstBall(seed, probe.hitStep - probe.contactStep);
    ASSERT_TRUE(r.hit) << seed;
    EXPECT_GE(r.runs, 2);
    runsSeen.insert(r.runs);
    // The hit ball is scored when its state timer ends.
    tickUntil([&] { return layer->m_levelState != LS_BALL_HIT; });
    EXPECT_EQ(layer->m_curScore, r.runs);
    EXPECT_EQ(layer->m_numBalls, 1);
    engine::Director::shared().reset();
  }
  // Six seeds must give at least two different scores, which a hit that scored the same every time
  // would fail.
  EXPECT_GE(runsSeen.size(), 2u);
}
