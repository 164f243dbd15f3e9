// Bowling and ball flight: the delivery paths, line and length, swing, bounces and the
// projection, on the engine-free half of the match layer.
#include <gtest/gtest.h>

#include <set>

#include "match_fixture.h"

using matchtest::MatchCoreTest;

namespace {

// The path from point 0 to the last valid point, inclusive.
int lastIndex(const MatchCore& c) { return c.m_trajCount; }

}  // namespace

TEST_F(MatchCoreTest, ProjectionPutsTheBowlersEndLowAndTheCreaseHighOnTheCentreLine) {
  // Ground points on the centre line: the release x and the batsman's crease.
  struct Case {
    int x;
    int engineY;
  };
  for (const Case& c : {Case{-436, 365}, Case{729, 555}}) {
    const Point2D p = core->Find2DProjectionPoint(0, Vec3{ITOFX(c.x), 0, 0});
    EXPECT_NEAR(p.x, 320, 1) << c.x;
    EXPECT_EQ(960 - p.y, c.engineY) << c.x;
  }
  // The crease of a 500-pixel pitch sprite at height x 0.4 is that very point.
  EXPECT_EQ(core->m_creaseX, ITOFX(729));
}

TEST_F(MatchCoreTest, ProjectionOfAPointOnTheFocalPlaneDoesNotDivideByZero) {
  // A cleared matrix maps every point to the camera origin; with focal 0 the denominator is
  // 0 and the guard uses 1, so the point lands on the screen centre.
  core->m_focal = 0;
  core->m_camera.matrix.Identity();
  const Point2D q = core->Find2DProjectionPoint(0, Vec3{ITOFX(5), ITOFX(5), ITOFX(5)});
  EXPECT_EQ(q, (Point2D{320, 480}));
}

TEST_F(MatchCoreTest, EveryDeliveryStaysWithinTheArrayEndsOnTheGroundAndCrossesTheCrease) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    GameManager::useSeededRandomSources(seed);
    for (int kind = 0; kind < 4; ++kind) {
      core->m_bowlerType = kind;
      core->chooseNextBowler(false);
      for (int ball = 0; ball < 6; ++ball) {
        newDelivery(*core);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " kind " << kind << " ball " << ball);
        ASSERT_LT(core->m_trajCount, MatchCore::kMaxPathPoints);
        EXPECT_LE(core->m_trajectory[lastIndex(*core)].y, FX::Zero);
        for (int i = 0; i < lastIndex(*core); ++i) EXPECT_GE(core->m_trajectory[i].y, FX::Zero) << i;
        // The ball always reaches the bat: the shot choice found the crease crossing.
        EXPECT_GT(core->m_hitStep, 0);
        EXPECT_LE(core->m_trajectory[core->m_hitStep - 1].x, core->m_creaseX);
        EXPECT_GT(core->m_trajectory[core->m_hitStep + 1].x, core->m_creaseX);
        // Release point and flight time by kind.
        EXPECT_EQ(core->m_trajectory[0].x, ITOFX(-436));
        EXPECT_EQ(core->m_trajectory[0].y, ITOFX(31));
      }
    }
  }
}

TEST_F(MatchCoreTest, FlightPointsBeforeThePitchFollowTheHeightLoopNotTheFlightTime) {
  struct Case {
    int kind;
    int flightTime;
    int pointsMin, pointsMax;
  };
  for (const Case& c : {Case{0, 34, 28, 32}, Case{2, 26, 18, 22}}) {
    GameManager::useSeededRandomSources(3);
    core->m_bowlerType = c.kind;
    core->chooseNextBowler(false);
    core->SetBowlingTrajectory(0, 0);
    const Vec3 release = core->m_trajectory[0];
    core->ConstructTrajectory(release, core->m_bouncePoint, ITOFX(c.flightTime));
    EXPECT_GE(core->m_trajCount, c.pointsMin) << c.kind;
    EXPECT_LE(core->m_trajCount, c.pointsMax) << c.kind;
    EXPECT_LT(core->m_trajCount, c.flightTime);
    EXPECT_EQ(core->m_trajectory[core->m_trajCount], core->m_bouncePoint);
  }
}

