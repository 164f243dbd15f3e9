/*
 * Turns an autoplay report into a JSON object and back, reads and writes it as a file, fills its
 * lists from the host's call log and makes its one-line summary. Reading goes through Reader,
 * which tries the fields one after another and keeps the first error, so the result counts only
 * once that error is found empty. Writing and reading share no table of keys: a field added to one
 * side needs the same key and type on the other.
 */
#include "desktop/report.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <variant>

namespace desktop {

namespace {

// An index past the end gives an empty text, so a call with fewer arguments than expected still
// makes an event.
std::string argText(const engine::JavaArgs& args, std::size_t i) {
  if (i >= args.size()) return std::string();
  if (const std::string* s = std::get_if<std::string>(&args[i])) return *s;
  return engine::javaValueToString(args[i]);
}

// Reads the members of a report, remembering the first that is missing or mistyped.
class Reader {
 public:
  explicit Reader(const Json& json) : m_json(json) {}

  // When the key is missing or mistyped, out keeps its value and the error is remembered; the
  // other readers start the same way.
  void text(const char* key, std::string& out) {
    if (const Json* v = need(key, &Json::is_string)) out = v->get<std::string>();
  }
  template <class T>
  void integer(const char* key, T& out) {
    // True for signed and unsigned whole numbers alike, but not for 3.0, which the library holds
    // as a float.
    const Json* v = need(key, &Json::is_number_integer);
    if (!v) return;
    // The value must fit the field: a seed is unsigned, the counters are signed.
    if (v->is_number_unsigned()) {
      const auto u = v->get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return mistyped(key);
      out = static_cast<T>(u);
    } else {
      const auto n = v->get<std::int64_t>();
      // For an unsigned field the minimum is 0, so -1 is refused here. The n > 0 test keeps a
      // negative number from being compared as a huge unsigned one.
      if (n < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          (n > 0 && static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
        return mistyped(key);
      out = static_cast<T>(n);
    }
  }
  void boolean(const char* key, bool& out) {
    if (const Json* v = need(key, &Json::is_boolean)) out = v->get<bool>();
  }
  void ints(const char* key, std::vector<int>& out) {
    const Json* v = need(key, &Json::is_array);
    if (!v) return;
    // A bad element leaves those before it in the list; the error then makes reportFromJson drop
    // the whole report.
    out.clear();
    for (const Json& e : *v) {
      if (!e.is_number_integer()) return mistyped(key);
      out.push_back(e.get<int>());
    }
  }
  void texts(const char* key, std::vector<std::string>& out) {
    const Json* v = need(key, &Json::is_array);
    if (!v) return;
    out.clear();
    for (const Json& e : *v) {
      if (!e.is_string()) return mistyped(key);
      out.push_back(e.get<std::string>());
    }
  }
  const std::string& error() const { return m_error; }

 private:
  // The caller passes one of the library's type tests, so a single lookup serves every type. The
  // pointer returned points into m_json and is null after an error.
  const Json* need(const char* key, bool (Json::*is)() const noexcept) {
    const auto it = m_json.find(key);
    if (it == m_json.end()) {
      if (m_error.empty()) m_error = std::string("missing \"") + key + "\"";
      return nullptr;
    }
    if (!((*it).*is)()) {
      mistyped(key);
      return nullptr;
    }
    return &*it;
  }
  void mistyped(const char* key) {
    // Also reached for a whole number that does not fit its field, so the message can mean a value
    // out of range.
    if (m_error.empty()) m_error = std::string("\"") + key + "\" has the wrong type";
  }

  // A reference and not a copy: the JSON value must outlive the Reader.
  const Json& m_json;
  std::string m_error;
};

}  // namespace

// Keys are written even for empty or zero values, because reportFromJson treats a missing key as
// an error.
Json reportToJson(const AutoplayReport& r) {
  Json j = Json::object();
  j["mode"] = r.mode;
  j["seed"] = r.seed;  // unsigned 64 bits, written exactly
  j["result"] = r.result;
  j["runs"] = r.runs;
  j["wickets"] = r.wickets;
  j["balls"] = r.balls;
  j["target"] = r.target;
  j["overs"] = r.overs;
  j["wickets_available"] = r.wicketsAvailable;
  j["coins_before"] = r.coinsBefore;
  j["coins_after"] = r.coinsAfter;
  j["energy_before"] = r.energyBefore;
  j["energy_after"] = r.energyAfter;
  j["high_score_quick_play"] = r.highScoreQuickPlay;
  j["high_score_tournament"] = r.highScoreTournament;
  j["resumed"] = r.resumed;
  j["tournament_saved"] = r.tournamentSaved;
  j["frames"] = r.frames;
  j["swings"] = r.swings;
  j["hits"] = r.hits;
  j["forced_presses"] = r.forcedPresses;
  j["states"] = r.states;
  j["screens"] = r.screens;
  j["events"] = r.events;
  j["host_calls"] = r.hostCalls;
  j["match_records"] = r.matchRecords;
  j["error"] = r.error;
  return j;
}

std::optional<AutoplayReport> reportFromJson(const Json& json, std::string* error) {
  if (!json.is_object()) {
    if (error) *error = "a report is a JSON object";
    return std::nullopt;
  }
  AutoplayReport r;
  Reader in(json);
  in.text("mode", r.mode);
  in.integer("seed", r.seed);
  in.text("result", r.result);
  in.integer("runs", r.runs);
  in.integer("wickets", r.wickets);
  in.integer("balls", r.balls);
  in.integer("target", r.target);
  in.integer("overs", r.overs);
  in.integer("wickets_available", r.wicketsAvailable);
  in.integer("coins_before", r.coinsBefore);
  in.integer("coins_after", r.coinsAfter);
  in.integer("energy_before", r.energyBefore);
  in.integer("energy_after", r.energyAfter);
  in.integer("high_score_quick_play", r.highScoreQuickPlay);
  in.integer("high_score_tournament", r.highScoreTournament);
  in.boolean("resumed", r.resumed);
  in.boolean("tournament_saved", r.tournamentSaved);
  in.integer("frames", r.frames);
  in.integer("swings", r.swings);
  in.integer("hits", r.hits);
  in.integer("forced_presses", r.forcedPresses);
  in.ints("states", r.states);
  in.ints("screens", r.screens);
  in.texts("events", r.events);
  in.texts("host_calls", r.hostCalls);
  in.ints("match_records", r.matchRecords);
  in.text("error", r.error);
  // One test is enough for all the reads above, since a failed one does not stop those after it; a
  // partly filled r is never returned.
  if (!in.error().empty()) {
    if (error) *error = in.error();
    return std::nullopt;
  }
  return r;
}

bool writeReportFile(const std::string& path, const AutoplayReport& report, std::string* error) {
  std::error_code ec;
  std::filesystem::path p(path);
  // The form with an error code does not throw. The code is not read, because a directory that
  // could not be made lets the open below fail.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << dumpJson(reportToJson(report), 2) << '\n';
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

std::optional<AutoplayReport> readReportFile(const std::string& path, std::string* error) {
  const std::optional<std::string> text = readWholeFile(path, error);
  if (!text) return std::nullopt;
  std::optional<Json> json = parseJson(*text, error);
  if (!json) return std::nullopt;
  return reportFromJson(*json, error);
}

std::optional<std::string> analyticsEvent(const host::HostCallRecord& c) {
  if (c.method == "analytics.logEvent") return argText(c.args, 0);
  // With only the arguments a and b this gives "a/b/", as the missing third one is empty.
  if (c.method == "FlurryWithEventParam")
    return argText(c.args, 0) + "/" + argText(c.args, 1) + "/" + argText(c.args, 2);
  return std::nullopt;
}

void takeCallLog(const std::vector<host::HostCallRecord>& calls, AutoplayReport& report) {
  // Cleared first, so a second call replaces the lists instead of adding to them.
  report.events.clear();
  report.hostCalls.clear();
  for (const host::HostCallRecord& c : calls) {
    if (std::optional<std::string> event = analyticsEvent(c)) {
      report.events.push_back(std::move(*event));
    } else if (c.method.rfind("analytics.", 0) != 0) {
      report.hostCalls.push_back(c.toString());
    }
  }
}

std::string summaryLine(const AutoplayReport& r) {
  char line[256];
  std::snprintf(line, sizeof line, "autoplay %s: %s, %d/%d in %d balls, coins %d -> %d, %ld frames",
                r.mode.c_str(), r.result.c_str(), r.runs, r.wickets, r.balls, r.coinsBefore,
                r.coinsAfter, r.frames);
  // snprintf cuts the line at 255 characters; the error is joined afterwards as a string, so it is
  // kept whole.
  return r.error.empty() ? std::string(line) : line + ("; " + r.error);
}

}  // namespace desktop
