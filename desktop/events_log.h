// The analytics events of a run, appended to "events.jsonl" in the data directory: one JSON
// object a line, so a designer can count events with line tools across many runs.
//
// Owns: the open file. Depends on: host/desktop_host.h (the call records events come from).
//
// A line: {"frame":F,"clock":T,"event":"NAME"} for a plain event, and for an event with a
// parameter {"frame":F,"clock":T,"event":"CATEGORY/KEY/VALUE","category":...,"key":...,
// "value":...}. F is the number of frames completed when the event was logged, T the
// game's clock in seconds since the epoch.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "host/desktop_host.h"

namespace desktop {

/// The file's name inside the data directory.
inline constexpr const char* kEventsLogName = "events.jsonl";

/// The line for `call` when it is an analytics event (a plain event or one with a
/// parameter); nullopt for every other call.
std::optional<std::string> eventLine(const host::HostCallRecord& call, long frame, long clock);

/// Appends event lines to one file.
class EventsLog {
 public:
  EventsLog() = default;
  ~EventsLog();
  EventsLog(const EventsLog&) = delete;
  EventsLog& operator=(const EventsLog&) = delete;

  /// Opens `path` for appending (creating it). False, with the reason in `error`, when it
  /// cannot be opened.
  bool open(const std::string& path, std::string* error = nullptr);
  bool isOpen() const { return m_file != nullptr; }
  /// Appends the line for `call` if it is an event; returns whether one was written.
  bool append(const host::HostCallRecord& call, long frame, long clock);
  /// Lines written since open.
  long linesWritten() const { return m_lines; }
  /// Flushes and closes.
  void close();

 private:
  std::FILE* m_file = nullptr;
  long m_lines = 0;
};

}  // namespace desktop
