#include "engine/log.h"

#include <cstdio>
#include <vector>

namespace engine {

namespace {

// Never destroyed: destructors of other singletons (the store's final commit) may
// still log during process exit.
std::function<void(const std::string&)>& sinkSlot() {
  static auto* sink = new std::function<void(const std::string&)>();
  return *sink;
}

}  // namespace

void logv(const char* fmt, va_list args) {
  if (!fmt) return;
  char small[512];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return;
  std::string line;
  if (static_cast<size_t>(n) < sizeof small) {
    line.assign(small, static_cast<size_t>(n));
  } else {
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    line.assign(big.data(), static_cast<size_t>(n));
  }
  if (!line.empty() && line.back() == '\n') line.pop_back();

  auto& sink = sinkSlot();
  if (sink) {
    sink(line);
  } else {
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
}

void log(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  logv(fmt, args);
  va_end(args);
}

void setLogSink(std::function<void(const std::string&)> sink) { sinkSlot() = std::move(sink); }

}  // namespace engine
