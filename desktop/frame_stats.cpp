#include "desktop/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace desktop {

void FrameStats::add(double milliseconds) { m_times.push_back(std::max(0.0, milliseconds)); }

FrameStats::Summary FrameStats::summary() const {
  Summary s;
  s.frames = m_times.size();
  if (m_times.empty()) return s;
  std::vector<double> sorted = m_times;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  s.medianMs = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
  s.p99Ms = sorted[std::clamp<std::size_t>(rank, 1, n) - 1];
  s.worstMs = sorted.back();
  s.slowFrames = static_cast<std::size_t>(
      sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), kSlowFrameMs));
  return s;
}

std::string FrameStats::report(const std::string& what) const {
  const Summary s = summary();
  char line[256];
  std::snprintf(line, sizeof line,
                "frame stats (%s): %zu frames, median %.2f ms, 99th percentile %.2f ms, "
                "worst %.2f ms, %zu over %.0f ms",
                what.c_str(), s.frames, s.medianMs, s.p99Ms, s.worstMs, s.slowFrames, kSlowFrameMs);
  return line;
}

}  // namespace desktop
