// Property lists: the XML tree format that sprite-sheet descriptions are written
// in, read into a small value tree, plus the "{x,y}" / "{{x,y},{w,h}}" text forms
// that sheets use for points, sizes and rectangles.
//
// Owns: the values it parses (plain value semantics).
// Depends on: pugixml, types.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/types.h"

namespace engine {

/// One property-list value: a text, number, flag, array or dictionary (keys in file order).
class PlistValue {
 public:
  /// The kinds of value a property list holds.
  enum class Type { None, String, Integer, Real, Bool, Date, Data, Array, Dict };

  PlistValue() = default;
  /// A value of `type` holding no content yet.
  explicit PlistValue(Type type) : m_type(type) {}
  /// A text value; `type` may also be Date or Data, which are kept as their text.
  static PlistValue string(std::string text, Type type = Type::String);
  static PlistValue integer(long long value);
  static PlistValue real(double value);
  static PlistValue boolean(bool value);

  /// The kind of this value.
  Type type() const { return m_type; }
  bool isDict() const { return m_type == Type::Dict; }
  bool isArray() const { return m_type == Type::Array; }

  /// Text of a string, date or data value (data stays base64 text); `fallback` otherwise.
  std::string asString(const std::string& fallback = {}) const;
  /// Integer, real (truncated), bool (0/1) or a string holding a number; `fallback` otherwise.
  long long asInteger(long long fallback = 0) const;
  /// Real, integer, or a string holding a number; `fallback` otherwise.
  double asReal(double fallback = 0) const;
  /// Bool; integers are true when non-zero; `fallback` otherwise.
  bool asBool(bool fallback = false) const;

  /// Array items or dictionary values in order (empty for scalars).
  const std::vector<PlistValue>& items() const { return m_items; }
  /// Dictionary keys in file order, parallel to items() (empty for arrays and scalars).
  const std::vector<std::string>& keys() const { return m_keys; }
  /// The dictionary value under `key`, or null (also for non-dictionaries). Points into this.
  const PlistValue* find(const std::string& key) const;

  /// Appends to an array.
  void append(PlistValue value);
  /// Sets `key` in a dictionary (replacing an earlier value of the same key).
  void set(const std::string& key, PlistValue value);

 private:
  Type m_type = Type::None;
  std::string m_text;
  long long m_integer = 0;
  double m_real = 0;
  bool m_bool = false;
  std::vector<std::string> m_keys;
  std::vector<PlistValue> m_items;
};

/// Parses the property list in the file at `path` into `out` (its root value). On failure
/// returns false and, when `error` is given, sets it to a one-line reason.
bool parsePlistFile(const std::string& path, PlistValue& out, std::string* error = nullptr);
/// Parses property-list XML held in `text`; as parsePlistFile.
bool parsePlistText(const std::string& text, PlistValue& out, std::string* error = nullptr);

/// "{x,y}" as a point; nullopt when the text has another shape or a number is not finite.
std::optional<Vec2> parsePointText(const std::string& text);
/// "{w,h}" as a size; nullopt as for parsePointText.
std::optional<Size> parseSizeText(const std::string& text);
/// "{{x,y},{w,h}}" as a rectangle; nullopt as for parsePointText.
std::optional<Rect> parseRectText(const std::string& text);

}  // namespace engine
