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
}  // namespace

Texture2D* Texture2D::createWithSurface(SurfacePtr surface, float pixelsPerPoint) {
  return createAutoreleased<Texture2D>(std::move(surface), pixelsPerPoint);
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

bool Texture2D::init(SurfacePtr surface, float pixelsPerPoint) {
  if (!surface) return false;
  if (surface->format->format != kRgbaPixelFormat) {
    surface = convertToRgba(surface.get());
    if (!surface) return false;
  }
  m_surface = std::move(surface);
  m_pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : render_support::contentScaleFactor();
  if (!(m_pixelsPerPoint > 0)) m_pixelsPerPoint = 1;
  liveTextures().insert(this);
  return true;
}

Size Texture2D::getContentSize() const {
  return {getPixelsWide() / m_pixelsPerPoint, getPixelsHigh() / m_pixelsPerPoint};
}

SDL_Texture* Texture2D::getDeviceTexture(SDL_Renderer* renderer) {
  if (!renderer || !m_surface) return nullptr;
  if (m_deviceTexture && m_deviceRenderer == renderer) return m_deviceTexture;
  dropDeviceTexture();
  m_deviceTexture = SDL_CreateTextureFromSurface(renderer, m_surface.get());
  if (!m_deviceTexture) {
    render_support::logLine("texture: cannot upload '%s': %s", m_path.c_str(), SDL_GetError());
    return nullptr;
  }
  m_deviceRenderer = renderer;
  SDL_SetTextureBlendMode(m_deviceTexture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(m_deviceTexture, m_smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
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
