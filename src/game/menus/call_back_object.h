// CallBackObject: the small shared object a modal screen (coin shop, out-of-energy
// screen) hands to its opener with its close and purchase notifications. It says
// whether the screen was left without its reward (`isCancelled`) and which shop
// action happened (`eventSuffix`, appended to the opener's analytics code).
//
// Reference-counted because the opener keeps it after its creator is gone: every
// holder keeps it in an engine::RefPtr.
//
// Owns: its two fields. Depends on: engine/ref.h.
#pragma once

#include <string>

#include "engine/ref.h"

class CallBackObject : public engine::Ref {
 public:
  /// A new object with `isCancelled` false and an empty `eventSuffix`, autoreleased.
  static CallBackObject* create() { return engine::createAutoreleased<CallBackObject>(); }
  /// Used by create(); always succeeds.
  bool init() { return true; }

  /// The screen was closed by its BACK without granting its reward.
  bool isCancelled = false;
  /// Suffix of the opener's analytics event: "_INAPP_SELECTED_<tag>", "_INAPP_VIDEO" or "_INAPP_SHOP".
  std::string eventSuffix;
};
