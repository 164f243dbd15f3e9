// Replays: a fixed seed and a fixed list of tap ticks, played through the real match layer with
// the director stepped frame by frame, give the same balls every time.
#include <gtest/gtest.h>

#include <vector>

#include "layer_fixture.h"

using matchtest::MatchLayerTest;

namespace {

struct BallRecord {
  uint64_t hash;   // fixed-point state when the next ball has been built
  int shot;        // shot id of the ball just played
  int runs;        // its runs
  int score;
  friend bool operator==(const BallRecord&, const BallRecord&) = default;
};

std::ostream& operator<<(std::ostream& os, const BallRecord& r) {
  return os << "{" << r.hash << ", shot " << r.shot << ", runs " << r.runs << ", score " << r.score << "}";
}

class MatchReplayTest : public MatchLayerTest {
 protected:
  std::vector<BallRecord> play(uint64_t seed, const std::vector<int>& tapTicks, int ticks) {
    std::vector<BallRecord> balls;
    if (!startMatch(seed)) return balls;
    std::size_t nextTap = 0;
    int shot = 0, runs = 0, prevState = layer->m_levelState;
    for (int t = 0; t < ticks; ++t) {
      if (nextTap < tapTicks.size() && tapTicks[nextTap] == t) {
        tap();
        ++nextTap;
      }
      closeOverSummary();
      tick();
      if (layer->m_levelState == LS_DELIVERY) shot = layer->m_shotType;
      if (layer->m_levelState == LS_BALL_HIT) runs = layer->m_ballRuns;
      if (layer->m_levelState == LS_NEW_BALL && prevState != LS_NEW_BALL) {
        balls.push_back({layer->StateHash(), shot, runs, layer->m_curScore});
        runs = 0;
      }
      prevState = layer->m_levelState;
    }
    engine::Director::shared().reset();
    return balls;
  }
};

std::vector<int> tapList() {
  std::vector<int> taps;
  for (int k = 0; k < 40; ++k) taps.push_back(40 + 37 * k + (k % 5));
  return taps;
}

}  // namespace

TEST_F(MatchReplayTest, TheSameSeedAndTapsPlayTheSameBallsEveryRun) {
  const std::vector<BallRecord> first = play(2024, tapList(), 1600);
  const std::vector<BallRecord> second = play(2024, tapList(), 1600);
  // Enough balls to compare (the timing window narrows after scoring, so these taps lose
  // all five wickets within about ten balls).
  ASSERT_GE(first.size(), 10u);
  EXPECT_EQ(first, second);
  int hits = 0;
  for (const BallRecord& b : first) hits += b.runs > 0;
  EXPECT_GT(hits, 0);  // the list times some taps well enough to score
  // Another seed plays a different innings.
  EXPECT_NE(play(2025, tapList(), 1600), first);
}

TEST_F(MatchReplayTest, TheOpeningBallsOfAKnownSeedKeepTheirPaths) {
  // The first two balls of seed 2024 with the tap list (a dot ball, then a four): pinned so
  // that any change to the flight, the projection, the shot choice or the hit shows up here.
  const std::vector<BallRecord> balls = play(2024, tapList(), 400);
  ASSERT_GE(balls.size(), 2u);
  EXPECT_EQ(balls[0], (BallRecord{13181704111267217550ull, 6, 0, 0}));
  // The four shows its animation, so the next ball waits ten more ticks (the batsman moves on).
  EXPECT_EQ(balls[1], (BallRecord{811413677782481978ull, 14, 4, 4}));
}
