// The floating ad unit of the advertising kit, as the match screens call it.
// Forwards to the installed kit (host/advertising_kit.h); the kit itself is started by
// the game manager on entering the start state when "isGreedyGameOn" is set.
// Owns nothing (static forwards only). Depends on host/advertising_kit.h.
#pragma once

#include <string>

#include "host/advertising_kit.h"

/// The match screens' view of the advertising kit; calls return at once.
struct GreedyGameSDK {
  /// Shows the floating ad unit `unitName` (the match screens use "float-1223").
  static void fetchAdHead(const std::string& unitName) { host::advertisingKit().fetchAdHead(unitName); }
  /// Removes the floating ad unit.
  static void removeAdHead() { host::advertisingKit().removeAdHead(); }
};
