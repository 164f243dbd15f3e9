// Printf-style text for labels, store keys, events and file names, at any length.
// Header-only: the asset generator builds the asset names without the game library.
//
// Depends on: the C library only.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

/// The text `format` makes with the arguments, as snprintf would write it, not cut short.
inline std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline std::string formatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  char small[256];
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string text;
  if (length > 0 && static_cast<size_t>(length) < sizeof small) {
    text.assign(small, static_cast<size_t>(length));
  } else if (length > 0) {
    text.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(length));
  }
  va_end(again);
  return text;
}
