#include "desktop/report_json.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace desktop {

namespace {

const std::string kEmptyString;
const Json::Array kEmptyArray;
const Json::Object kEmptyObject;

void writeString(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void newline(std::string& out, int indent, int depth) {
  if (indent <= 0) return;
  out += '\n';
  out.append(static_cast<std::size_t>(indent * depth), ' ');
}

class Parser {
 public:
  explicit Parser(const std::string& text) : m_text(text) {}

  std::optional<Json> document(std::string* error) {
    std::optional<Json> v = value(0);
    if (v) {
      skipSpace();
      if (m_pos != m_text.size()) {
        v.reset();
        fail("text after the value");
      }
    }
    if (!v && error) *error = m_error + " at offset " + std::to_string(m_pos);
    return v;
  }

 private:
  static constexpr int kMaxDepth = 200;

  void skipSpace() {
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                     m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
      ++m_pos;
  }
  bool fail(const char* why) {
    if (m_error.empty()) m_error = why;
    return false;
  }
  bool literal(const char* word) {
    std::size_t n = std::char_traits<char>::length(word);
    if (m_text.compare(m_pos, n, word) != 0) return fail("unknown word");
    m_pos += n;
    return true;
  }

  std::optional<Json> value(int depth) {
    if (depth > kMaxDepth) {
      fail("nested too deeply");
      return std::nullopt;
    }
    skipSpace();
    if (m_pos >= m_text.size()) {
      fail("unexpected end");
      return std::nullopt;
    }
    char c = m_text[m_pos];
    if (c == '{') return object(depth);
    if (c == '[') return array(depth);
    if (c == '"') {
      std::string s;
      if (!string(s)) return std::nullopt;
      return Json(std::move(s));
    }
    if (c == 't') return literal("true") ? std::optional<Json>(Json(true)) : std::nullopt;
    if (c == 'f') return literal("false") ? std::optional<Json>(Json(false)) : std::nullopt;
    if (c == 'n') return literal("null") ? std::optional<Json>(Json()) : std::nullopt;
    if (c == '-' || (c >= '0' && c <= '9')) return number();
    fail("unexpected character");
    return std::nullopt;
  }

  std::optional<Json> number() {
    std::size_t start = m_pos;
    bool fraction = false;
    if (m_text[m_pos] == '-') ++m_pos;
    auto digits = [&] {
      std::size_t d = m_pos;
      while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') ++m_pos;
      return m_pos > d;
    };
    if (!digits()) {
      fail("bad number");
      return std::nullopt;
    }
    if (m_pos < m_text.size() && m_text[m_pos] == '.') {
      ++m_pos;
      fraction = true;
      if (!digits()) {
        fail("bad number");
        return std::nullopt;
      }
    }
    if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
      ++m_pos;
      fraction = true;
      if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) ++m_pos;
      if (!digits()) {
        fail("bad number");
        return std::nullopt;
      }
    }
    std::string token = m_text.substr(start, m_pos - start);
    if (!fraction) {
      errno = 0;
      char* end = nullptr;
      long long n = std::strtoll(token.c_str(), &end, 10);
      if (errno == 0) return Json(n);
    }
    return Json(std::strtod(token.c_str(), nullptr));
  }

