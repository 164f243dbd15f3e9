// Sprite: a node that shows a picture — a whole texture, a rectangle of one, or a
// sprite frame from a sheet (trimmed and rotated frames are put back in place).
//
// Owns: one reference to its texture and to the frame it shows.
// Depends on: node.h (base), renderer.h (drawing), texture.h, texture_cache.h,
// sprite_frame.h, sprite_frame_cache.h.
//
// Size and placement: the content size is the picture's original (untrimmed) size in
// points, the anchor is the centre by default. Colour tints the picture (multiplies
// its texels) and opacity fades it; both cascade from ancestors that ask for it.
// Every change of picture ends in setContentSize, which tells cached pictures holding the
// sprite (see CachedNode).
// A picture that cannot be found leaves the sprite empty (nothing drawn, content size
// zero) after one log line; it is never a crash nor a null sprite.
#pragma once

#include <string>

#include "engine/node.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace engine {

/// A node showing a picture (see the file comment).
class Sprite : public Node {
 public:
  /// An empty sprite (no picture yet). Autoreleased.
  static Sprite* create();
  /// The whole picture `file` (looked up through the search paths; cached). Autoreleased;
  /// an empty sprite when the file is missing or broken.
  static Sprite* create(const std::string& file);
  /// The rectangle `rect` (points, origin top-left of the picture) of the picture `file`.
  static Sprite* create(const std::string& file, const Rect& rect);
  /// The whole of `texture` (retained; null gives an empty sprite). Autoreleased.
  static Sprite* createWithTexture(Texture2D* texture);
  /// A rectangle (points, origin top-left) of `texture`. `rotated`: stored a quarter turn
  /// clockwise, as in sprite sheets.
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  /// The frame `frame` (retained; null gives an empty sprite). Autoreleased.
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  /// The cached frame called `name`. Autoreleased; an empty sprite when no such frame is
  /// cached (the frame cache logs the name once).
  static Sprite* createWithSpriteFrameName(const std::string& name);

  Sprite();
  ~Sprite() override;
  bool init() override;
  /// Second phases of the create functions; they always succeed (a missing picture leaves the sprite empty).
  bool initWithFile(const std::string& file);
  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
  bool initWithSpriteFrame(SpriteFrame* frame);

  // --- what is shown --------------------------------------------------------------

  /// Shows the whole of `texture` (null empties the sprite); the content size follows.
  virtual void setTexture(Texture2D* texture);
  /// Shows the whole picture `file` (cached); a missing file empties the sprite.
  void setTexture(const std::string& file);
  /// The texture shown, or null. Owned by the sprite (and whoever else retains it).
  Texture2D* getTexture() const { return m_texture.get(); }

  /// Shows the rectangle `rect` (points, origin top-left) of the current texture; the content
  /// size becomes the rectangle's size.
  void setTextureRect(const Rect& rect);
  /// As above; `rotated` as in sheets, `untrimmedSize` the content size (the rectangle sits
  /// centred in it).
  void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  /// The rectangle of the texture shown, in points (origin top-left).
  Rect getTextureRect() const;
  bool isTextureRectRotated() const { return m_rotated; }

  /// Shows `frame` (retained; null is ignored); the content size becomes its original size.
  virtual void setSpriteFrame(SpriteFrame* frame);
  /// Shows the cached frame `name`; an unknown name leaves the sprite as it is (the frame
  /// cache logs the name once).
  void setSpriteFrame(const std::string& name);
  /// The frame last set (null after a texture or rectangle was set). Owned by the sprite.
  SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
  /// True when the sprite shows exactly the picture of `frame` (same texture and region).
  bool isFrameDisplayed(const SpriteFrame* frame) const;
  /// A frame describing what the sprite shows now (the frame last set, or a new one made
  /// from the texture and rectangle); null when it shows nothing. Autoreleased when new.
  SpriteFrame* getDisplayedFrame() const;

  // --- mirroring ---------------------------------------------------------------------

  /// Mirrors the picture left-right inside its box (children and the box are not mirrored).
  void setFlippedX(bool flipped) {
    m_flippedX = flipped;
    markDrawChanged();
  }
  bool isFlippedX() const { return m_flippedX; }
  /// Mirrors the picture top-bottom inside its box.
  void setFlippedY(bool flipped) {
    m_flippedY = flipped;
    markDrawChanged();
  }
  bool isFlippedY() const { return m_flippedY; }

  // --- drawing -----------------------------------------------------------------------------

  /// Additive blending (glows, lights) instead of ordinary alpha blending.
  void setAdditiveBlending(bool additive) {
    m_additive = additive;
    markDrawChanged();
  }
  bool isAdditiveBlending() const { return m_additive; }

  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            Color3B color) override;

 protected:
  /// Maps the picture's quad (0,0)..(quad size) into the node's own space (trim and flips).
  AffineTransform quadToNode() const;
  /// Points per pixel of the current texture.
  float pointsPerPixel() const;
  /// Forgets the picture (content size zero).
  void clearPicture();

  RefPtr<Texture2D> m_texture;
  RefPtr<SpriteFrame> m_frame;
  Rect m_rectInPixels;      // region of the texture (picture's own width and height)
  bool m_rotated = false;
  Vec2 m_trimOrigin;        // lower-left of the drawn quad inside the box, points
  Size m_quadSize;          // size of the drawn quad, points
  bool m_flippedX = false;
  bool m_flippedY = false;
  bool m_additive = false;
};

}  // namespace engine
