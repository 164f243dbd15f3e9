/*
 * Turns analytics calls into JSON lines and appends them to a file. append asks eventLine for the
 * text, which fetches the arguments through textArg and escapes them with quoted; other calls
 * yield nullopt and write nothing. open must succeed before append has any effect, and it first
 * closes a file still open.
 */
#include "desktop/events_log.h"

#include <cerrno>
#include <cstring>
#include <variant>

namespace desktop {

namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  // Unsigned, because bytes of 0x80 and up, as in UTF-8 text, could be negative as plain char and
  // be taken for control characters below.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string textArg(const host::HostCallRecord& call, std::size_t i) {
  // A missing argument reads as empty text, so a short call still gives a complete line.
  if (i >= call.args.size()) return std::string();
  if (const std::string* s = std::get_if<std::string>(&call.args[i])) return *s;
  return engine::javaValueToString(call.args[i]);
}

}  // namespace

std::optional<std::string> eventLine(const host::HostCallRecord& call, long frame, long clock) {
  std::string head = "{\"frame\":" + std::to_string(frame) + ",\"clock\":" + std::to_string(clock);
  if (call.method == "analytics.logEvent") return head + ",\"event\":" + quoted(textArg(call, 0)) + "}";
  if (call.method == "FlurryWithEventParam") {
    const std::string category = textArg(call, 0), key = textArg(call, 1), value = textArg(call, 2);
    return head + ",\"event\":" + quoted(category + "/" + key + "/" + value) +
           ",\"category\":" + quoted(category) + ",\"key\":" + quoted(key) +
           ",\"value\":" + quoted(value) + "}";
  }
  return std::nullopt;
}

EventsLog::~EventsLog() { close(); }

bool EventsLog::open(const std::string& path, std::string* error) {
  close();
  m_file = std::fopen(path.c_str(), "ab");
  if (!m_file) {
    if (error) *error = "cannot append to " + path + ": " + std::strerror(errno);
    return false;
  }
  // Counted anew for each file opened; close leaves the count readable.
  m_lines = 0;
  return true;
}

bool EventsLog::append(const host::HostCallRecord& call, long frame, long clock) {
  if (!m_file) return false;
  std::optional<std::string> line = eventLine(call, frame, clock);
  if (!line) return false;
  line->push_back('\n');
  // Written through at once: a run that ends abruptly keeps every event logged so far.
  std::fwrite(line->data(), 1, line->size(), m_file);
  std::fflush(m_file);
  ++m_lines;
  return true;
}

void EventsLog::close() {
  if (m_file) std::fclose(m_file);
  // Null marks the log as closed, so a second close, or the destructor after one, does nothing.
  m_file = nullptr;
}

}  // namespace desktop
