#include "engine/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::FramePacer;
using Clock = FramePacer::Clock;

constexpr double kInterval = 1.0 / 60;

Clock::time_point at(double seconds) {
  return Clock::time_point() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

double seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

// A loop that wakes `lateBy` after each due time and takes the frame then, as the windowed
// loop does after its sleep; returns the times of the frames taken.
std::vector<double> run(FramePacer& pacer, int frames, const std::vector<double>& lateBy) {
  std::vector<double> taken;
  for (int i = 0; i < frames; ++i) {
    const double late = lateBy.empty() ? 0 : lateBy[static_cast<std::size_t>(i) % lateBy.size()];
    const Clock::time_point now = pacer.due() + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(late));
    EXPECT_TRUE(pacer.isDue(now));
    pacer.take(now);
    taken.push_back(seconds(now));
  }
  return taken;
}

TEST(FramePacer, OversleepingDoesNotSlowTheFrameRate) {
  // Each wake-up late by up to a millisecond and a half: the frames stay on the grid, so 600
  // frames take ten seconds (a wait measured from the last frame made them 10.4 s and more).
  struct Case {
    const char* name;
    std::vector<double> lateBy;
  } cases[] = {
      {"on time", {}},
      {"late 0.6 ms every frame", {0.0006}},
      {"late 1.5 ms every frame", {0.0015}},
      {"late by turns", {0.0001, 0.0012, 0.0004, 0.0015}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer(kInterval);
    pacer.restart(at(100));
    const std::vector<double> taken = run(pacer, 600, c.lateBy);
    const double last = 100 + 600 * kInterval;
    EXPECT_NEAR(seconds(pacer.due()), last + kInterval, 1e-6);
    EXPECT_LE(taken.back() - 100, 600 * kInterval + 0.0016);
  }
}

TEST(FramePacer, FrameTimesAreMeasuredFromTheFrameBefore) {
  FramePacer pacer(kInterval);
  pacer.restart(at(5));
  EXPECT_FALSE(pacer.isDue(at(5.01)));
  EXPECT_NEAR(pacer.take(at(5.0170)), 0.0170, 1e-9);
  // Due on the grid (5 + 2/60), not one interval after the late frame.
  EXPECT_NEAR(seconds(pacer.due()), 5 + 2 * kInterval, 1e-6);
  EXPECT_NEAR(pacer.take(at(5.0334)), 0.0164, 1e-9);
}

TEST(FramePacer, AStallStartsANewGridInsteadOfABurst) {
  struct Case {
    const char* name;
    double frameAt;  // when the frame due at 1/60 is taken
    double nextDue;
  } cases[] = {
      // Less than an interval late: the next frame keeps its place on the grid.
      {"late by half a frame", kInterval * 1.5, kInterval * 2},
      // More than an interval late: the next frame is one interval away, not at once.
      {"late by two frames", kInterval * 3, kInterval * 4},
      {"a quarter of a second", 0.25 + kInterval, 0.25 + 2 * kInterval},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer(kInterval);
    pacer.restart(at(0));
    EXPECT_NEAR(pacer.take(at(c.frameAt)), c.frameAt, 1e-9);
    EXPECT_NEAR(seconds(pacer.due()), c.nextDue, 1e-6);
    EXPECT_FALSE(pacer.isDue(at(c.frameAt + 0.001)));
  }
}

TEST(FramePacer, RestartAndIntervalChanges) {
  FramePacer pacer(kInterval);
  pacer.restart(at(1));
  pacer.take(at(1 + kInterval));
  // Back from a pause at 9 s: the next frame is one interval on, its time measured from 9 s.
  pacer.restart(at(9));
  EXPECT_NEAR(seconds(pacer.due()), 9 + kInterval, 1e-6);
  EXPECT_NEAR(pacer.take(at(9 + kInterval)), kInterval, 1e-9);
  // Thirty frames a second from here; a zero or negative interval is ignored.
  pacer.setInterval(1.0 / 30);
  pacer.setInterval(0);
  pacer.setInterval(-1);
  EXPECT_DOUBLE_EQ(pacer.getInterval(), 1.0 / 30);
  pacer.take(pacer.due());
  EXPECT_NEAR(seconds(pacer.due()), 9 + 2 * kInterval + 1.0 / 30, 1e-6);
}

}  // namespace
