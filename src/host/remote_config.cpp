/*
 * Turns JSON text, a file or a single KEY=VALUE string into a map of typed settings, checked
 * against one fixed catalogue. The fallback of a catalogue entry gives both the default and the
 * type, so lookups, checks and messages all start from it. Reader begins with a full set of
 * defaults and overwrites entries as it meets them, so a key left out keeps its default. A bad
 * value costs only its own key, while broken syntax discards everything read and returns the
 * defaults with one error. applyRemoteConfigSetting shares the same checks and leaves the given
 * map untouched when it refuses a setting.
 */
#include "host/remote_config.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace host {

namespace {

using S = std::string;

constexpr int kMaxCoins = 10000000;
// Colour indexes start at 0, so the highest one accepted is kSides - 1, which is 13.
constexpr int kSides = 14;  // the side table's kit colours

// The second initialiser fixes the key's type: false makes a true/false key, 0 a whole number, S()
// a text. The numbers after it are the inclusive bounds. Texts are wrapped in S because a bare
// literal is a pointer, which variant's original C++17 rules turn into a bool.
std::vector<RemoteConfigKey> makeCatalogue() {
  std::vector<RemoteConfigKey> c = {
      {"isFBEnabled", false},
      {"isGreedyGameOn", false},
      {"isBee7SDKOn", false},
      {"isBee7WallVisible", false},
      {"EnergyRefillAmountV19", 0, 0, 100},
      // 0 means no refill by time; the game guards the division.
      {"EnergyRefillSecondsV19", 0, 0, 7 * 24 * 3600},
      {"EnergylossperplayV19_tr", 0, 0, 100},
      {"EnergylossperplayV19_qp", 0, 0, 100},
      {"EnergylossperplayV19_ch", 0, 0, 100},
      {"EnergyRefillOnVideo", 0, 0, 100},
      {"fb_invite_energy_gain", 0, 0, 100},
      {"CoinsForFullEnergy", 0, 0, kMaxCoins},
      {"CoinsOnVideoWatch", 0, 0, kMaxCoins},
      {"CoinsForNbrStart", 50, 0, kMaxCoins},
      {"CoinsForNbrMultiplier", 2, 1, 100},
      {"DefColorIndexBatsman", 0, 0, kSides - 1},
      {"DefColorIndexBowler", 1, 0, kSides - 1},
      {"BallGapBetweenIngameAds", 0, 0, 10000},
      {"IncentOn", false},
      {"isHonorOn", false},
      {"tournament_available", false},
      {"isRewardOn", false},
      {"UserIsWinner", false},
      {"rewardPushNotification", false},
      {"bee7_bubble_index", 1, 1, 5},
      {"fb_login_show_probability", 0, 0, 1000000},
      {"fb_login_coins_reward", 1000, 0, kMaxCoins},
      {"fb_invite_out_of_energy_probability", 0, 0, 100},
      {"fb_login_msg_str", S()},
      {"fb_login_button_str", S()},
      {"fb_invite_button_str", S("INVITE FRIENDS")},
      {"fb_invite_response_str_single", S()},
      {"fb_invite_response_str_multiple", S()},
      {"FRND_CH_DATA_NAME", S()},
      {"FRND2_CH_DATA_NAME", S()},
      {"FRND2_CH_DATA_SCORE", 0, 0, 1000000},
      {"FRND2_CH_DATA_WIN_REWARD", 0, -kMaxCoins, kMaxCoins},
  };
  for (int i = 1; i <= 3; ++i) {
    const S n = std::to_string(i);
    // A whole number limited to 0 or 1, not a bool, so true in the file is refused for this key.
    c.push_back({"vb_enabled" + n, 0, 0, 1});
    c.push_back({"vb_duration" + n, 1, 1, 3600});
    for (const char* box : {"vb_p1x", "vb_p1y", "vb_p2x", "vb_p2y", "vb_width", "vb_height"})
      c.push_back({box + n, 0, 0, 100000});
    c.push_back({"vb_text" + n, S("Nice one.")});
    c.push_back({"vb_link" + n, S()});
  }
  // Set by member because stored comes after min and max, which positional initialisation would
  // have to spell out.
  RemoteConfigKey appKey{kAnalyticsAppKeySetting, S()};
  appKey.stored = false;
  c.push_back(appKey);
  return c;
}

// ---- A reader for one flat JSON object that knows the line of every key ----

class Reader {
 public:
  // Keeps a view and a reference, so both the text and the source name must outlive the Reader.
  Reader(std::string_view text, const std::string& source) : m_text(text), m_source(source) {}

