#include "engine/bounded.h"

namespace engine {

long parseDecimal(std::string_view text, long lo, long hi) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulate toward the bound of the sign and stop there: more digits only go further
  // past it, so no digit count overflows (the bound of the other sign may be far away, or
  // on this side of zero).
  const long limit = negative ? lo : hi;
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    if (negative) {
      value = value < (LONG_MIN + digit) / 10 ? LONG_MIN : value * 10 - digit;
      if (value <= limit) return limit;
    } else {
      value = value > (LONG_MAX - digit) / 10 ? LONG_MAX : value * 10 + digit;
      if (value >= limit) return limit;
    }
  }
  return value < lo ? lo : (value > hi ? hi : value);
}

std::string boundedText(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t end = maxBytes;
  // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

}  // namespace engine
