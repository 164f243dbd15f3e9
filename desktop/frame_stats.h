// Frame-time statistics of a run (--frame-stats): the time of every frame is kept and,
// at the end, summed up as the median, the 99th percentile, the worst frame and the
// number of frames over 25 ms. Smoothness is judged by the slow frames, not the average;
// where the slow frames' time went (waiting, logic, drawing, showing the picture) says
// what to look at when there are many.
//
// Owns: the frame times. Depends on: nothing but the standard library.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace desktop {

/// Frame times in milliseconds and their summary.
class FrameStats {
 public:
  /// A frame slower than this counts as a visible hitch (more than one and a half
  /// frames at 60 frames a second).
  static constexpr double kSlowFrameMs = 25.0;

  /// Where one frame's time went, in milliseconds: from the end of the frame before to this
  /// one's start (the loop's wait and input polling, the frame before's clean-up), the
  /// logic (input, actions, schedules, a scene change), drawing the scene, showing the
  /// picture, and the end-of-frame work measured (store commit, host answers, pictures).
  struct Phases {
    double between = 0, update = 0, draw = 0, present = 0, end = 0;
  };

  struct Summary {
    std::size_t frames = 0;
    double medianMs = 0;
    double p99Ms = 0;   // nearest rank: 99 % of the frames took at most this long
    double worstMs = 0;
    std::size_t slowFrames = 0;  // frames over kSlowFrameMs
    /// The slow frames with phases recorded, and the mean of each of their phases.
    std::size_t slowFramesWithPhases = 0;
    Phases slowMeanMs;
    /// The worst frame's phases, when they were recorded.
    bool worstHasPhases = false;
    Phases worstPhasesMs;
  };

  /// Records one frame of `milliseconds` (negative values count as 0).
  void add(double milliseconds);
  /// The same, with where the frame's time went.
  void add(double milliseconds, const Phases& phases);
  /// Frames recorded so far.
  std::size_t size() const { return m_times.size(); }
  /// The summary of every frame recorded (all zero when none was).
  Summary summary() const;
  /// One line for the end of a run, e.g. "frame stats (window): 600 frames, median 16.7 ms,
  /// 99th percentile 18.1 ms, worst 33.0 ms, 1 over 25 ms", and when slow frames had their
  /// phases recorded, a line with the phases' means over them and one with the worst frame's.
  std::string report(const std::string& what) const;

 private:
  std::vector<double> m_times;
  // Kept for the slow frames only.
  std::vector<Phases> m_slowPhases;
  double m_worstWithPhases = -1;
  Phases m_worstPhases;
};

}  // namespace desktop