  // Reads the one top-level object in a single pass. A helper called here that returns false has
  // already set m_error, so the read can go straight to failed(). Good for one call per Reader,
  // since the position is not rewound.
  RemoteConfigRead read() {
    RemoteConfigRead out;
    out.values = remoteConfigDefaults();
    std::map<std::string, int> seenAt;
    skipSpace();
    if (!expect('{', "the file to begin with {")) return failed(out);
    skipSpace();
    // The loop below insists on a key first, so an empty object is taken here. For the same reason
    // a comma right before the closing brace is an error.
    if (peek() == '}') {
      ++m_pos;
    } else {
      for (;;) {
        skipSpace();
        // Taken before the value is read, so a problem names the key's line even when the value
        // stands on a later one.
        const int keyLine = m_line;
        std::string key;
        if (peek() != '"' || !readString(key)) {
          if (m_error.empty()) fail("a key in double quotes");
          return failed(out);
        }
        skipSpace();
        if (!expect(':', "a : after the key")) return failed(out);
        skipSpace();
        std::optional<RemoteConfigValue> value;
        std::string notAValue;
        // False means broken syntax and ends the read. A well-formed value that no key takes, such
        // as null or a list, returns true with value left empty, so note() can report it against
        // its key.
        if (!readValue(value, notAValue)) return failed(out);
        note(out, seenAt, key, keyLine, value, notAValue);
        skipSpace();
        if (peek() == ',') {
          ++m_pos;
          continue;
        }
        if (!expect('}', "a , or the closing }")) return failed(out);
        break;
      }
    }
    skipSpace();
    // Trailing text voids the values already noted too: two objects in a row are an error, not a
    // win for the first.
    if (m_pos < m_text.size()) {
      fail("nothing after the closing }");
      return failed(out);
    }
    return out;
  }

 private:
  std::string where(int line) const { return m_source + ":" + std::to_string(line) + ": "; }

  // Decides what one key does to the result. An unknown key only adds a problem, so values never
  // gains a name outside the catalogue.
  void note(RemoteConfigRead& out, std::map<std::string, int>& seenAt, const std::string& key,
            int line, const std::optional<RemoteConfigValue>& value, const std::string& notAValue) {
    const RemoteConfigKey* entry = findRemoteConfigKey(key);
    if (!entry) {
      out.problems.push_back(where(line) + key + ": not a key of the remote configuration; ignored");
      return;
    }
    if (auto seen = seenAt.find(key); seen != seenAt.end())
      out.problems.push_back(where(line) + key + ": given again (first on line " +
                             std::to_string(seen->second) + "); this one counts");
    seenAt[key] = line;
    // With no value, the message is built from the description, as in: wants a whole number, not
    // the number 1.5.
    std::string why = value ? checkRemoteValue(*entry, *value) : "wants " +
                      std::string(remoteValueTypeName(entry->fallback)) + ", not " + notAValue;
    if (!why.empty()) {
      // Needed although the map began with defaults: an earlier occurrence of the same key may
      // have replaced this one. The last occurrence counts even when it is bad.
      out.values[key] = entry->fallback;
      out.problems.push_back(where(line) + key + ": " + why + "; the default " +
                             remoteValueText(entry->fallback) + " is used");
      return;
    }
    out.values[key] = *value;
  }

  // Drops the values and problems noted so far, so a caller never sees a half-read file. The
  // reference is to read()'s local, which is copied into its return value.
  RemoteConfigRead& failed(RemoteConfigRead& out) {
    out.values = remoteConfigDefaults();
    out.problems.clear();
    out.error = m_error;
    return out;
  }

  // Gives NUL at the end, so callers can compare without a bounds check.
  char peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
  bool atEnd() const { return m_pos >= m_text.size(); }

  // Counts the line breaks it passes. readString refuses raw ones and skipNested counts its own,
  // which keeps m_line right for later messages.
  void skipSpace() {
    while (!atEnd()) {
      char c = m_text[m_pos];
      if (c == '\n') ++m_line;
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
      ++m_pos;
    }
  }

  // Keeps only the first message. What was found is whatever stands at m_pos at the time of the
  // call. The constant false lets callers fail and return in one statement.
  bool fail(const std::string& wanted) {
    if (m_error.empty()) {
      std::string got = atEnd() ? "the end of the file" : std::string("'") + peek() + "'";
      m_error = where(m_line) + "expected " + wanted + ", found " + got;
    }
    return false;
  }

