// Main menu screen (placeholder until the real screen lands): an empty layer that
// the game manager can build, show and notify.
#pragma once

#include "engine/layer.h"
#include "engine/scene.h"

class MainMenuLayer : public engine::Layer {
 public:
  /// A new scene holding a new main menu. Autoreleased; null only when out of memory.
  static engine::Scene* scene();
  /// A new main menu, autoreleased; null when its initialisation fails.
  static MainMenuLayer* create();
  bool init() override;
  /// The host closed an interstitial while this menu was showing.
  void onInterstitialDismiss(engine::Ref* object) {}
};
