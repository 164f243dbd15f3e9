// SlicedSprite: a sprite whose picture stretches to any content size without
// distorting its border — the picture is cut into a 3 x 3 grid; the corners keep
// their size, the edges stretch along their length and the centre both ways.
// Backgrounds of boxes and pop-ups use it.
//
// Owns: what a Sprite owns. Depends on: sprite.h, renderer.h.
//
// The grid comes from the cap insets: the rectangle (points, origin at the picture's
// top-left) of the stretchable middle. Zero insets take the middle third each way.
// When the content size is smaller than the two corners together, the corners shrink
// in proportion. The picture is used as it is stored (a trimmed frame slices its trimmed
// part); flips do not apply.
#pragma once

#include <string>

#include "engine/sprite.h"

namespace engine {

/// A picture stretched by a 3 x 3 grid (see the file comment).
class SlicedSprite : public Sprite {
 public:
  /// The picture `file` (cached; a missing file gives an empty sprite after one log line),
  /// sliced by `capInsets`. The content size starts as the picture's. Autoreleased.
  static SlicedSprite* create(const std::string& file, const Rect& capInsets = Rect());
  /// The cached frame `name`, sliced by `capInsets`. Autoreleased (empty when unknown).
  static SlicedSprite* createWithSpriteFrameName(const std::string& name,
                                                 const Rect& capInsets = Rect());
  /// A frame at hand (retained). Autoreleased.
  static SlicedSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());

  bool init() override;

  /// The stretchable middle (points, origin top-left of the picture); zero: the middle third.
  void setCapInsets(const Rect& capInsets) {
    m_capInsets = capInsets;
    markDrawChanged();
  }
  const Rect& getCapInsets() const { return m_capInsets; }
  /// The picture's own size in points (what the content size stretches).
  Size getOriginalSize() const { return m_quadSize; }

  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            Color3B color) override;

 private:
  Rect m_capInsets;
};

}  // namespace engine