  bool hex4(unsigned& out) {
    if (m_pos + 4 > m_text.size()) return fail("short \\u escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char h = m_text[m_pos++];
      out <<= 4;
      if (h >= '0' && h <= '9') out |= static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f') out |= static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') out |= static_cast<unsigned>(h - 'A' + 10);
      else return fail("bad \\u escape");
    }
    return true;
  }

  static void appendUtf8(std::string& s, unsigned cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  bool string(std::string& out) {
    ++m_pos;  // opening quote
    while (m_pos < m_text.size()) {
      char c = m_text[m_pos++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (m_pos >= m_text.size()) break;
      char e = m_text[m_pos++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned cp = 0;
          if (!hex4(cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00 && m_text.compare(m_pos, 2, "\\u") == 0) {
            m_pos += 2;
            unsigned low = 0;
            if (!hex4(low)) return false;
            if (low >= 0xDC00 && low < 0xE000) cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(out, cp);
          break;
        }
        default: return fail("bad escape");
      }
    }
    return fail("unterminated string");
  }

  std::optional<Json> array(int depth) {
    ++m_pos;
    Json::Array items;
    skipSpace();
    if (m_pos < m_text.size() && m_text[m_pos] == ']') {
      ++m_pos;
      return Json(std::move(items));
    }
    for (;;) {
      std::optional<Json> v = value(depth + 1);
      if (!v) return std::nullopt;
      items.push_back(std::move(*v));
      skipSpace();
      if (m_pos < m_text.size() && m_text[m_pos] == ',') {
        ++m_pos;
        continue;
      }
      if (m_pos < m_text.size() && m_text[m_pos] == ']') {
        ++m_pos;
        return Json(std::move(items));
      }
      fail("expected , or ]");
      return std::nullopt;
    }
  }

  std::optional<Json> object(int depth) {
    ++m_pos;
    Json::Object members;
    skipSpace();
    if (m_pos < m_text.size() && m_text[m_pos] == '}') {
      ++m_pos;
      return Json(std::move(members));
    }
    for (;;) {
      skipSpace();
      if (m_pos >= m_text.size() || m_text[m_pos] != '"') {
        fail("expected a member name");
        return std::nullopt;
      }
      std::string key;
      if (!string(key)) return std::nullopt;
      skipSpace();
      if (m_pos >= m_text.size() || m_text[m_pos] != ':') {
        fail("expected :");
        return std::nullopt;
      }
      ++m_pos;
      std::optional<Json> v = value(depth + 1);
      if (!v) return std::nullopt;
      members.emplace_back(std::move(key), std::move(*v));
      skipSpace();
      if (m_pos < m_text.size() && m_text[m_pos] == ',') {
        ++m_pos;
        continue;
      }
      if (m_pos < m_text.size() && m_text[m_pos] == '}') {
        ++m_pos;
        return Json(std::move(members));
      }
      fail("expected , or }");
      return std::nullopt;
    }
  }

  const std::string& m_text;
  std::size_t m_pos = 0;
  std::string m_error;
};

}  // namespace

bool Json::asBool(bool def) const {
  if (const bool* b = std::get_if<bool>(&m_value)) return *b;
  return def;
}

std::int64_t Json::asInt(std::int64_t def) const {
  if (const std::int64_t* n = std::get_if<std::int64_t>(&m_value)) return *n;
  if (const double* d = std::get_if<double>(&m_value)) return static_cast<std::int64_t>(*d);
  return def;
}

double Json::asDouble(double def) const {
  if (const double* d = std::get_if<double>(&m_value)) return *d;
  if (const std::int64_t* n = std::get_if<std::int64_t>(&m_value)) return static_cast<double>(*n);
  return def;
}

const std::string& Json::asString() const {
  if (const std::string* s = std::get_if<std::string>(&m_value)) return *s;
  return kEmptyString;
}

const Json::Array& Json::asArray() const {
  if (const Array* a = std::get_if<Array>(&m_value)) return *a;
  return kEmptyArray;
}

const Json::Object& Json::asObject() const {
  if (const Object* o = std::get_if<Object>(&m_value)) return *o;
  return kEmptyObject;
}

const Json* Json::find(const std::string& key) const {
  const Object* o = std::get_if<Object>(&m_value);
  if (!o) return nullptr;
  for (const auto& [k, v] : *o)
    if (k == key) return &v;
  return nullptr;
}

Json& Json::set(const std::string& key, Json value) {
  if (isNull()) m_value = Object();
  Object& o = std::get<Object>(m_value);
  for (auto& [k, v] : o) {
    if (k == key) {
      v = std::move(value);
      return v;
    }
  }
  o.emplace_back(key, std::move(value));
  return o.back().second;
}

Json& Json::push(Json value) {
  if (isNull()) m_value = Array();
  Array& a = std::get<Array>(m_value);
  a.push_back(std::move(value));
  return a.back();
}

std::string Json::dump(int indent) const {
  std::string out;
  dumpTo(out, indent, 0);
  return out;
}

void Json::dumpTo(std::string& out, int indent, int depth) const {
  switch (m_value.index()) {
    case 0: out += "null"; break;
    case 1: out += std::get<bool>(m_value) ? "true" : "false"; break;
    case 2: out += std::to_string(std::get<std::int64_t>(m_value)); break;
    case 3: {
      double d = std::get<double>(m_value);
      if (!std::isfinite(d)) {
        out += "null";  // JSON has no infinities
      } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g", d);
        out += buf;
      }
      break;
    }
    case 4: writeString(out, std::get<std::string>(m_value)); break;
    case 5: {
      const Array& a = std::get<Array>(m_value);
      out += '[';
      // Arrays of plain values stay on one line: the report's lists read better that way.
      bool flat = true;
      for (const Json& v : a) flat = flat && !v.isArray() && !v.isObject();
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (i) out += flat && indent > 0 ? ", " : ",";
        if (!flat) newline(out, indent, depth + 1);
        a[i].dumpTo(out, indent, depth + 1);
      }
      if (!flat && !a.empty()) newline(out, indent, depth);
      out += ']';
      break;
    }
    default: {
      const Object& o = std::get<Object>(m_value);
      out += '{';
      for (std::size_t i = 0; i < o.size(); ++i) {
        if (i) out += ',';
        newline(out, indent, depth + 1);
        writeString(out, o[i].first);
        out += indent > 0 ? ": " : ":";
        o[i].second.dumpTo(out, indent, depth + 1);
      }
      if (!o.empty()) newline(out, indent, depth);
      out += '}';
      break;
    }
  }
}

std::optional<Json> Json::parse(const std::string& text, std::string* error) {
  return Parser(text).document(error);
}

}  // namespace desktop
