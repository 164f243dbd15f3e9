// The match layer (placeholder until the real match lands): an empty layer that the
// game manager can build, pause and notify.
#pragma once

#include "engine/layer.h"

class GameLayer_Cric : public engine::Layer {
 public:
  /// A new match layer, autoreleased; null when its initialisation fails.
  static GameLayer_Cric* create();
  bool init() override;
  /// Opens the match's pause screen.
  void cb_pause(engine::Ref* sender);
  /// The host closed an interstitial during the match.
  void onInterstitialDismiss(engine::Ref* object) {}

  /// Times cb_pause ran (the placeholder's only trace of a pause screen).
  int pauseCount = 0;
};