TEST_F(MatchCoreTest, ASpinnerNeverDriftsSidewaysAndAFastBowlerCan) {
  bool fastDrifted = false;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    GameManager::useSeededRandomSources(seed);
    for (int kind : {0, 1, 2, 3}) {
      core->m_bowlerType = kind;
      core->chooseNextBowler(false);
      newDelivery(*core);
      if (kind <= 1) {
        EXPECT_EQ(core->m_swing, FX::Zero) << seed << " " << kind;
      } else if (core->m_swingOn) {
        EXPECT_GT(core->m_swing, FX::Zero);
        fastDrifted = true;
      }
    }
  }
  EXPECT_TRUE(fastDrifted);
}

TEST_F(MatchCoreTest, SpinnerFlightIsAStraightLineAcrossThePitch) {
  GameManager::useSeededRandomSources(11);
  core->m_bowlerType = 1;
  core->chooseNextBowler(false);
  core->m_levelState = LS_NEW_BALL;
  core->SetBowlingTrajectory(0, 0);
  // Rebuild the flight alone and check z grows by the same step every point.
  const Vec3 from = core->m_trajectory[0];
  core->ConstructTrajectory(from, core->m_bouncePoint, ITOFX(34));
  for (int j = 1; j < core->m_trajCount; ++j)
    EXPECT_EQ(core->m_trajectory[j].z, from.z + Mul(core->m_ballVel.z, ITOFX(j))) << j;
}

TEST_F(MatchCoreTest, PowerUpFiveAlwaysGivesLengthThreeAndLineFour) {
  core->myPowerup.type = POWERUP_EASY_OVER;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    GameManager::useSeededRandomSources(seed);
    for (int kind = 0; kind < 4; ++kind) {
      core->m_bowlerType = kind;
      core->chooseNextBowler(false);
      core->SetBowlingTrajectory(0, 0);
      EXPECT_EQ(core->m_lengthIdx, 3);
      EXPECT_EQ(core->m_lineIdx, 4);
    }
  }
}

TEST_F(MatchCoreTest, LineRangeAndOffsetFollowTheRoundTheWicketDraw) {
  // Scripted draws: for round the wicket the first value picks the range (remainder 3 = 1:
  // five lines shifted by getScaledX(20)), then length and line; over the wicket there is no
  // range draw, so the first value is already the length.
  struct Case {
    int kind;
    std::vector<uint32_t> draws;
    int length, line;
    int offset;  // design pixels of the shift
  };
  const Case cases[] = {
      {3, {1, 6, 13}, 2, 3, 20},   // 13 % 5
      {3, {4, 6, 13}, 2, 3, 20},   // 4 % 3 == 1 too
      {3, {2, 7, 13}, 3, 5, 0},    // 13 % 8
      {1, {0, 5, 12}, 1, 4, 0},
      {2, {1, 6, 13}, 1, 6, 0},    // over the wicket: 1 & 3, 6 % 8
  };
  for (const Case& c : cases) {
    core->m_bowlerType = c.kind;
    core->m_isRoundtheWicket = c.kind == 1 || c.kind == 3;
    core->m_spinBowling = c.kind <= 1;
    scriptRandom(c.draws);
    core->SetBowlingTrajectory(0, 0);
    EXPECT_EQ(core->m_lengthIdx, c.length) << c.kind;
    EXPECT_EQ(core->m_lineIdx, c.line) << c.kind;
    EXPECT_EQ(core->m_bouncePoint.x, core->m_creaseX - ITOFX(5) - ITOFX(c.length * 80));
    EXPECT_EQ(core->m_bouncePoint.z, ITOFX(c.offset) - ITOFX(c.line * 5));
  }
}

TEST_F(MatchCoreTest, RoundTheWicketUsesTheFiveLineRangeAboutOneTimeInThree) {
  GameManager::useSeededRandomSources(99);
  core->m_bowlerType = 3;
  core->chooseNextBowler(false);
  int shifted = 0;
  const int balls = 3000;
  std::set<int> overLines;
  for (int b = 0; b < balls; ++b) {
    core->SetBowlingTrajectory(0, 0);
    // The five-line range is shifted across: its pitch z is getScaledX(20) - 5 * line.
    if (core->m_bouncePoint.z == ITOFX(20) - ITOFX(core->m_lineIdx * 5)) {
      ++shifted;
      EXPECT_LT(core->m_lineIdx, 5);
    }
  }
  EXPECT_NEAR(shifted / double(balls), 1.0 / 3, 0.04);
  core->m_bowlerType = 2;
  core->chooseNextBowler(false);
  for (int b = 0; b < 400; ++b) {
    core->SetBowlingTrajectory(0, 0);
    overLines.insert(core->m_lineIdx);
    EXPECT_EQ(core->m_bouncePoint.z, -ITOFX(core->m_lineIdx * 5));
  }
  EXPECT_EQ(overLines.size(), 8u);
}

