// The remote configuration a host supplies: the catalogue of every key it writes into the
// store (with its type, the game's default and the values that make sense), and the JSON
// file the desktop host reads it from at launch.
//
// Owns: the catalogue and the file reader. Depends on the standard library only.
//
// The file is one JSON object of keys and values (true/false, whole numbers, texts). A
// value of the wrong type, out of its range, or a key the catalogue does not know is a
// problem reported with the key and the line it stands on; that key then takes its
// default and the rest of the file still counts. Text that is not such an object at all
// is an error for the whole file.
#pragma once

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

/// A value of the remote configuration the host writes into the store.
using RemoteConfigValue = std::variant<bool, int, std::string>;
using RemoteConfig = std::map<std::string, RemoteConfigValue>;

/// One key the host supplies.
struct RemoteConfigKey {
  std::string name;
  /// The default, which also gives the key's type.
  RemoteConfigValue fallback;
  /// Whole numbers only: the values accepted.
  int min = INT_MIN;
  int max = INT_MAX;
  /// False for the host's own settings that never go into the store (the analytics key).
  bool stored = true;
};

/// The key of the analytics application key (a host setting, not a store value).
inline constexpr const char* kAnalyticsAppKeySetting = "analytics_app_key";

/// Every key the host supplies, in catalogue order.
const std::vector<RemoteConfigKey>& remoteConfigCatalogue();
/// The catalogue entry of `name`, or null.
const RemoteConfigKey* findRemoteConfigKey(std::string_view name);
/// Every key at its default.
RemoteConfig remoteConfigDefaults();
/// "bool", "whole number" or "text".
const char* remoteValueTypeName(const RemoteConfigValue& value);
/// A value as the file writes it: true, 12, "text".
std::string remoteValueText(const RemoteConfigValue& value);

/// Why `value` does not fit `key` (type or range), or empty when it does.
std::string checkRemoteValue(const RemoteConfigKey& key, const RemoteConfigValue& value);

/// What reading a configuration gave.
struct RemoteConfigRead {
  /// Every catalogue key: the value read, or the default where it was missing or wrong.
  RemoteConfig values;
  /// One line per problem: "FILE:LINE: KEY: why; the default D is used".
  std::vector<std::string> problems;
  /// Non-empty when the text as a whole could not be read ("FILE:LINE: why"); `values` then
  /// holds the defaults.
  std::string error;
  bool ok() const { return error.empty(); }
};

/// Reads configuration text; `source` names it in the messages.
RemoteConfigRead parseRemoteConfig(std::string_view text, const std::string& source);
/// Reads the file at `path`; a file that cannot be opened is an error.
RemoteConfigRead readRemoteConfigFile(const std::string& path);

/// Applies "KEY=VALUE" to `config`: the value is read as the key's type. Returns why it
/// cannot be applied (unknown key, wrong type, out of range, no '='), or empty.
std::string applyRemoteConfigSetting(const std::string& setting, RemoteConfig& config);

/// The project's configuration file (config/remote_config.json of the source tree), or
/// empty when the build does not know one.
std::string defaultRemoteConfigPath();

}  // namespace host
