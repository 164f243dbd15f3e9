#include "engine/texture.h"

#include <unordered_set>

#include "engine/image_support.h"

namespace engine {

namespace {
// Every live texture, so that a renderer going away can take its device textures with it.
std::unordered_set<Texture2D*>& liveTextures() {
  static std::unordered_set<Texture2D*> set;
  return set;
}
// Whether every pixel of an RGBA surface has alpha 255.
bool allOpaque(SDL_Surface* surface) {
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  bool opaque = true;
  for (int y = 0; opaque && y < surface->h; ++y) {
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

Texture2D* Texture2D::createWithSurface(SurfacePtr surface, float pixelsPerPoint) {
  return createAutoreleased<Texture2D>(std::move(surface), pixelsPerPoint);
}

Texture2D* Texture2D::createDeferred(int width, int height, float pixelsPerPoint,
                                     std::function<SurfacePtr()> makePixels) {
  return createAutoreleased<Texture2D>(width, height, pixelsPerPoint, std::move(makePixels));
}

Texture2D* Texture2D::createWithFile(const std::string& path) {
  SurfacePtr surface = decodeImageFile(path);
  if (!surface) return nullptr;
  Texture2D* texture = createWithSurface(std::move(surface));
  if (texture) texture->m_path = path;
  return texture;
}

Texture2D::~Texture2D() {
  dropDeviceTexture();
  liveTextures().erase(this);
}

bool Texture2D::adoptSurface(SurfacePtr surface) const {
  if (!surface) return false;
  if (surface->format->format != kRgbaPixelFormat) {
    surface = convertToRgba(surface.get());
    if (!surface) return false;
  }
  m_surface = std::move(surface);
  m_opaque = allOpaque(m_surface.get());
  return true;
}

bool Texture2D::init(SurfacePtr surface, float pixelsPerPoint) {
  if (!adoptSurface(std::move(surface))) return false;
  m_width = m_surface->w;
  m_height = m_surface->h;
  m_pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : render_support::contentScaleFactor();
  if (!(m_pixelsPerPoint > 0)) m_pixelsPerPoint = 1;
  liveTextures().insert(this);
  return true;
}

bool Texture2D::init(int width, int height, float pixelsPerPoint,
                     std::function<SurfacePtr()> makePixels) {
  if (width < 1 || height < 1 || !makePixels) return false;
  m_width = width;
  m_height = height;
  m_makePixels = std::move(makePixels);
  m_pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : render_support::contentScaleFactor();
  if (!(m_pixelsPerPoint > 0)) m_pixelsPerPoint = 1;
  liveTextures().insert(this);
  return true;
}

void Texture2D::makeDeferredPixels() const {
  if (!m_makePixels) return;
  std::function<SurfacePtr()> make = std::move(m_makePixels);
  m_makePixels = nullptr;
  if (!adoptSurface(make()) || m_surface->w != m_width || m_surface->h != m_height) {
    m_surface.reset();
    m_opaque = false;
  }
}

SDL_Surface* Texture2D::getSurface() const {
  makeDeferredPixels();
  return m_surface.get();
}

Size Texture2D::getContentSize() const {
  return {getPixelsWide() / m_pixelsPerPoint, getPixelsHigh() / m_pixelsPerPoint};
}

SDL_Texture* Texture2D::getDeviceTexture(SDL_Renderer* renderer) {
  if (!renderer) return nullptr;
  if (m_deviceTexture && m_deviceRenderer == renderer) return m_deviceTexture;
  dropDeviceTexture();
  makeDeferredPixels();
  // A file picture uploaded to an earlier renderer gave its pixels away: read them again.
  if (!m_surface && !m_path.empty()) adoptSurface(decodeImageFile(m_path));
  if (!m_surface || m_surface->w != m_width || m_surface->h != m_height) {
    m_surface.reset();
    return nullptr;
  }
  m_deviceTexture = SDL_CreateTextureFromSurface(renderer, m_surface.get());
  if (!m_deviceTexture) {
    render_support::logLine("texture: cannot upload '%s': %s", m_path.c_str(), SDL_GetError());
    return nullptr;
  }
  m_deviceRenderer = renderer;
  SDL_SetTextureBlendMode(m_deviceTexture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(m_deviceTexture, m_smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  // The renderer has its own copy now; one is enough for a picture that can be read again.
  if (!m_path.empty()) m_surface.reset();
  return m_deviceTexture;
}

void Texture2D::setSmoothSampling(bool smooth) {
  m_smooth = smooth;
  if (m_deviceTexture)
    SDL_SetTextureScaleMode(m_deviceTexture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void Texture2D::dropDeviceTexture() {
  if (m_deviceTexture) SDL_DestroyTexture(m_deviceTexture);
  m_deviceTexture = nullptr;
  m_deviceRenderer = nullptr;
}

void Texture2D::releaseDeviceTextures(SDL_Renderer* renderer) {
  for (Texture2D* texture : liveTextures())
    if (texture->m_deviceRenderer == renderer) texture->dropDeviceTexture();
}

std::size_t Texture2D::liveTextureCount() { return liveTextures().size(); }

}  // namespace engine
