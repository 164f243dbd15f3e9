/*
 * Supplies the logging fallback for analytics calls and resolves the application key. Both follow
 * the same pattern: a value set at run time wins, and clearing it brings the fallback back.
 */
#include "host/analytics.h"

#include <cstdlib>

#include "engine/log.h"

namespace host {

void AnalyticsBridge::setEventLoggingEnabled(bool enabled) {
  engine::log("Analytics event logging %s", enabled ? "on" : "off");
}

void AnalyticsBridge::setDebugLogEnabled(bool enabled) {
  engine::log("Analytics debug log %s", enabled ? "on" : "off");
}

void AnalyticsBridge::startSession(const std::string&) {
  // The key is a credential of the shipped app: it stays out of the log.
  engine::log("Analytics session started");
}

void AnalyticsBridge::endSession() { engine::log("Analytics session ended"); }

void AnalyticsBridge::logEvent(const std::string& name) {
  engine::log("Analytics event %s", name.c_str());
}

namespace {
AnalyticsBridge* g_installedBridge = nullptr;  // not owned
std::string g_appKeyOverride;
}  // namespace

// The fallback is built on first use, and the pointer is checked at every call, so an install
// takes effect at once.
AnalyticsBridge& analytics() {
  static AnalyticsBridge defaultBridge;
  return g_installedBridge ? *g_installedBridge : defaultBridge;
}

void setAnalytics(AnalyticsBridge* bridge) { g_installedBridge = bridge; }

std::string analyticsAppKey() {
  if (!g_appKeyOverride.empty()) return g_appKeyOverride;
  // A variable that is set but empty counts as not set. It is read at every call while no override
  // is in place.
  if (const char* env = std::getenv(kAnalyticsAppKeyEnv); env && *env) return env;
  return std::string();
}

void setAnalyticsAppKey(const std::string& key) { g_appKeyOverride = key; }

}  // namespace host
