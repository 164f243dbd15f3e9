#include "engine/sprite_sliced.h"

#include <SDL.h>

#include <algorithm>

#include "engine/renderer.h"
#include "engine_internal/render_device.h"
#include "engine_internal/texture_pixels.h"

namespace engine {

SlicedSprite* SlicedSprite::create(const std::string& file, const Rect& capInsets) {
  SlicedSprite* sprite = createAutoreleased<SlicedSprite>();
  if (!sprite) return nullptr;
  sprite->setTexture(file);
  sprite->setCapInsets(capInsets);
  return sprite;
}

SlicedSprite* SlicedSprite::createWithSpriteFrameName(const std::string& name,
                                                      const Rect& capInsets) {
  SlicedSprite* sprite = createAutoreleased<SlicedSprite>();
  if (!sprite) return nullptr;
  sprite->setSpriteFrame(name);
  sprite->setCapInsets(capInsets);
  return sprite;
}

SlicedSprite* SlicedSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  SlicedSprite* sprite = createAutoreleased<SlicedSprite>();
  if (!sprite) return nullptr;
  sprite->setSpriteFrame(frame);
  sprite->setCapInsets(capInsets);
  return sprite;
}

bool SlicedSprite::init() { return Sprite::init(); }

namespace {

// Splits a source length into three bands (start, middle, end) and the destination length
// likewise; the end bands keep their size unless the destination is too short for both.
struct Bands {
  float src[4];  // band edges in the source
  float dst[4];  // band edges in the destination
};

Bands bands(float sourceLength, float capStart, float capLength, float destLength) {
  float start = std::clamp(capStart, 0.0f, sourceLength);
  float middle = std::clamp(capLength, 0.0f, sourceLength - start);
  float end = sourceLength - start - middle;
  Bands b{{0, start, start + middle, sourceLength}, {0, 0, 0, destLength}};
  float fixed = start + end;
  float scale = (fixed > destLength && fixed > 0) ? destLength / fixed : 1.0f;
  b.dst[1] = start * scale;
  b.dst[2] = destLength - end * scale;
  return b;
}

}  // namespace

void SlicedSprite::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                        Color3B color) {
  if (!m_texture || m_quadSize.width <= 0 || m_quadSize.height <= 0 || opacity == 0) return;
  SDL_Texture* device =
      TexturePixels::deviceTextureOf(*m_texture, RenderDevice::sdlRenderer(renderer));
  if (!device) return;
  SDL_SetTextureBlendMode(device, m_additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);

  const Size box = getContentSize();
  Rect caps = m_capInsets;
  if (caps.size.width <= 0 || caps.size.height <= 0)
    caps = Rect(m_quadSize.width / 3, m_quadSize.height / 3, m_quadSize.width / 3,
                m_quadSize.height / 3);
  const Bands cols = bands(m_quadSize.width, caps.origin.x, caps.size.width, box.width);
  // Rows: the source counts from the top, the destination from the bottom.
  const Bands rows = bands(m_quadSize.height, caps.origin.y, caps.size.height, box.height);
  const float ppp = m_texture->getPixelsPerPoint();
  const float pictureH = m_rectInPixels.size.height;
  const Color4B tint(color, opacity);

  for (int r = 0; r < 3; ++r) {
    const float srcY = rows.src[r], srcH = rows.src[r + 1] - rows.src[r];
    // Source row r (from the top) lands in destination row r counted from the top.
    const float dstTop = box.height - rows.dst[r];
    const float dstH = rows.dst[r + 1] - rows.dst[r];
    if (srcH <= 0 || dstH <= 0) continue;
    for (int c = 0; c < 3; ++c) {
      const float srcX = cols.src[c], srcW = cols.src[c + 1] - cols.src[c];
      const float dstX = cols.dst[c], dstW = cols.dst[c + 1] - cols.dst[c];
      if (srcW <= 0 || dstW <= 0) continue;
      Rect src;
      if (!m_rotated) {
        src = Rect(m_rectInPixels.origin.x + srcX * ppp, m_rectInPixels.origin.y + srcY * ppp,
                   srcW * ppp, srcH * ppp);
      } else {
        // Stored a quarter turn clockwise: picture (x, y) sits at region (H - y, x).
        src = Rect(m_rectInPixels.origin.x + pictureH - (srcY + srcH) * ppp,
                   m_rectInPixels.origin.y + srcX * ppp, srcW * ppp, srcH * ppp);
      }
      AffineTransform cell;
      cell.tx = dstX;
      cell.ty = dstTop - dstH;
      RenderDevice::drawTexture(renderer, device, m_texture->getPixelsWide(),
                                m_texture->getPixelsHigh(), src, m_rotated, cell.then(toWorld),
                                Size(dstW, dstH), tint);
    }
  }
}

}  // namespace engine