  bool expect(char c, const char* wanted) {
    if (peek() != c) return fail(wanted);
    ++m_pos;
    return true;
  }

  // Six bits go into each byte after the lead byte, whose high bits tell the length: U+20AC
  // becomes E2 82 AC. The caller has already replaced lone surrogates.
  static void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // The length test up front lets the loop read without bounds checks. Each digit shifts the
  // earlier ones up four bits; out is written only on success.
  bool readHex4(unsigned& out) {
    if (m_pos + 4 > m_text.size()) return fail("four hex digits after \\u");
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = m_text[m_pos++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
      else return fail("four hex digits after \\u");
    }
    out = v;
    return true;
  }

  // At the opening quote.
  bool readString(std::string& out) {
    // Skips the opening quote. Other bytes are copied as they stand and only escapes are decoded.
    // Appends to out, so callers pass an empty string.
    ++m_pos;
    while (!atEnd()) {
      char c = m_text[m_pos++];
      if (c == '"') return true;
      if (c == '\n') {
        // Steps back onto the line break without counting it, so the error names the line where
        // the text began.
        --m_pos;
        return fail("the closing \" of the text on this line");
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (atEnd()) break;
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
          if (!readHex4(cp)) return false;
          // A surrogate pair makes one character; half of one stands for none and reads as
          // U+FFFD (an escape after a lone high half is read on its own).
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            const std::size_t afterHigh = m_pos;
            unsigned low = 0;
            // m_pos may equal the size here; substr allows that and gives an empty view, so low
            // stays 0 and the high half counts as lone.
            if (m_text.substr(m_pos, 2) == "\\u") {
              m_pos += 2;
              if (!readHex4(low)) return false;
            }
            if (low >= 0xDC00 && low <= 0xDFFF) {
              // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else {
              cp = 0xFFFD;
              m_pos = afterHigh;
            }
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
          }
          appendUtf8(out, cp);
          break;
        }
        default: --m_pos; return fail("an escape such as \\n or \\\" after the backslash");
      }
    }
    return fail("the closing \" of the text");
  }

  // Moves on only when the whole word matches, so the next candidate can be tried from the same
  // place. What follows is left to the caller: trueX reads as true, then read() fails on the X.
  bool readWord(const char* word) {
    std::string_view w(word);
    if (m_text.substr(m_pos, w.size()) != w) return false;
    m_pos += w.size();
    return true;
  }

  // Nested arrays and objects are read only to be skipped: no key takes one.
  bool skipNested() {
    // The caller stands on an opening bracket, so depth reaches 1 before the test for 0. Texts go
    // through readString so that brackets inside them are not counted.
    int depth = 0;
    while (!atEnd()) {
      char c = peek();
      if (c == '"') {
        std::string ignored;
        if (!readString(ignored)) return false;
        continue;
      }
      if (c == '\n') ++m_line;
      if (c == '[' || c == '{') ++depth;
      if (c == ']' || c == '}') --depth;
      ++m_pos;
      if (depth == 0) return true;
    }
    return fail("the end of the list or object");
  }

  // A value: `value` is set for true/false, whole numbers and texts; other values leave it
  // empty and say what they are in `what`.
  bool readValue(std::optional<RemoteConfigValue>& value, std::string& what) {
    char c = peek();
    if (c == '"') {
      std::string s;
      if (!readString(s)) return false;
      value = s;
      return true;
    }
    if (readWord("true")) return value = true, true;
    if (readWord("false")) return value = false, true;
    if (readWord("null")) return what = "null", true;
    if (c == '[' || c == '{') {
      what = c == '[' ? "a list" : "an object";
      return skipNested();
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t start = m_pos;
      if (c == '-') ++m_pos;
      bool fraction = false;
      while (!atEnd()) {
        char d = peek();
        if (d >= '0' && d <= '9') {
          ++m_pos;
        } else if (d == '.' || d == 'e' || d == 'E' || d == '+' || d == '-') {
          // Marks the number as not whole, even for 1.0 or 1e3. That costs the key its value but
          // not the file.
          fraction = true;
          ++m_pos;
        } else {
          break;
        }
      }
      std::string_view digits = m_text.substr(start, m_pos - start);
      if (fraction) return what = "the number " + std::string(digits), true;
      // The wider type lets 3000000000 parse and then be reported as too large. Beyond long long,
      // from_chars reports out of range, which also costs only the key. A lone minus has no digits
      // and fails the whole file.
      long long n = 0;
      auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      if (ec != std::errc() || ptr != digits.data() + digits.size()) {
        if (ec == std::errc::result_out_of_range) return what = "the number " + std::string(digits), true;
        return fail("a number");
      }
      if (n < INT_MIN || n > INT_MAX) return what = "the number " + std::string(digits) + " (too large)", true;
      value = static_cast<int>(n);
      return true;
    }
    return fail("a value (true, false, a number or a text in double quotes)");
  }

  std::string_view m_text;
  const std::string& m_source;
  std::size_t m_pos = 0;
  int m_line = 1;
  std::string m_error;
};

}  // namespace

