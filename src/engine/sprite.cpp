/*
 * Turns a whole texture, a rectangle of one or a sprite frame into a quad placed inside a node's
 * box. The setters reduce their input to one shared state: the region in texture pixels, the quad
 * size and trim origin in points, and the content size. draw() reads that state and puts
 * quadToNode() in front of the world transform. The texture has to be in place before the region
 * is worked out, because the factor between points and pixels comes from it.
 */
#include "engine/sprite.h"

#include <SDL.h>

#include "engine/renderer.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "engine_internal/render_device.h"
#include "engine_internal/texture_pixels.h"

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
  Sprite* sprite = create();
  if (sprite) sprite->setTexture(file);
  return sprite;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  Sprite* sprite = create();
  if (!sprite) return nullptr;
  // A failed load skips this step, so the caller still gets an empty sprite rather than null.
  if (Texture2D* texture = TextureCache::shared().addImage(file))
    sprite->initWithTexture(texture, rect, false);
  return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  Sprite* sprite = create();
  if (sprite) sprite->setTexture(texture);
  return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  Sprite* sprite = create();
  if (sprite) sprite->initWithTexture(texture, rect, rotated);
  return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  Sprite* sprite = create();
  if (sprite) sprite->setSpriteFrame(frame);
  return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  Sprite* sprite = create();
  if (sprite) sprite->setSpriteFrame(name);
  return sprite;
}

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

bool Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

bool Sprite::initWithFile(const std::string& file) {
  setTexture(file);
  return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  m_frame = nullptr;
  // Stored directly instead of through setTexture(), which would first size the sprite to the
  // whole picture.
  m_texture = texture;
  if (!texture) {
    clearPicture();
    return true;
  }
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  setSpriteFrame(frame);
  return true;
}

// Flips and additive blending are left as they are, so they also apply to the next picture shown.
void Sprite::clearPicture() {
  m_texture = nullptr;
  m_frame = nullptr;
  m_rectInPixels = Rect();
  m_rotated = false;
  m_trimOrigin = Vec2();
  m_quadSize = Size();
  setContentSize(Size());
}

float Sprite::pointsPerPixel() const {
  // Without a texture the factor is 1, so getTextureRect() on an empty sprite needs no check of
  // its own.
  return m_texture ? 1.0f / m_texture->getPixelsPerPoint() : 1.0f;
}

void Sprite::setTexture(Texture2D* texture) {
  if (!texture) {
    clearPicture();
    return;
  }
  m_texture = texture;
  m_frame = nullptr;
  // The one-argument form passes false for the rotation, which resets a turn left over from an
  // earlier frame.
  setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTexture(const std::string& file) {
  // A null result goes to the pointer overload, which empties the sprite.
  setTexture(TextureCache::shared().addImage(file));  // the cache logs a failure
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  if (!m_texture) return;
  const float ppp = m_texture->getPixelsPerPoint();
  // The frame object no longer describes the picture, so getDisplayedFrame() has to build a new
  // one from here on.
  m_frame = nullptr;
  m_rectInPixels = Rect(rect.origin.x * ppp, rect.origin.y * ppp, rect.size.width * ppp,
                        rect.size.height * ppp);
  m_rotated = rotated;
  m_quadSize = rect.size;
  // Half of the spare room goes on each side: a 60x40 rectangle in a 100x80 box starts at (20,
  // 20).
  m_trimOrigin = Vec2((untrimmedSize.width - rect.size.width) / 2,
                      (untrimmedSize.height - rect.size.height) / 2);
  setContentSize(untrimmedSize);
}

Rect Sprite::getTextureRect() const {
  const float s = pointsPerPixel();
  return {m_rectInPixels.origin.x * s, m_rectInPixels.origin.y * s, m_rectInPixels.size.width * s,
          m_rectInPixels.size.height * s};
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame || !frame->getTexture()) return;
  RefPtr<SpriteFrame> keep = frame;  // `frame` may be the one we hold
  // Must come before pointsPerPixel(), which reads m_texture; otherwise the sizes below would be
  // scaled by the previous texture's factor.
  m_texture = frame->getTexture();
  const float s = pointsPerPixel();
  m_rectInPixels = frame->getRectInPixels();
  m_rotated = frame->isRotated();
  m_quadSize = Size(m_rectInPixels.size.width * s, m_rectInPixels.size.height * s);
  m_trimOrigin = frame->getTrimmedOriginInPixels() * s;
  m_frame = frame;
  setContentSize(frame->getOriginalSizeInPixels() * s);
}

