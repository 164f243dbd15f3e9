#include "engine/log.h"

#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

// Never destroyed: destructors of other singletons (the store's final commit) may
// still log during process exit.
std::function<void(const std::string&)>& sinkSlot() {
  static auto* sink = new std::function<void(const std::string&)>();
  return *sink;
}

// Lines logOnce() has written; bounded, so a stream of ever new names cannot grow it.
constexpr std::size_t kOnceLimit = 4096;
std::unordered_set<std::string>& onceSeen() {
  static auto* seen = new std::unordered_set<std::string>();
  return *seen;
}

std::string format(const char* fmt, va_list args) {
  char small[512];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return std::string();
  std::string line;
  if (static_cast<size_t>(n) < sizeof small) {
    line.assign(small, static_cast<size_t>(n));
  } else {
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    line.assign(big.data(), static_cast<size_t>(n));
  }
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

void write(std::string line) {
  auto& sink = sinkSlot();
  if (sink) {
    sink(line);
  } else {
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
}

}  // namespace

void logv(const char* fmt, va_list args) {
  if (!fmt) return;
  write(format(fmt, args));
}

void log(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  logv(fmt, args);
  va_end(args);
}

void logvOnce(const char* fmt, va_list args) {
  if (!fmt) return;
  std::string line = format(fmt, args);
  auto& seen = onceSeen();
  if (seen.count(line)) return;
  if (seen.size() == kOnceLimit) {
    // Past the limit nothing more is remembered, and so nothing more of this kind is said.
    seen.insert(line);
    write("log: further repeated troubles are not logged");
    return;
  }
  if (seen.size() > kOnceLimit) return;
  seen.insert(line);
  write(std::move(line));
}

void logOnce(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  logvOnce(fmt, args);
  va_end(args);
}

void setLogSink(std::function<void(const std::string&)> sink) {
  sinkSlot() = std::move(sink);
  onceSeen().clear();
}

}  // namespace engine