// Built once, on the first call, and kept until the program ends, so pointers from
// findRemoteConfigKey stay valid.
const std::vector<RemoteConfigKey>& remoteConfigCatalogue() {
  static const std::vector<RemoteConfigKey> catalogue = makeCatalogue();
  return catalogue;
}

const RemoteConfigKey* findRemoteConfigKey(std::string_view name) {
  for (const RemoteConfigKey& k : remoteConfigCatalogue())
    if (k.name == name) return &k;
  return nullptr;
}

// Includes the analytics key, although its entry has stored set to false.
RemoteConfig remoteConfigDefaults() {
  RemoteConfig out;
  for (const RemoteConfigKey& k : remoteConfigCatalogue()) out[k.name] = k.fallback;
  return out;
}

const char* remoteValueTypeName(const RemoteConfigValue& value) {
  if (std::holds_alternative<bool>(value)) return "true or false";
  if (std::holds_alternative<int>(value)) return "a whole number";
  return "a text";
}

std::string remoteValueText(const RemoteConfigValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  // std::get throws on the wrong alternative, but only a text gets this far.
  return "\"" + std::get<std::string>(value) + "\"";
}

std::string checkRemoteValue(const RemoteConfigKey& key, const RemoteConfigValue& value) {
  // Compares the alternatives held, with no conversion: 1 is refused for a true/false key. Past
  // this test an int value means the key has int bounds, both inclusive.
  if (value.index() != key.fallback.index())
    return std::string("wants ") + remoteValueTypeName(key.fallback) + ", not " +
           remoteValueText(value);
  if (const int* i = std::get_if<int>(&value); i && (*i < key.min || *i > key.max))
    return "wants " + std::to_string(key.min) + " to " + std::to_string(key.max) + ", not " +
           std::to_string(*i);
  return std::string();
}

RemoteConfigRead parseRemoteConfig(std::string_view text, const std::string& source) {
  return Reader(text, source).read();
}

RemoteConfigRead readRemoteConfigFile(const std::string& path) {
  // Binary mode leaves line ends as they are; skipSpace accepts the carriage return and counts
  // only the newline.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    RemoteConfigRead out;
    out.values = remoteConfigDefaults();
    out.error = path + ": cannot be read";
    return out;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseRemoteConfig(text.str(), path);
}

std::string applyRemoteConfigSetting(const std::string& setting, RemoteConfig& config) {
  // Splits at the first =, so vb_link1=a=b gives the text a=b. An empty key is refused, but an
  // empty value is a valid text.
  const std::size_t eq = setting.find('=');
  if (eq == std::string::npos || eq == 0) return "wants KEY=VALUE, got \"" + setting + "\"";
  const std::string key = setting.substr(0, eq);
  const std::string text = setting.substr(eq + 1);
  const RemoteConfigKey* entry = findRemoteConfigKey(key);
  if (!entry) return key + ": not a key of the remote configuration";
  // Stays a text unless it reads as the key's type, so a failed conversion is caught below as a
  // type mismatch: IncentOn=yes gives wants true or false, not "yes".
  RemoteConfigValue value = text;
  if (std::holds_alternative<bool>(entry->fallback)) {
    if (text == "true" || text == "false") value = text == "true";
  } else if (std::holds_alternative<int>(entry->fallback)) {
    int n = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars does not take a leading plus.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, n);
    // from_chars stops at the first odd character without an error, so ptr == end is what refuses
    // 12abc.
    if (begin != end && ec == std::errc() && ptr == end) value = n;
  }
  if (std::string why = checkRemoteValue(*entry, value); !why.empty()) return key + ": " + why;
  config[key] = value;
  return std::string();
}

// The path is fixed by a macro at compile time, not looked up at run time.
std::string defaultRemoteConfigPath() {
#ifdef TC_REMOTE_CONFIG_FILE
  return TC_REMOTE_CONFIG_FILE;
#else
  return std::string();
#endif
}

}  // namespace host
