// Texts crossing into Java as UTF-16: every valid text survives the round trip and
// malformed input turns into U+FFFD instead of reaching the JVM.
#include "host/utf16.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// utf8 is a std::string rather than a C string because one case carries a NUL in the middle.
struct Utf8Case {
  const char* label;
  std::string utf8;
  std::u16string utf16;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.label; }

class Utf8ToUtf16 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, ConvertsOrReplacesMalformedSequences) {
  EXPECT_EQ(host::utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

// The number of U+FFFD follows how the bad bytes group. C0 can never start a sequence, so C0 AF
// gives two, one per byte, while E0 80 AF has a real three-byte lead and collapses into one. A
// cut-off sequence must not swallow what follows: E2 9C before x gives one U+FFFD and keeps the x.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16,
    ::testing::Values(
        Utf8Case{"empty", "", u""},
        Utf8Case{"ascii", "after_3_over", u"after_3_over"},
        Utf8Case{"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        Utf8Case{"two-byte", "\xc3\xa9", u"\u00e9"},
        Utf8Case{"three-byte", "\xe2\x9c\x93", u"\u2713"},
        Utf8Case{"four-byte to a surrogate pair", "\xf0\x9f\x8f\x8f", u"\U0001F3CF"},
        Utf8Case{"highest code point", "\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
        Utf8Case{"stray continuation", "a\x80z", u"a\ufffdz"},
        Utf8Case{"invalid lead", "\xff\xfe", u"\ufffd\ufffd"},
        Utf8Case{"overlong slash", "\xc0\xaf", u"\ufffd\ufffd"},
        Utf8Case{"overlong three-byte", "\xe0\x80\xaf", u"\ufffd"},
        Utf8Case{"encoded surrogate", "\xed\xa0\x80", u"\ufffd"},
        Utf8Case{"above U+10FFFF", "\xf4\x90\x80\x80", u"\ufffd"},
        Utf8Case{"truncated at end", "ok\xe2\x9c", u"ok\ufffd"},
        Utf8Case{"truncated before ascii", "\xe2\x9cx", u"\ufffdx"}));

TEST(Utf16ToUtf8, RoundTripsValidTextAndReplacesUnpairedSurrogates) {
  for (const char* text : {"", "Rahul", "Vs \xe0\xa4\xb0\xe0\xa4\xbe\xe0\xa4\xb9\xe0\xa5\x81\xe0\xa4\xb2",
                           "\xf0\x9f\x8f\x8f\xf0\x9f\x8f\x86 100%"}) {
    EXPECT_EQ(host::utf16ToUtf8(host::utf8ToUtf16(text)), text);
  }
  EXPECT_EQ(host::utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xef\xbf\xbdx");
  EXPECT_EQ(host::utf16ToUtf8(u"x" + std::u16string(1, char16_t(0xDC00))), "x\xef\xbf\xbd");
  // The explicit length keeps the NUL; without it both sides would be empty and the check would
  // prove nothing.
  EXPECT_EQ(host::utf16ToUtf8(std::u16string(u"\0", 1)), std::string("\0", 1));
}

}  // namespace
