// UTF-8 <-> UTF-16 conversion for texts crossing into and out of Java.
//
// Owns: nothing. Depends on: nothing.
//
// Java's own "modified UTF-8" differs from UTF-8 for characters outside the Basic
// Multilingual Plane (emoji in a friend's name) and for NUL, so texts cross the JNI
// boundary as UTF-16 instead. Malformed input is never passed on: each bad sequence
// becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace host {

/// `utf8` as UTF-16 code units; malformed sequences (bad lead or continuation bytes,
/// overlong forms, surrogates, values above U+10FFFF, truncation) become U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);

/// `utf16` as UTF-8; unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace host
