// The animated match intro (placeholder until the real screen lands): waits one
// second, then posts "ingameAnimationRemoved" as the finished intro does.
#pragma once

#include "engine/layer.h"
#include "engine/scene.h"

class IngameIntroAnim : public engine::Layer {
 public:
  /// A new scene holding a new intro of `animationType`. Autoreleased; null only when out
  /// of memory.
  static engine::Scene* scene(int animationType);
  /// A new intro, autoreleased; null when its initialisation fails.
  static IngameIntroAnim* create(int animationType);
  bool init(int animationType);

 private:
  int m_animationType = 0;
};
