/*
 * Supplies the kit used when none is installed, and the one access point that chooses between it
 * and an installed one. The default drops both callbacks, so a caller must not wait for an event
 * or progress from it.
 */
#include "host/advertising_kit.h"

#include "engine/log.h"

namespace host {

void AdvertisingKit::initialize(EventCallback, ProgressCallback) {
  engine::log("GreedyGame initialize (no advertising kit on this platform)");
}

void AdvertisingKit::fetchAdHead(const std::string& unitName) {
  engine::log("GreedyGame fetchAdHead %s", unitName.c_str());
}

void AdvertisingKit::removeAdHead() { engine::log("GreedyGame removeAdHead"); }

std::string AdvertisingKit::activeAssetFolder() const { return {}; }

namespace {
AdvertisingKit* g_installedKit = nullptr;  // not owned
}  // namespace

// The choice is made at every call, so a newly installed kit serves the next one.
AdvertisingKit& advertisingKit() {
  static AdvertisingKit defaultKit;
  return g_installedKit ? *g_installedKit : defaultKit;
}

void setAdvertisingKit(AdvertisingKit* kit) { g_installedKit = kit; }

}  // namespace host