TEST_F(MatchCoreTest, ReleasePointSideAndSpinnerOffsetByKind) {
  struct Case {
    int kind;
    FX z;
  };
  // Fast: getScaledX(30); spinner: getScaledX(24) x 5 / 3 = 40; round the wicket on +z.
  for (const Case& c : {Case{0, -ITOFX(40)}, Case{1, ITOFX(40)}, Case{2, -ITOFX(30)}, Case{3, ITOFX(30)}}) {
    core->m_bowlerType = c.kind;
    core->chooseNextBowler(false);
    core->SetBowlingTrajectory(0, 0);
    EXPECT_EQ(core->m_trajectory[0].z, c.z) << c.kind;
  }
}

TEST_F(MatchCoreTest, BowlerKindsAlternateByOverAndIndicesCycle) {
  GameManager::useSeededRandomSources(5);
  core->m_bowlerType = 2;
  core->m_bolwer_index_fast = 0;
  core->m_bolwer_index_slow = 0;
  std::vector<int> slowSeen;
  for (int over = 0; over < 12; ++over) {
    const bool wasFast = core->m_bowlerType >= 2;
    const int fastIdx = core->m_bolwer_index_fast;
    const int slowIdx = core->m_bolwer_index_slow;
    core->chooseNextBowler(true);
    EXPECT_EQ(core->m_bowlerType >= 2, !wasFast);
    EXPECT_EQ(core->m_spinBowling, core->m_bowlerType <= 1);
    EXPECT_EQ(core->m_isRoundtheWicket, core->m_bowlerType % 2 == 1);
    if (core->m_spinBowling) {
      EXPECT_EQ(core->m_bolwer_index_slow, (slowIdx + 1) % 3);
      const int frames[3] = {13, 17, 15};
      EXPECT_EQ(core->m_spinFrameCount, frames[core->m_bolwer_index_slow]);
      EXPECT_EQ(core->currentBowlerWaitCount(), 8 + 2 * core->m_bolwer_index_slow);
    } else {
      EXPECT_EQ(core->m_bolwer_index_fast, 1 - fastIdx);
      EXPECT_EQ(core->m_fastFrameCount, 9);
      EXPECT_EQ(core->currentBowlerWaitCount(), core->m_bolwer_index_fast == 0 ? 3 : 6);
    }
  }
  // A restored index out of range starts the spinner cycle again.
  core->m_bowlerType = 0;
  core->m_bolwer_index_slow = 7;
  core->chooseNextBowler(false);
  EXPECT_EQ(core->m_bolwer_index_slow, 0);
  EXPECT_EQ(core->m_spinFrameCount, 13);
}

TEST_F(MatchCoreTest, ABounceFromTwoEqualHeightsStartsFlatAndEndsAfterOnePoint) {
  core->m_trajCount = 5;
  core->m_trajectory[4] = {ITOFX(100), FX(-10), ITOFX(2)};
  core->m_trajectory[5] = {ITOFX(110), FX(-10), ITOFX(3)};
  core->ConstructReboundTrajectory();
  EXPECT_EQ(core->m_trajCount, 1);
  EXPECT_EQ(core->m_trajectory[0], (Vec3{ITOFX(110), FX(-10), ITOFX(3)}));
  EXPECT_EQ(core->m_trajectory[1], (Vec3{ITOFX(120), FX(-10) - core->m_gravity, ITOFX(4)}));
  EXPECT_EQ(core->m_ballStep, 0);
}

