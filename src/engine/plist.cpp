/*
 * Turns XML property lists into a tree of PlistValue and reads the values back with lenient
 * conversions. Both parse functions load the XML with pugixml and hand it to readDocument, which
 * picks the top element and lets readValue recurse through it. The first failure sets a reason and
 * unwinds with false; the output may then be partly filled, so use it only after true. Points,
 * sizes and rectangles written as brace text take a separate path, through readNumbers, which
 * shares parseNumber with the tree code.
 */
#include "engine/plist.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

PlistValue PlistValue::string(std::string text, Type type) {
  // Any type but Date or Data becomes String, so text never ends up under a type whose readers
  // ignore m_text.
  PlistValue v(type == Type::Date || type == Type::Data ? type : Type::String);
  v.m_text = std::move(text);
  return v;
}
PlistValue PlistValue::integer(long long value) {
  PlistValue v(Type::Integer);
  v.m_integer = value;
  return v;
}
PlistValue PlistValue::real(double value) {
  PlistValue v(Type::Real);
  v.m_real = value;
  return v;
}
PlistValue PlistValue::boolean(bool value) {
  PlistValue v(Type::Bool);
  v.m_bool = value;
  return v;
}

namespace {

// Succeeds only if the whole text is one number, whitespace around it aside: " 12 " gives 12,
// while "12px" and blank text fail. `out` is written only on success.
bool parseNumber(const std::string& text, double& out) {
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
  if (!*begin) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so a stale ERANGE would reject a good
  // number.
  errno = 0;
  double value = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  if (*end) return false;
  out = value;
  return true;
}

}  // namespace

std::string PlistValue::asString(const std::string& fallback) const {
  switch (m_type) {
    case Type::String:
    case Type::Date:
    case Type::Data: return m_text;
    default: return fallback;
  }
}

long long PlistValue::asInteger(long long fallback) const {
  switch (m_type) {
    case Type::Integer: return m_integer;
    // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2. Numeric strings below behave
    // the same way.
    case Type::Real: return static_cast<long long>(m_real);
    case Type::Bool: return m_bool ? 1 : 0;
    case Type::String: {
      double value;
      return parseNumber(m_text, value) ? static_cast<long long>(value) : fallback;
    }
    default: return fallback;
  }
}

double PlistValue::asReal(double fallback) const {
  switch (m_type) {
    case Type::Integer: return static_cast<double>(m_integer);
    case Type::Real: return m_real;
    case Type::String: {
      double value;
      return parseNumber(m_text, value) ? value : fallback;
    }
    // Bool lands here too and yields the fallback, unlike in asInteger, where it counts as 1 or 0.
    default: return fallback;
  }
}

bool PlistValue::asBool(bool fallback) const {
  switch (m_type) {
    case Type::Bool: return m_bool;
    case Type::Integer: return m_integer != 0;
    case Type::String:
      // The match is exact, with no trimming or case folding: "yes" or "True" gives the fallback.
      if (m_text == "true" || m_text == "YES" || m_text == "1") return true;
      if (m_text == "false" || m_text == "NO" || m_text == "0") return false;
      return fallback;
    default: return fallback;
  }
}

const PlistValue* PlistValue::find(const std::string& key) const {
  if (m_type != Type::Dict) return nullptr;
  // m_keys[i] names m_items[i], so both must grow together. The returned pointer refers into this
  // value; don't keep it across a change to the dictionary.
  for (std::size_t i = 0; i < m_keys.size(); ++i)
    if (m_keys[i] == key) return &m_items[i];
  return nullptr;
}

void PlistValue::append(PlistValue value) {
  if (m_type == Type::Array) m_items.push_back(std::move(value));
}

void PlistValue::set(const std::string& key, PlistValue value) {
  if (m_type != Type::Dict) return;
  for (std::size_t i = 0; i < m_keys.size(); ++i)
    if (m_keys[i] == key) {
      // A repeated key keeps its first position but takes the latest value: a=1, b=2, a=3 ends as
      // a=3, b=2.
      m_items[i] = std::move(value);
      return;
    }
  m_keys.push_back(key);
  m_items.push_back(std::move(value));
}

