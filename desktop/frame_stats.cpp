/*
 * Collects frame times and sums them up on demand. Both add overloads store the time; the one with
 * phases also keeps the phases of slow frames and of the worst frame that came with them. summary
 * works on a sorted copy, so more frames can be added after it, and report formats its result.
 */
#include "desktop/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace desktop {

namespace {
std::string phasesText(const FrameStats::Phases& p) {
  char text[192];
  std::snprintf(text, sizeof text,
                "between frames %.2f, logic %.2f, drawing %.2f, showing %.2f, end of frame %.2f",
                p.between, p.update, p.draw, p.present, p.end);
  return text;
}
}  // namespace

void FrameStats::add(double milliseconds) { m_times.push_back(std::max(0.0, milliseconds)); }

void FrameStats::add(double milliseconds, const Phases& phases) {
  add(milliseconds);
  // Read back from the list to get the value after negative times became 0. Since the worst starts
  // at -1, even a 0 ms frame is recorded; on a tie the earlier frame stays.
  const double ms = m_times.back();
  if (ms > kSlowFrameMs) m_slowPhases.push_back(phases);
  if (ms > m_worstWithPhases) {
    m_worstWithPhases = ms;
    m_worstPhases = phases;
  }
}

FrameStats::Summary FrameStats::summary() const {
  Summary s;
  s.frames = m_times.size();
  if (m_times.empty()) return s;
  std::vector<double> sorted = m_times;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  // Four frames average sorted[1] and sorted[2]; five take sorted[2].
  s.medianMs = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  // For 150 frames, 0.99 * 150 = 148.5 rounds up to rank 149, which is index 148. The clamp keeps
  // the rank within 1 to n before 1 is taken off.
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
  s.p99Ms = sorted[std::clamp<std::size_t>(rank, 1, n) - 1];
  s.worstMs = sorted.back();
  // upper_bound leaves out frames of exactly 25 ms, matching the strict test in add.
  s.slowFrames = static_cast<std::size_t>(
      sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), kSlowFrameMs));
  // The worst frame overall is the one described, unless it came without phases.
  s.worstHasPhases = m_worstWithPhases >= 0 && m_worstWithPhases == s.worstMs;
  if (s.worstHasPhases) s.worstPhasesMs = m_worstPhases;
  s.slowFramesWithPhases = m_slowPhases.size();
  if (!m_slowPhases.empty()) {
    Phases& m = s.slowMeanMs;
    for (const Phases& p : m_slowPhases) {
      m.between += p.between;
      m.update += p.update;
      m.draw += p.draw;
      m.present += p.present;
      m.end += p.end;
    }
    const double count = static_cast<double>(m_slowPhases.size());
    for (double* v : {&m.between, &m.update, &m.draw, &m.present, &m.end}) *v /= count;
  }
  return s;
}

std::string FrameStats::report(const std::string& what) const {
  const Summary s = summary();
  char line[256];
  // snprintf cuts a long `what` to fit the buffer instead of overrunning it.
  std::snprintf(line, sizeof line,
                "frame stats (%s): %zu frames, median %.2f ms, 99th percentile %.2f ms, "
                "worst %.2f ms, %zu over %.0f ms",
                what.c_str(), s.frames, s.medianMs, s.p99Ms, s.worstMs, s.slowFrames, kSlowFrameMs);
  std::string out = line;
  if (s.slowFramesWithPhases > 0) {
    std::snprintf(line, sizeof line, "\n  slow frames (%zu), mean ms: ", s.slowFramesWithPhases);
    out += line + phasesText(s.slowMeanMs);
  }
  if (s.worstHasPhases) out += "\n  worst frame, ms: " + phasesText(s.worstPhasesMs);
  return out;
}

}  // namespace desktop
