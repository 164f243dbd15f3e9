// The desktop host's remote configuration file and its KEY=VALUE settings: any text gives
// every catalogue key a value that fits the key (the default where the text had none that
// fits), a problem line for each value it set aside, and a whole-file error only with the
// defaults.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "host/remote_config.h"

namespace {

void expectEveryKeyFits(const host::RemoteConfig& values) {
  for (const host::RemoteConfigKey& key : host::remoteConfigCatalogue()) {
    auto it = values.find(key.name);
    FUZZ_CHECK(it != values.end());
    FUZZ_CHECK(host::checkRemoteValue(key, it->second).empty());
  }
  for (const auto& [name, value] : values) FUZZ_CHECK(host::findRemoteConfigKey(name) != nullptr);
}

// `text` as a JSON string the reader takes back byte for byte.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned char>(c));
      out += esc;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string fileText(const host::RemoteConfigValue& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) return quoted(*s);
  return host::remoteValueText(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const host::RemoteConfigRead read = host::parseRemoteConfig(text, "remote_config.json");
  expectEveryKeyFits(read.values);
  if (!read.ok()) FUZZ_CHECK(read.values == host::remoteConfigDefaults());
  for (const std::string& problem : read.problems) FUZZ_CHECK(!problem.empty());
  // Escapes never make malformed text out of well-formed text.
  if (fuzzsupport::isUtf8(text))
    for (const auto& [name, value] : read.values)
      if (const std::string* s = std::get_if<std::string>(&value)) FUZZ_CHECK(fuzzsupport::isUtf8(*s));

  // What was read, written back as a file, reads the same and clean.
  std::string again = "{";
  for (const auto& [name, value] : read.values) {
    if (again.size() > 1) again += ",";
    again += "\n  " + quoted(name) + ": " + fileText(value);
  }
  again += "\n}\n";
  const host::RemoteConfigRead reread = host::parseRemoteConfig(again, "again.json");
  FUZZ_CHECK(reread.ok());
  FUZZ_CHECK(reread.problems.empty());
  FUZZ_CHECK(reread.values == read.values);

  // The text as one command-line setting: applied only when it fits.
  host::RemoteConfig config = host::remoteConfigDefaults();
  const std::string why = host::applyRemoteConfigSetting(text, config);
  expectEveryKeyFits(config);
  if (!why.empty()) FUZZ_CHECK(config == host::remoteConfigDefaults());
  return 0;
}
