// The guards for outside values: decimal text read within bounds, and texts cut at a
// character boundary.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/bounded.h"

namespace {

TEST(BoundedTest, DecimalTextReadsWithinItsBoundsHoweverManyDigitsFollow) {
  const struct {
    const char* text;
    long lo, hi, expected;
  } cases[] = {
      {"1767225600", LONG_MIN, LONG_MAX, 1767225600},
      {"-42x7", -100, 100, -42},       // digits up to the first other character
      {"+17", -100, 100, 17},
      {"", -5, 5, 0},                  // no digits: 0
      {"abc", 3, 9, 3},                // 0, held within the bounds
      {"-", -5, 5, 0},
      {"99999999999999999999999", LONG_MIN, LONG_MAX, LONG_MAX},
      {"-99999999999999999999999", LONG_MIN, LONG_MAX, LONG_MIN},
      {"9223372036854775807", LONG_MIN, LONG_MAX, LONG_MAX},
      {"-9223372036854775808", LONG_MIN, LONG_MAX, LONG_MIN},
      {"-9223372036854775809", LONG_MIN, LONG_MAX, LONG_MIN},
      {"250", 0, 100, 100},
      {"-250", -100, 0, -100},
      // A negative text with both bounds above zero (and the mirror case): the lower
      // bound is reached at once and more digits must not grow the number from there.
      {"-3618976759093932077123", 5, 1000, 5},
      {"-000000000000000000000000001", 1, 2, 1},
      {"3618976759093932077123", -1000, -5, -5},
      {"00000000000000000000000000042", LONG_MIN, LONG_MAX, 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::parseDecimal(c.text, c.lo, c.hi), c.expected);
  }
}

TEST(BoundedTest, TextsAreCutAtACharacterBoundary) {
  const struct {
    std::string text;
    std::size_t max;
    std::string expected;
  } cases[] = {
      {"short", 10, "short"},
      {"exactly", 7, "exactly"},
      {"abcdef", 3, "abc"},
      {"caf\xC3\xA9", 4, "caf"},                     // not inside the two-byte e-acute
      {"\xF0\x9F\x8F\x8F!", 3, ""},                  // nor inside a four-byte character
      {"\xF0\x9F\x8F\x8F!", 4, "\xF0\x9F\x8F\x8F"},
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::boundedText(c.text, c.max), c.expected);
  }
}

}  // namespace
