// A small JSON value for the autoplay report: enough to write the report and to read it
// back (tests, tools comparing two runs). Objects keep their keys in insertion order, so a
// report is written the same way every time.
//
// Owns: the value type, its writer and its parser. Depends on the standard library only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace desktop {

class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;

  /// null.
  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool b) : m_value(b) {}
  Json(int n) : m_value(static_cast<std::int64_t>(n)) {}
  Json(long n) : m_value(static_cast<std::int64_t>(n)) {}
  Json(long long n) : m_value(static_cast<std::int64_t>(n)) {}
  Json(unsigned long n) : m_value(static_cast<std::int64_t>(n)) {}
  Json(unsigned long long n) : m_value(static_cast<std::int64_t>(n)) {}
  Json(double d) : m_value(d) {}
  Json(const char* s) : m_value(std::string(s)) {}
  Json(std::string s) : m_value(std::move(s)) {}
  Json(Array a) : m_value(std::move(a)) {}
  Json(Object o) : m_value(std::move(o)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
  bool isBool() const { return std::holds_alternative<bool>(m_value); }
  /// Whole numbers (written without a fraction).
  bool isInteger() const { return std::holds_alternative<std::int64_t>(m_value); }
  bool isNumber() const { return isInteger() || std::holds_alternative<double>(m_value); }
  bool isString() const { return std::holds_alternative<std::string>(m_value); }
  bool isArray() const { return std::holds_alternative<Array>(m_value); }
  bool isObject() const { return std::holds_alternative<Object>(m_value); }

  /// The value as that type; `def` when it is another type.
  bool asBool(bool def = false) const;
  std::int64_t asInt(std::int64_t def = 0) const;
  double asDouble(double def = 0) const;
  const std::string& asString() const;
  /// Empty for values that are not arrays / objects.
  const Array& asArray() const;
  const Object& asObject() const;

  /// The member `key` of an object, or null when absent (or not an object).
  const Json* find(const std::string& key) const;
  /// Sets (or replaces) the member `key`; turns a null value into an object first.
  Json& set(const std::string& key, Json value);
  /// Appends to an array; turns a null value into an array first.
  Json& push(Json value);

  /// Compact JSON text; with `indent` > 0 one member per line.
  std::string dump(int indent = 0) const;
  /// Parses `text` (one value, surrounded by white space only). nullopt on a syntax error,
  /// with a one-line reason in `error` when given.
  static std::optional<Json> parse(const std::string& text, std::string* error = nullptr);

  friend bool operator==(const Json& a, const Json& b) { return a.m_value == b.m_value; }

 private:
  void dumpTo(std::string& out, int indent, int depth) const;
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> m_value;
};

}  // namespace desktop
