/*
 * Holds one picture's region, rotation and trim data in texture pixels, and derives the measures
 * in points from them on request. init() fills the fields and refuses a null texture; the getters
 * that return points divide by that texture's pixels per point, so they need an init() that
 * succeeded.
 */
#include "engine/sprite_frame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                 Vec2 offsetInPixels, Size originalSizeInPixels) {
  return createAutoreleased<SpriteFrame>(texture, rectInPixels, rotated, offsetInPixels,
                                         originalSizeInPixels);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
  if (!texture) return nullptr;
  Size size = texture->getContentSizeInPixels();
  return create(texture, Rect(0, 0, size.width, size.height));
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                       Vec2 offsetInPixels, Size originalSizeInPixels) {
  if (!texture) return false;
  m_texture = texture;
  m_rect = rectInPixels;
  m_rotated = rotated;
  m_offset = offsetInPixels;
  // Falls back to the region's size only when both sides are zero or less; a size with one
  // positive side is kept as given.
  m_originalSize = (originalSizeInPixels.width <= 0 && originalSizeInPixels.height <= 0)
                       ? rectInPixels.size
                       : originalSizeInPixels;
  return true;
}

Rect SpriteFrame::getRect() const {
  float s = m_texture->getPixelsPerPoint();
  return {m_rect.origin.x / s, m_rect.origin.y / s, m_rect.size.width / s, m_rect.size.height / s};
}

Vec2 SpriteFrame::getOffset() const { return m_offset / m_texture->getPixelsPerPoint(); }

Size SpriteFrame::getOriginalSize() const {
  return m_originalSize * (1.0f / m_texture->getPixelsPerPoint());
}

Vec2 SpriteFrame::getTrimmedOriginInPixels() const {
  // Centres the region, then shifts it: a 60x40 region in a 100x80 box with offset (-10, 5) starts
  // at (20 - 10, 20 + 5) = (10, 25).
  return {(m_originalSize.width - m_rect.size.width) / 2 + m_offset.x,
          (m_originalSize.height - m_rect.size.height) / 2 + m_offset.y};
}

}  // namespace engine
