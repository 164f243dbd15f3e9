/*
 * Advances a due time by whole intervals, and measures the real time between frames apart from it.
 */
#include "engine/frame_pacer.h"

namespace engine {

namespace {
FramePacer::Clock::duration toClock(std::chrono::duration<double> d) {
  return std::chrono::duration_cast<FramePacer::Clock::duration>(d);
}
}  // namespace

// The 1/60 stays in force when setInterval refuses the argument.
FramePacer::FramePacer(double intervalSeconds) : m_interval(1.0 / 60) { setInterval(intervalSeconds); }

void FramePacer::setInterval(double seconds) {
  if (seconds > 0) m_interval = std::chrono::duration<double>(seconds);
}

void FramePacer::restart(Clock::time_point now) {
  m_last = now;
  m_due = now + toClock(m_interval);
}

double FramePacer::take(Clock::time_point now) {
  const double elapsed = std::chrono::duration<double>(now - m_last).count();
  m_last = now;
  const Clock::duration step = toClock(m_interval);
  m_due += step;
  // With a step of 16 and a due time of 100, a frame at 103 moves it to 116; one at 120 finds 116
  // passed and gets 136.
  if (m_due <= now) m_due = now + step;
  return elapsed;
}

}  // namespace engine
