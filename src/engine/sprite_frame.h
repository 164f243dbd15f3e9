// SpriteFrame: one picture inside a texture — the region of the texture, whether
// the packer stored it turned a quarter turn, and how the (possibly trimmed)
// region sits inside the picture's original, untrimmed box.
//
// Conventions (those of the sheet files the asset generator writes):
//   - rectInPixels: x, y from the texture's top-left corner; width and height are
//     the picture's own (upright) size. A rotated frame occupies height x width
//     pixels of the texture: the packer turned it 90 degrees clockwise.
//   - offsetInPixels: how far the centre of the trimmed region lies from the centre
//     of the original box, x to the right and y up.
//   - originalSizeInPixels: the untrimmed size; a sprite showing the frame has this
//     size (in points).
//
// Owns: one reference to its texture. Depends on: texture.h.
#pragma once

#include "engine/ref.h"
#include "engine/texture.h"
#include "engine/types.h"

namespace engine {

/// One picture of a texture (see the file comment for the conventions).
class SpriteFrame : public Ref {
 public:
  /// A frame of `texture` (retained). An empty `originalSizeInPixels` means the rect's size.
  /// Autoreleased; null when `texture` is null.
  static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels, bool rotated = false,
                             Vec2 offsetInPixels = {}, Size originalSizeInPixels = {});
  /// A frame showing the whole of `texture`. Autoreleased; null when `texture` is null.
  static SpriteFrame* createWithTexture(Texture2D* texture);

  /// Second phase of create(); false without a texture.
  bool init(Texture2D* texture, const Rect& rectInPixels, bool rotated, Vec2 offsetInPixels,
            Size originalSizeInPixels);

  /// The texture shown. Owned by the frame (retained while the frame lives).
  Texture2D* getTexture() const { return m_texture.get(); }
  /// Region of the texture (see the conventions above).
  const Rect& getRectInPixels() const { return m_rect; }
  bool isRotated() const { return m_rotated; }
  const Vec2& getOffsetInPixels() const { return m_offset; }
  const Size& getOriginalSizeInPixels() const { return m_originalSize; }

  /// The same measures in design points (pixels / the texture's pixels per point).
  Rect getRect() const;
  Vec2 getOffset() const;
  Size getOriginalSize() const;

  /// Lower-left corner of the trimmed region inside the original box, in pixels, y up.
  Vec2 getTrimmedOriginInPixels() const;

 private:
  RefPtr<Texture2D> m_texture;
  Rect m_rect;
  bool m_rotated = false;
  Vec2 m_offset;
  Size m_originalSize;
};

}  // namespace engine
