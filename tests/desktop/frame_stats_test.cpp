// The frame-time summary printed by --frame-stats.
#include "desktop/frame_stats.h"

#include <gtest/gtest.h>

#include <vector>

#include "desktop/runner_options.h"

namespace {

using desktop::FrameStats;

TEST(FrameStats, SummarisesMedianNinetyNinthPercentileWorstAndSlowFrames) {
  struct Case {
    const char* what;
    std::vector<double> times;
    double median, p99, worst;
    std::size_t slow;
  };
  std::vector<double> hundred(99, 16.0);
  hundred.push_back(70.0);  // one gap in a hundred frames: above the 99th percentile
  std::vector<double> twoHundred(197, 16.0);
  for (double gap : {30.0, 26.0, 70.0}) twoHundred.push_back(gap);  // the 99th percentile: the third worst
  const Case cases[] = {
      {"none", {}, 0, 0, 0, 0},
      {"one", {12.5}, 12.5, 12.5, 12.5, 0},
      {"even count", {10, 20, 30, 40}, 25, 40, 40, 2},
      {"exactly 25 ms is not slow", {25, 25.01}, 25.005, 25.01, 25.01, 1},
      {"negative counts as 0", {-3, 5, 7}, 5, 7, 7, 0},
      {"one gap in a hundred", hundred, 16, 16, 70, 1},
      {"three gaps in two hundred", twoHundred, 16, 26, 70, 3},
  };
  for (const Case& c : cases) {
    FrameStats stats;
    for (double t : c.times) stats.add(t);
    const FrameStats::Summary s = stats.summary();
    EXPECT_EQ(s.frames, c.times.size()) << c.what;
    EXPECT_DOUBLE_EQ(s.medianMs, c.median) << c.what;
    EXPECT_DOUBLE_EQ(s.p99Ms, c.p99) << c.what;
    EXPECT_DOUBLE_EQ(s.worstMs, c.worst) << c.what;
    EXPECT_EQ(s.slowFrames, c.slow) << c.what;
  }
}

TEST(FrameStats, ReportNamesTheRunAndEveryFigure) {
  FrameStats stats;
  for (double t : {16.0, 17.0, 40.0}) stats.add(t);
  EXPECT_EQ(stats.report("window"),
            "frame stats (window): 3 frames, median 17.00 ms, 99th percentile 40.00 ms, "
            "worst 40.00 ms, 1 over 25 ms");
}

TEST(FrameStats, SaysWhereTheSlowFramesTimeWent) {
  using Phases = FrameStats::Phases;
  FrameStats stats;
  // Smooth frames say nothing about the slow ones; of two slow frames, one waited long
  // between frames and one took long to show its picture.
  for (int i = 0; i < 50; ++i) stats.add(16.0, Phases{10, 1, 2, 3, 0});
  stats.add(40.0, Phases{30, 1, 2, 7, 0});
  stats.add(70.0, Phases{2, 1, 3, 60, 4});
  stats.add(30.0);  // slow, but with nothing recorded of its phases
  const FrameStats::Summary s = stats.summary();
  EXPECT_EQ(s.slowFrames, 3u);
  EXPECT_EQ(s.slowFramesWithPhases, 2u);
  EXPECT_DOUBLE_EQ(s.slowMeanMs.between, 16);
  EXPECT_DOUBLE_EQ(s.slowMeanMs.update, 1);
  EXPECT_DOUBLE_EQ(s.slowMeanMs.draw, 2.5);
  EXPECT_DOUBLE_EQ(s.slowMeanMs.present, 33.5);
  EXPECT_DOUBLE_EQ(s.slowMeanMs.end, 2);
  ASSERT_TRUE(s.worstHasPhases);
  EXPECT_DOUBLE_EQ(s.worstPhasesMs.present, 60);
  EXPECT_EQ(stats.report("window"),
            "frame stats (window): 53 frames, median 16.00 ms, 99th percentile 70.00 ms, worst 70.00 ms, "
            "3 over 25 ms\n"
            "  slow frames (2), mean ms: between frames 16.00, logic 1.00, drawing 2.50, showing 33.50, "
            "end of frame 2.00\n"
            "  worst frame, ms: between frames 2.00, logic 1.00, drawing 3.00, showing 60.00, end of frame 4.00");

  // A worst frame recorded without phases is not described by another frame's.
  FrameStats mixed;
  mixed.add(20.0, Phases{1, 1, 1, 1, 1});
  mixed.add(90.0);
  EXPECT_FALSE(mixed.summary().worstHasPhases);
  EXPECT_EQ(mixed.report("x").find("worst frame,"), std::string::npos);
}

TEST(FrameStats, TheRunnerAsksForThemWithAnOption) {
  EXPECT_FALSE(desktop::parseRunnerOptions({}).options.frameStats);
  auto r = desktop::parseRunnerOptions({"--headless", "--frame-stats"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.frameStats);
}

}  // namespace
