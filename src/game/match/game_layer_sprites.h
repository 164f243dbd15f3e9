// Small sprite helpers shared by the match layer's source files (not part of its interface).
// Owns nothing. Depends on the engine's sprites and frame cache and the asset catalogue.
#pragma once

#include <string>

#include "game/assets/asset_names.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/types.h"

namespace matchsprites {

/// A sprite of the sheet frame `name` when a loaded sheet has it, else of the picture file
/// `name`. Autoreleased; never null (an empty sprite when neither exists).
inline engine::Sprite* make(const std::string& name) {
  if (engine::SpriteFrameCache::shared().hasSpriteFrame(name))
    return engine::Sprite::createWithSpriteFrameName(name);
  return engine::Sprite::create(name);
}

/// Shows the frame or picture `name` on `sprite` (not retained); a null sprite or an empty
/// name does nothing.
inline void show(engine::Sprite* sprite, const std::string& name) {
  if (!sprite || name.empty()) return;
  if (engine::SpriteFrameCache::shared().hasSpriteFrame(name))
    sprite->setSpriteFrame(name);
  else
    sprite->setTexture(name);
}

/// Kit colour of side 0..13.
inline engine::Color3B kitColour(int side) {
  const unsigned rgb = assets::sideKitColour(side);
  return engine::Color3B(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                         static_cast<uint8_t>(rgb));
}

}  // namespace matchsprites
