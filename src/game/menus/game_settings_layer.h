// Mode selection screen (placeholder until the real screen lands): an empty layer in its own scene.
#pragma once

#include "engine/layer.h"
#include "engine/scene.h"

class GameSettingsLayer : public engine::Layer {
 public:
  /// A new scene holding a new screen. Autoreleased; null only when out of memory.
  static engine::Scene* scene();
  /// A new screen, autoreleased; null when its initialisation fails.
  static GameSettingsLayer* create();
  bool init() override;
};
