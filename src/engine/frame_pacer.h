// The windowed loop's frame clock: when the next frame is due and how long the last one took.
//
// Frames are due on a fixed grid of the frame interval, so a wait that oversleeps is taken
// off the next wait instead of adding up: waits measured from the last frame and rounded
// down to whole milliseconds, as the loop had them, gave 57.8 frames a second for 60.
//
// Owns: nothing but its numbers. Depends on: the standard library's steady clock. Time is
// always passed in, so the rules are tested without waiting.
#pragma once

#include <chrono>

namespace engine {

/// The due time of the next frame on a grid of `interval` seconds.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(double intervalSeconds = 1.0 / 60);

  /// Seconds between frames (ignored unless positive). The grid keeps its last due time;
  /// frames after it follow the new interval.
  void setInterval(double seconds);
  double getInterval() const { return m_interval.count(); }

  /// Starts again from `now`, with no catch-up on the time before it: the next frame is due
  /// one interval later and its time is measured from `now`.
  void restart(Clock::time_point now);

  /// When the next frame is due.
  Clock::time_point due() const { return m_due; }
  bool isDue(Clock::time_point now) const { return now >= m_due; }

  /// Takes a frame at `now`: returns the seconds since the previous frame (or the restart)
  /// and moves the due time one interval on. A loop that has fallen more than an interval
  /// behind (a slow frame, a stall) starts a new grid one interval after `now`, so the time
  /// lost is not made up by a burst of frames.
  double take(Clock::time_point now);

 private:
  std::chrono::duration<double> m_interval;
  Clock::time_point m_due{};
  Clock::time_point m_last{};
};

}  // namespace engine
