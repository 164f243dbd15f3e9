#include "desktop/report.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

namespace desktop {

namespace {

Json intArray(const std::vector<int>& values) {
  Json::Array a;
  for (int v : values) a.emplace_back(v);
  return Json(std::move(a));
}

Json textArray(const std::vector<std::string>& values) {
  Json::Array a;
  for (const std::string& v : values) a.emplace_back(v);
  return Json(std::move(a));
}

std::string argText(const engine::JavaArgs& args, std::size_t i) {
  if (i >= args.size()) return std::string();
  if (const std::string* s = std::get_if<std::string>(&args[i])) return *s;
  return engine::javaValueToString(args[i]);
}

// Reads the members of a report, remembering the first that is missing or mistyped.
class Reader {
 public:
  explicit Reader(const Json& json) : m_json(json) {}

  void text(const char* key, std::string& out) {
    if (const Json* v = need(key, &Json::isString)) out = v->asString();
  }
  template <class T>
  void integer(const char* key, T& out) {
    if (const Json* v = need(key, &Json::isInteger)) out = static_cast<T>(v->asInt());
  }
  void boolean(const char* key, bool& out) {
    if (const Json* v = need(key, &Json::isBool)) out = v->asBool();
  }
  void ints(const char* key, std::vector<int>& out) {
    const Json* v = need(key, &Json::isArray);
    if (!v) return;
    out.clear();
    for (const Json& e : v->asArray()) {
      if (!e.isInteger()) return mistyped(key);
      out.push_back(static_cast<int>(e.asInt()));
    }
  }
  void texts(const char* key, std::vector<std::string>& out) {
    const Json* v = need(key, &Json::isArray);
    if (!v) return;
    out.clear();
    for (const Json& e : v->asArray()) {
      if (!e.isString()) return mistyped(key);
      out.push_back(e.asString());
    }
  }
  const std::string& error() const { return m_error; }

 private:
  const Json* need(const char* key, bool (Json::*is)() const) {
    const Json* v = m_json.find(key);
    if (!v) {
      if (m_error.empty()) m_error = std::string("missing \"") + key + "\"";
      return nullptr;
    }
    if (!(v->*is)()) {
      mistyped(key);
      return nullptr;
    }
    return v;
  }
  void mistyped(const char* key) {
    if (m_error.empty()) m_error = std::string("\"") + key + "\" has the wrong type";
  }

  const Json& m_json;
  std::string m_error;
};

}  // namespace

Json reportToJson(const AutoplayReport& r) {
  Json j;
  j.set("mode", r.mode);
  j.set("seed", static_cast<unsigned long long>(r.seed));
  j.set("result", r.result);
  j.set("runs", r.runs);
  j.set("wickets", r.wickets);
  j.set("balls", r.balls);
  j.set("target", r.target);
  j.set("overs", r.overs);
  j.set("wickets_available", r.wicketsAvailable);
  j.set("coins_before", r.coinsBefore);
  j.set("coins_after", r.coinsAfter);
  j.set("energy_before", r.energyBefore);
  j.set("energy_after", r.energyAfter);
  j.set("high_score_quick_play", r.highScoreQuickPlay);
  j.set("high_score_tournament", r.highScoreTournament);
  j.set("resumed", r.resumed);
  j.set("tournament_saved", r.tournamentSaved);
  j.set("frames", r.frames);
  j.set("swings", r.swings);
  j.set("hits", r.hits);
  j.set("forced_presses", r.forcedPresses);
  j.set("states", intArray(r.states));
  j.set("screens", intArray(r.screens));
  j.set("events", textArray(r.events));
  j.set("host_calls", textArray(r.hostCalls));
  j.set("match_records", intArray(r.matchRecords));
  j.set("error", r.error);
  return j;
}

std::optional<AutoplayReport> reportFromJson(const Json& json, std::string* error) {
  if (!json.isObject()) {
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
  if (!in.error().empty()) {
    if (error) *error = in.error();
    return std::nullopt;
  }
  return r;
}

bool writeReportFile(const std::string& path, const AutoplayReport& report, std::string* error) {
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << reportToJson(report).dump(2) << '\n';
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

std::optional<AutoplayReport> readReportFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::optional<Json> json = Json::parse(text.str(), error);
  if (!json) return std::nullopt;
  return reportFromJson(*json, error);
}

void takeCallLog(const std::vector<host::HostCallRecord>& calls, AutoplayReport& report) {
  report.events.clear();
  report.hostCalls.clear();
  for (const host::HostCallRecord& c : calls) {
    if (c.method == "analytics.logEvent") {
      report.events.push_back(argText(c.args, 0));
    } else if (c.method == "FlurryWithEventParam") {
      report.events.push_back(argText(c.args, 0) + "/" + argText(c.args, 1) + "/" +
                              argText(c.args, 2));
    } else if (c.method.rfind("analytics.", 0) != 0) {
      report.hostCalls.push_back(c.toString());
    }
  }
}

}  // namespace desktop