TEST_F(MatchCoreTest, ReboundKeepsTheHorizontalStepAndDampsTheRise) {
  core->m_trajCount = 2;
  core->m_trajectory[1] = {ITOFX(0), ITOFX(4), 0};
  core->m_trajectory[2] = {ITOFX(10), ITOFX(-2), ITOFX(1)};
  core->ConstructReboundTrajectory();
  // vy starts at 6.0 x 5192 / 8192 and drops by gravity before each point.
  FX vy = Mul(ITOFX(6), 5192);
  Vec3 p = {ITOFX(10), ITOFX(-2), ITOFX(1)};
  for (int k = 1; k <= core->m_trajCount; ++k) {
    vy -= core->m_gravity;
    p = p + Vec3{ITOFX(10), vy, ITOFX(1)};
    EXPECT_EQ(core->m_trajectory[k], p) << k;
  }
  EXPECT_LE(core->m_trajectory[core->m_trajCount].y, FX::Zero);
  EXPECT_LT(vy, FX::Zero);
}

TEST_F(MatchCoreTest, PathEndsCountAcrossBallsAndTheEighthArrivalEndsAHitBall) {
  GameManager::useSeededRandomSources(8);
  core->m_bowlerType = 2;
  core->chooseNextBowler(false);
  newDelivery(*core);
  core->m_levelState = LS_BALL_HIT;
  core->m_pathEnds = 5;  // left over from earlier balls
  int arrivals = 0;
  for (int tick = 0; tick < 2000 && core->m_levelState == LS_BALL_HIT; ++tick) {
    const int before = core->m_pathEnds;
    core->AdvanceBall();
    if (core->m_pathEnds != before) ++arrivals;
    ASSERT_LT(core->m_ballStep, MatchCore::kMaxPathPoints);
    ASSERT_LT(core->m_trajCount, MatchCore::kMaxPathPoints);
  }
  EXPECT_EQ(arrivals, 3);  // 6, 7, then the eighth returns the counter to 0
  EXPECT_EQ(core->m_pathEnds, 0);
  EXPECT_EQ(core->overUpdates, 1);
  ASSERT_FALSE(core->states.empty());
  EXPECT_EQ(core->states.back(), LS_NEW_BALL);
}

TEST_F(MatchCoreTest, ABallThatRunsOutEightTimesInTheDeliveryCountsAsPassedAndStaysInThePath) {
  GameManager::useSeededRandomSources(8);
  core->m_bowlerType = 2;
  core->chooseNextBowler(false);
  newDelivery(*core);
  core->m_levelState = LS_DELIVERY;
  core->m_hitStep = 1000;  // a bat the ball never reaches
  for (int tick = 0; tick < 3000; ++tick) {
    core->AdvanceBall();
    ASSERT_LT(core->m_ballStep, MatchCore::kMaxPathPoints);
    if (core->HasBallPassed()) break;
  }
  EXPECT_TRUE(core->HasBallPassed());
  EXPECT_EQ(core->m_levelState, LS_DELIVERY);
  EXPECT_EQ(core->overUpdates, 0);
}

TEST_F(MatchCoreTest, ABlockedBallPopsBackTowardsTheBowlerAndEndsAfterEightArrivals) {
  GameManager::useSeededRandomSources(4);
  core->m_bowlerType = 2;
  core->chooseNextBowler(false);
  newDelivery(*core);
  core->m_levelState = LS_DELIVERY;
  core->m_ballStep = core->m_hitStep + 1;
  const Vec3 at = core->m_trajectory[core->m_ballStep];
  core->ConstructBlockedTrajectory();
  EXPECT_TRUE(core->m_ballBlocked);
  EXPECT_EQ(core->m_trajectory[0], at);
  EXPECT_EQ(core->m_trajectory[1].x, at.x - FX(16000));
  EXPECT_EQ(core->m_trajectory[1].y, at.y + FX(30353) - core->m_gravity);
  EXPECT_EQ(core->m_trajectory[1].z, at.z);
  EXPECT_FALSE(core->HasBallPassed());
  for (int tick = 0; tick < 3000 && core->states.empty(); ++tick) core->AdvanceBall();
  EXPECT_EQ(core->overUpdates, 1);
  EXPECT_EQ(core->states, std::vector<int>{LS_NEW_BALL});
}

TEST_F(MatchCoreTest, AFlightThatStartsUnderTheGroundStillHasAPointToMoveTo) {
  core->ConstructTrajectory(Vec3{0, FX(-100), 0}, Vec3{ITOFX(100), 0, 0}, ITOFX(30));
  EXPECT_GE(core->m_trajCount, 1);
  EXPECT_EQ(core->m_trajectory[core->m_trajCount], (Vec3{ITOFX(100), 0, 0}));
}
