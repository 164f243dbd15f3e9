// The engine's debug log: one printf-style line per call, to stderr unless a
// sink captures it.
//
// Owns: the current sink. Depends on: nothing.
// One thread (the game thread) logs; there are no locks.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

/// Formats like printf and writes the result as one line (a trailing newline is
/// added unless the text already ends with one; the sink receives the line without it).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Same as log() with an already started argument list (for wrappers with their own varargs).
void logv(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));

/// As log(), but a line whose text was logged once already is dropped: for troubles that
/// repeat every frame, such as a missing picture, frame or sound, said once per name. The
/// record holds a bounded number of lines; a new sink (setLogSink) starts a fresh one.
void logOnce(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// logOnce() with an already started argument list.
void logvOnce(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));

/// Routes every later line to `sink` (tests capture lines this way); a null sink
/// restores stderr. The sink is kept until replaced.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace engine
