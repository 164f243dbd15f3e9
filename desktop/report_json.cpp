/*
 * Parses JSON text, reads whole files into strings and turns JSON values back into text. Parsing
 * and reading signal failure by returning nullopt, with the reason written through `error` when
 * the caller passed a pointer. dumpJson leaves compact output to the library and hands indented
 * output to dumpTo, which recurses through the value and appends to one string.
 */
#include "desktop/report_json.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace desktop {

namespace {

constexpr int kMaxDepth = 64;

bool isPlain(const Json& v) { return !v.is_array() && !v.is_object(); }

// Appends v without a leading indent, because the caller has already written the key or `inner`.
// With indent 2 at depth 0, {"a":[1,2]} puts "a": [1, 2] on one line behind two spaces.
void dumpTo(std::string& out, const Json& v, int indent, int depth) {
  const bool plainList = v.is_array() && std::all_of(v.begin(), v.end(), isPlain);
  if (isPlain(v) || v.empty() || plainList) {
    if (!plainList || v.empty()) {
      out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
    }
    out += '[';
    bool first = true;
    for (const Json& e : v) {
      if (!first) out += ", ";
      first = false;
      out += e.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    out += ']';
    return;
  }
  const std::string inner(static_cast<std::size_t>(indent * (depth + 1)), ' ');
  const std::string outer(static_cast<std::size_t>(indent * depth), ' ');
  out += v.is_object() ? "{\n" : "[\n";
  bool first = true;
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) out += ",\n";
      first = false;
      out += inner + Json(it.key()).dump() + ": ";
      dumpTo(out, it.value(), indent, depth + 1);
    }
  } else {
    for (const Json& e : v) {
      if (!first) out += ",\n";
      first = false;
      out += inner;
      dumpTo(out, e, indent, depth + 1);
    }
  }
  out += "\n" + outer + (v.is_object() ? "}" : "]");
}

}  // namespace

std::optional<Json> parseJson(const std::string& text, std::string* error) {
  bool tooDeep = false;
  // The parser keeps its own stack; the limit keeps a hostile file from building a value
  // whose every later walk is that deep.
  Json::parser_callback_t limit = [&](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  try {
    Json value = Json::parse(text, limit);
    // Refusing an element makes the parser drop it, not throw, so parse can return normally and
    // the flag has to be tested here.
    if (tooDeep) {
      if (error) *error = "nested deeper than 64 levels";
      return std::nullopt;
    }
    return value;
  } catch (const Json::exception& e) {
    if (error) *error = tooDeep ? "nested deeper than 64 levels" : e.what();
    return std::nullopt;
  }
}

std::optional<std::string> readWholeFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file yields an empty string, not nullopt: inserting no characters sets failbit on
  // `text`, which str() ignores.
  text << in.rdbuf();
  return text.str();
}

std::string dumpJson(const Json& value, int indent) {
  if (indent <= 0) return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::string out;
  dumpTo(out, value, indent, 0);
  return out;
}

}  // namespace desktop
