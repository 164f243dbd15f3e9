/*
 * Builds textures from ready or deferred pixels and uploads them to a renderer on demand. A
 * factory allocates the texture with its pixel half, records its size in pixels, and leaves the
 * scale and the entry in the live set to finish(). Pixels arrive at once through adoptSurface(),
 * or later from a stored callback that surfaceOf() or deviceTextureOf() runs when it first needs
 * them. The live set lets releaseDeviceTextures() drop what belongs to one renderer while the
 * Texture2D objects stay usable.
 */
#include "engine/texture.h"

#include <new>
#include <unordered_set>

#include "engine_internal/image_support.h"
#include "engine_internal/texture_pixels.h"

namespace engine {

namespace {
// Every live texture, so that a renderer going away can take its device textures with it.
std::unordered_set<Texture2D*>& liveTextures() {
  static std::unordered_set<Texture2D*> set;
  return set;
}
// Whether every pixel of an RGBA surface has alpha 255.
bool allOpaque(SDL_Surface* surface) {
  // SDL allows access to the pixels of some surfaces only between lock and unlock, so the loops
  // below leave by flag and break, not by return.
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  bool opaque = true;
  for (int y = 0; opaque && y < surface->h; ++y) {
    // Rows lie pitch bytes apart, which can be more than four times the width. Alpha is the fourth
    // byte of a pixel, so pixel 2 is judged by byte 11 of its row.
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x)
      if (row[x * 4 + 3] != 255) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return opaque;
}

}  // namespace

Texture2D::Texture2D() = default;

Texture2D* TexturePixels::makeTexture() {
  Texture2D* texture = new (std::nothrow) Texture2D();
  if (!texture) return nullptr;
  texture->m_pixels.reset(new (std::nothrow) TexturePixels());
  if (!texture->m_pixels) {
    // The destructor accepts a missing pixel half, and erasing a texture that was never registered
    // does nothing.
    delete texture;
    return nullptr;
  }
  return texture;
}

void TexturePixels::finish(Texture2D& texture, float pixelsPerPoint) {
  // Zero or a negative value asks for the current content scale, and 1 is the last resort. The
  // stored scale is therefore above zero, which getContentSize() needs for its division.
  const float scale = pixelsPerPoint > 0 ? pixelsPerPoint : render_support::contentScaleFactor();
  texture.m_pixelsPerPoint = scale > 0 ? scale : 1;
  liveTextures().insert(&texture);
}

Texture2D* TexturePixels::makeWithSurface(SurfacePtr surface, float pixelsPerPoint) {
  Texture2D* texture = makeTexture();
  if (!texture) return nullptr;
  if (!adoptSurface(*texture, std::move(surface))) {
    delete texture;
    return nullptr;
  }
  // The size comes from the adopted surface because the argument has been moved away by now.
  texture->m_width = texture->m_pixels->surface->w;
  texture->m_height = texture->m_pixels->surface->h;
  finish(*texture, pixelsPerPoint);
  return texture;
}

Texture2D* TexturePixels::createWithSurface(SurfacePtr surface, float pixelsPerPoint) {
  Texture2D* texture = makeWithSurface(std::move(surface), pixelsPerPoint);
  if (texture) texture->autorelease();
  return texture;
}

RefPtr<Texture2D> TexturePixels::createOwned(SurfacePtr surface, float pixelsPerPoint) {
  Texture2D* texture = makeWithSurface(std::move(surface), pixelsPerPoint);
  if (!texture) return nullptr;
  // The handle takes its reference before the creation reference is released; in the other order
  // the count would reach zero and the texture would be destroyed.
  RefPtr<Texture2D> handle(texture);
  texture->release();
  return handle;
}

Texture2D* TexturePixels::makeDeferred(int width, int height, float pixelsPerPoint,
                                       std::function<SurfacePtr()> makePixels) {
  // The size is promised here, before any pixels exist, and makeDeferredPixels() later holds the
  // callback to it.
  if (width < 1 || height < 1 || !makePixels) return nullptr;
  Texture2D* texture = makeTexture();
  if (!texture) return nullptr;
  texture->m_width = width;
  texture->m_height = height;
  texture->m_pixels->makePixels = std::move(makePixels);
  finish(*texture, pixelsPerPoint);
  return texture;
}

Texture2D* TexturePixels::createDeferred(int width, int height, float pixelsPerPoint,
                                         std::function<SurfacePtr()> makePixels) {
  Texture2D* texture = makeDeferred(width, height, pixelsPerPoint, std::move(makePixels));
  if (texture) texture->autorelease();
  return texture;
}

RefPtr<Texture2D> TexturePixels::createDeferredOwned(int width, int height, float pixelsPerPoint,
                                                     std::function<SurfacePtr()> makePixels) {
  Texture2D* texture = makeDeferred(width, height, pixelsPerPoint, std::move(makePixels));
  if (!texture) return nullptr;
  RefPtr<Texture2D> handle(texture);
  texture->release();
  return handle;
}

Texture2D* Texture2D::createWithFile(const std::string& path) {
  SurfacePtr surface = decodeImageFile(path);
  if (!surface) return nullptr;
  Texture2D* texture = TexturePixels::createWithSurface(std::move(surface));
  // A stored path marks the picture as readable again, which lets deviceTextureOf() discard the
  // surface after an upload.
  if (texture) texture->m_path = path;
  return texture;
}

Texture2D::~Texture2D() {
  if (m_pixels) m_pixels->dropDeviceTexture();
  liveTextures().erase(this);
}

// Takes over the surface, converting it first if it has another pixel format. On failure the
// texture keeps the surface and opacity it had.
bool TexturePixels::adoptSurface(const Texture2D& texture, SurfacePtr source) {
  if (!source) return false;
  if (source->format->format != kRgbaPixelFormat) {
    source = convertToRgba(source.get());
    if (!source) return false;
  }
  TexturePixels& self = *texture.m_pixels;
  self.surface = std::move(source);
  texture.m_opaque = allOpaque(self.surface.get());
  return true;
}

// Runs the callback at most once: it is moved out and cleared before the call, so a failure is not
// tried again through it. A result of the wrong size is dropped; if 64 by 32 was promised and 64
// by 64 arrives, the texture is left without pixels.
void TexturePixels::makeDeferredPixels(const Texture2D& texture) {
  TexturePixels& self = *texture.m_pixels;
  if (!self.makePixels) return;
  std::function<SurfacePtr()> make = std::move(self.makePixels);
  self.makePixels = nullptr;
  if (!adoptSurface(texture, make()) || self.surface->w != texture.m_width ||
      self.surface->h != texture.m_height) {
    self.surface.reset();
    texture.m_opaque = false;
  }
}

// The pointer is borrowed from the texture. It is null when the deferred pixels could not be made,
// and also once an upload has let a file picture's surface go, since nothing is decoded again
// here.
SDL_Surface* TexturePixels::surfaceOf(const Texture2D& texture) {
  makeDeferredPixels(texture);
  return texture.m_pixels->surface.get();
}

Size Texture2D::getContentSize() const {
  return {getPixelsWide() / m_pixelsPerPoint, getPixelsHigh() / m_pixelsPerPoint};
}

SDL_Texture* TexturePixels::deviceTextureOf(Texture2D& texture, SDL_Renderer* renderer) {
  if (!renderer) return nullptr;
  TexturePixels& self = *texture.m_pixels;
  // One device texture is kept at a time, so a call with a different renderer drops the old one
  // and uploads again.
  if (self.deviceTexture && self.deviceRenderer == renderer) return self.deviceTexture;
  self.dropDeviceTexture();
  // The callback gets its turn before the file is read directly, because the texture cache counts
  // its deferred decodes inside that callback.
  makeDeferredPixels(texture);
  // A file picture uploaded to an earlier renderer gave its pixels away: read them again.
  if (!self.surface && !texture.m_path.empty())
    adoptSurface(texture, decodeImageFile(texture.m_path));
  // Callers may already have used the promised width and height, so a file that now decodes to
  // another size is refused rather than drawn.
  if (!self.surface || self.surface->w != texture.m_width || self.surface->h != texture.m_height) {
    self.surface.reset();
    return nullptr;
  }
  self.deviceTexture = SDL_CreateTextureFromSurface(renderer, self.surface.get());
  // The surface stays in place when the upload fails, so the next call can try again without
  // decoding.
  if (!self.deviceTexture) {
    render_support::logLine("texture: cannot upload '%s': %s", texture.m_path.c_str(),
                            SDL_GetError());
    return nullptr;
  }
  self.deviceRenderer = renderer;
  SDL_SetTextureBlendMode(self.deviceTexture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(self.deviceTexture,
                          texture.m_smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  // The renderer has its own copy now; one is enough for a picture that can be read again.
  if (!texture.m_path.empty()) self.surface.reset();
  return self.deviceTexture;
}

void Texture2D::setSmoothSampling(bool smooth) {
  m_smooth = smooth;
  // Before an upload there is only the flag to set; deviceTextureOf() applies it when it makes the
  // device texture.
  if (m_pixels->deviceTexture)
    SDL_SetTextureScaleMode(m_pixels->deviceTexture,
                            smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void TexturePixels::dropDeviceTexture() {
  if (deviceTexture) SDL_DestroyTexture(deviceTexture);
  deviceTexture = nullptr;
  deviceRenderer = nullptr;
}

// Call this before the renderer is destroyed: SDL frees a renderer's textures along with it, and
// the pointers kept here would dangle. Only the pixel halves change, so the set can be walked
// meanwhile.
void TexturePixels::releaseDeviceTextures(SDL_Renderer* renderer) {
  for (Texture2D* texture : liveTextures())
    if (texture->m_pixels->deviceRenderer == renderer) texture->m_pixels->dropDeviceTexture();
}

std::size_t Texture2D::liveTextureCount() { return liveTextures().size(); }

}  // namespace engine
