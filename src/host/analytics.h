// The analytics bridge the game drives directly (session and plain named events),
// seen as an interface with a logging no-op default, plus the application key setting.
//
// Owns: the default bridge, the pointer to the installed one and the app key override.
// Depends on: engine/log.h.
//
// Events with a category, key and value do not come here: they go to the host method
// FlurryWithEventParam (host_calls.h). Game thread only.
#pragma once

#include <string>

namespace host {

/// The analytics calls; the default implementation only logs.
class AnalyticsBridge {
 public:
  virtual ~AnalyticsBridge() = default;
  /// Switches event logging on or off. Default: logs the switch.
  virtual void setEventLoggingEnabled(bool enabled);
  /// Switches the bridge's own debug log on or off. Default: logs the switch.
  virtual void setDebugLogEnabled(bool enabled);
  /// Starts (or restarts) a session for the application `appKey`. Default: logs.
  virtual void startSession(const std::string& appKey);
  /// Ends the running session. Default: logs.
  virtual void endSession();
  /// Logs the plain event `name`. Default: logs the name.
  virtual void logEvent(const std::string& name);
};

/// The installed bridge, or the logging default. The reference is valid until the next install.
AnalyticsBridge& analytics();
/// Installs `bridge` (not owned; it must outlive its installation). Null restores the default.
void setAnalytics(AnalyticsBridge* bridge);

/// Environment variable that sets the key when the host's configuration gives none.
inline constexpr const char* kAnalyticsAppKeyEnv = "TC_ANALYTICS_APP_KEY";

/// The analytics application key: the value given to setAnalyticsAppKey (the host's
/// configuration), else a non-empty $TC_ANALYTICS_APP_KEY, else empty. The key is a
/// setting, not built in: the shipped value lives in the host's configuration file.
std::string analyticsAppKey();
/// Sets the key (for example from the host's configuration); an empty text clears the override.
void setAnalyticsAppKey(const std::string& key);

}  // namespace host