void Sprite::setSpriteFrame(const std::string& name) {
  // On an unknown name the current picture stays, unlike setTexture(file), which empties the
  // sprite.
  if (SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name))
    setSpriteFrame(frame);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
  // Compares texture, region and rotation by value, so a different frame object with the same
  // region counts as displayed. Trim offset and original size are not compared.
  return frame && frame->getTexture() == m_texture.get() &&
         frame->getRectInPixels() == m_rectInPixels && frame->isRotated() == m_rotated;
}

SpriteFrame* Sprite::getDisplayedFrame() const {
  if (m_frame) return m_frame.get();
  if (!m_texture) return nullptr;
  // The offset computed below undoes SpriteFrame::getTrimmedOriginInPixels(). At one pixel per
  // point, a 60 wide quad at x = 10 in a 100 wide box gives 10 + 30 - 50 = -10, and the frame
  // turns that back into (100 - 60) / 2 - 10 = 10.
  const float ppp = m_texture->getPixelsPerPoint();
  const Size box = getContentSize();
  // Offset: the quad's centre relative to the box's centre, in pixels.
  const Vec2 offset((m_trimOrigin.x + m_quadSize.width / 2 - box.width / 2) * ppp,
                    (m_trimOrigin.y + m_quadSize.height / 2 - box.height / 2) * ppp);
  return SpriteFrame::create(m_texture.get(), m_rectInPixels, m_rotated, offset, box * ppp);
}

AffineTransform Sprite::quadToNode() const {
  AffineTransform t;
  const Size box = getContentSize();
  if (m_flippedX) {
    t.a = -1;
    // Mirrors about the middle of the box, not of the quad, so the trim margin changes sides. With
    // a box 100 wide, trim origin 10 and quad 60, the unflipped span 10..70 becomes 90 down to 30.
    t.tx = box.width - m_trimOrigin.x;
  } else {
    t.tx = m_trimOrigin.x;
  }
  if (m_flippedY) {
    t.d = -1;
    t.ty = box.height - m_trimOrigin.y;
  } else {
    t.ty = m_trimOrigin.y;
  }
  return t;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                  Color3B color) {
  if (!m_texture || m_quadSize.width <= 0 || m_quadSize.height <= 0 || opacity == 0) return;
  SDL_Texture* device =
      TexturePixels::deviceTextureOf(*m_texture, RenderDevice::sdlRenderer(renderer));
  if (!device) return;
  // A fully opaque picture at full opacity blends to exactly its own pixels: copying it
  // without blending gives the same picture for less work.
  const SDL_BlendMode blend = m_additive                                  ? SDL_BLENDMODE_ADD
                              : m_texture->isOpaque() && opacity == 255 ? SDL_BLENDMODE_NONE
                                                                          : SDL_BLENDMODE_BLEND;
  // SDL keeps the blend mode on the texture, which several sprites can share, so it is set again
  // for each draw.
  SDL_SetTextureBlendMode(device, blend);
  RenderDevice::drawTexture(renderer, device, m_texture->getPixelsWide(),
                            m_texture->getPixelsHigh(), m_rectInPixels, m_rotated,
                            quadToNode().then(toWorld), m_quadSize, Color4B(color, opacity));
}

}  // namespace engine
