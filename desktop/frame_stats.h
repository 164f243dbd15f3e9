// Frame-time statistics of a run (--frame-stats): the time of every frame is kept and,
// at the end, summed up as the median, the 99th percentile, the worst frame and the
// number of frames over 25 ms. Smoothness is judged by the slow frames, not the average.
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

  struct Summary {
    std::size_t frames = 0;
    double medianMs = 0;
    double p99Ms = 0;   // nearest rank: 99 % of the frames took at most this long
    double worstMs = 0;
    std::size_t slowFrames = 0;  // frames over kSlowFrameMs
  };

  /// Records one frame of `milliseconds` (negative values count as 0).
  void add(double milliseconds);
  /// Frames recorded so far.
  std::size_t size() const { return m_times.size(); }
  /// The summary of every frame recorded (all zero when none was).
  Summary summary() const;
  /// One line for the end of a run, e.g. "frame stats (window): 600 frames, median 16.7 ms,
  /// 99th percentile 18.1 ms, worst 33.0 ms, 1 over 25 ms".
  std::string report(const std::string& what) const;

 private:
  std::vector<double> m_times;
};

}  // namespace desktop