namespace {

constexpr int kMaxDepth = 64;  // a hostile file must not blow the stack

bool readValue(const pugi::xml_node& node, PlistValue& out, std::string& error, int depth) {
  // The top value has depth 0, so a value at depth 64 is still read and one at 65 is refused.
  if (depth > kMaxDepth) {
    error = "nesting deeper than 64 levels";
    return false;
  }
  const std::string name = node.name();
  // pugixml returns an empty string when the element has no text, so an empty <string> reads as ""
  // and not as an error.
  const std::string text = node.child_value();
  if (name == "dict") {
    out = PlistValue(PlistValue::Type::Dict);
    pugi::xml_node child = node.first_child();
    while (child) {
      // Only elements matter here; stray text between entries is skipped.
      if (child.type() != pugi::node_element) {
        child = child.next_sibling();
        continue;
      }
      if (std::strcmp(child.name(), "key") != 0) {
        error = std::string("expected <key> in <dict>, found <") + child.name() + ">";
        return false;
      }
      std::string key = child.child_value();
      pugi::xml_node valueNode = child.next_sibling();
      while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
      // Two keys in a row, or a key at the end, would otherwise pair a key with the wrong value or
      // none.
      if (!valueNode || std::strcmp(valueNode.name(), "key") == 0) {
        error = "key '" + key + "' has no value";
        return false;
      }
      PlistValue value;
      if (!readValue(valueNode, value, error, depth + 1)) return false;
      out.set(key, std::move(value));
      // Continues after the value, so each round consumes one key and its value.
      child = valueNode.next_sibling();
    }
    return true;
  }
  if (name == "array") {
    out = PlistValue(PlistValue::Type::Array);
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      PlistValue value;
      if (!readValue(child, value, error, depth + 1)) return false;
      out.append(std::move(value));
    }
    return true;
  }
  if (name == "string") {
    out = PlistValue::string(text);
    return true;
  }
  if (name == "integer" || name == "real") {
    double value;
    if (!parseNumber(text, value)) {
      error = "<" + name + "> holds '" + text + "', not a number";
      return false;
    }
    if (name == "integer") {
      char* end = nullptr;
      // Reading the digits directly keeps integers exact that a double cannot hold, such as
      // 9007199254740993. If strtoll stops early, as at the point in "12.7", the truncated double
      // is used instead, giving 12.
      long long whole = std::strtoll(text.c_str(), &end, 10);
      out = (end && *end == '\0') ? PlistValue::integer(whole)
                                  : PlistValue::integer(static_cast<long long>(value));
    } else {
      out = PlistValue::real(value);
    }
    return true;
  }
  if (name == "true" || name == "false") {
    out = PlistValue::boolean(name == "true");
    return true;
  }
  if (name == "date" || name == "data") {
    out = PlistValue::string(text, name == "date" ? PlistValue::Type::Date : PlistValue::Type::Data);
    return true;
  }
  error = "unknown element <" + name + ">";
  return false;
}

bool readDocument(const pugi::xml_document& doc, PlistValue& out, std::string& error) {
  pugi::xml_node root = doc.child("plist");
  if (!root) {
    // Some writers leave out the <plist> wrapper; accept a bare top-level value.
    root = doc;
  }
  // Starts as a null node, which tests false if no element is found. Only the first element is
  // read; later siblings are ignored.
  pugi::xml_node first;
  for (pugi::xml_node child : root.children())
    if (child.type() == pugi::node_element) {
      first = child;
      break;
    }
  if (!first) {
    error = "no value in the property list";
    return false;
  }
  return readValue(first, out, error, 0);
}

}  // namespace

bool parsePlistFile(const std::string& path, PlistValue& out, std::string* error) {
  // The document owns the XML nodes only for this call; the tree in `out` holds its own copies of
  // the text. `error` may be null and is written only on failure.
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_file(path.c_str());
  std::string reason;
  bool ok = false;
  if (!parsed)
    reason = parsed.status == pugi::status_file_not_found ? "file not found" : parsed.description();
  else
    ok = readDocument(doc, out, reason);
  if (!ok && error) *error = reason;
  return ok;
}

bool parsePlistText(const std::string& text, PlistValue& out, std::string* error) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  std::string reason;
  bool ok = false;
  if (!parsed)
    reason = parsed.description();
  else
    ok = readDocument(doc, out, reason);
  if (!ok && error) *error = reason;
  return ok;
}

namespace {

// Reads the numbers of a brace form; braces and commas only separate them, so the shape
// is checked by the caller comparing the brace layout.
bool readNumbers(const std::string& text, const char* shape, float* values, int count) {
  // Build the bare shape of the text (braces and commas, numbers replaced by 'n').
  std::string bare;
  std::vector<std::string> numbers;
  std::string current;
  // Ends the current run of characters, recording it as one 'n' in the shape. Without a pending
  // run it does nothing, so it can be called at every separator.
  auto flush = [&] {
    if (!current.empty()) {
      bare += 'n';
      numbers.push_back(current);
      current.clear();
    }
  };
  for (char c : text) {
    if (c == '{' || c == '}' || c == ',') {
      flush();
      bare += c;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      // Whitespace ends a number but leaves no mark in the shape: "{ 1 , 2 }" matches "{n,n}",
      // while "{1 2,3}" becomes "{nn,n}" and is refused.
      flush();
    } else {
      current += c;
    }
  }
  // Catches text after the last brace: "{1,2}3" becomes "{n,n}n" and fails the comparison.
  flush();
  if (bare != shape || static_cast<int>(numbers.size()) != count) return false;
  for (int i = 0; i < count; ++i) {
    // The finite check below follows the narrowing to float, so 1e39, finite as a double, is
    // refused too.
    double value;
    // Points, sizes and rectangles are finite: "nan" and "inf" read as numbers but are not.
    if (!parseNumber(numbers[i], value) || !std::isfinite(static_cast<float>(value))) return false;
    values[i] = static_cast<float>(value);
  }
  return true;
}

}  // namespace

std::optional<Vec2> parsePointText(const std::string& text) {
  float v[2];
  if (!readNumbers(text, "{n,n}", v, 2)) return std::nullopt;
  return Vec2(v[0], v[1]);
}

std::optional<Size> parseSizeText(const std::string& text) {
  float v[2];
  if (!readNumbers(text, "{n,n}", v, 2)) return std::nullopt;
  return Size(v[0], v[1]);
}

// The order is x, y, width, height: "{{1,2},{30,40}}" gives the origin (1, 2) and the size 30 by
// 40. The nested braces are required, so "{1,2,30,40}" gives nullopt.
std::optional<Rect> parseRectText(const std::string& text) {
  float v[4];
  if (!readNumbers(text, "{{n,n},{n,n}}", v, 4)) return std::nullopt;
  return Rect(v[0], v[1], v[2], v[3]);
}

}  // namespace engine
