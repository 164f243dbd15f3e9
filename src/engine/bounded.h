// Small arithmetic and text guards for values that come from outside the program (the
// host, the remote configuration, the store file): clamping, sums and products that
// saturate instead of wrapping, decimal text read without overflow, and texts cut to a
// length at a character boundary.
//
// Owns: nothing (pure functions). Depends on: the standard library.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// `v` held within lo..hi (lo <= hi).
constexpr int clampInt(long long v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : static_cast<int>(v));
}

/// a + b, held within the int range instead of wrapping.
constexpr int saturatingAdd(int a, int b) {
  return clampInt(static_cast<long long>(a) + b, INT_MIN, INT_MAX);
}

/// a * b, held within the int range instead of wrapping.
constexpr int saturatingMul(int a, int b) {
  return clampInt(static_cast<long long>(a) * b, INT_MIN, INT_MAX);
}

/// a + b for longs, held within the long range.
constexpr long saturatingAddLong(long a, long b) {
  if (b > 0 && a > LONG_MAX - b) return LONG_MAX;
  if (b < 0 && a < LONG_MIN - b) return LONG_MIN;
  return a + b;
}

/// The decimal number at the start of `text`: an optional sign, then digits up to the first
/// other character (no digits: 0), held within lo..hi however many digits follow.
long parseDecimal(std::string_view text, long lo, long hi);

/// `text` cut to at most `maxBytes` bytes, never inside a UTF-8 sequence.
std::string boundedText(std::string_view text, std::size_t maxBytes);

}  // namespace engine
