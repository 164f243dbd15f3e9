#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/texture.h"

namespace engine {

Renderer::Renderer(SDL_Renderer* sdl, int frameWidth, int frameHeight)
    : m_sdl(sdl), m_frameW(std::max(1, frameWidth)), m_frameH(std::max(1, frameHeight)) {
  if (!m_sdl) return;
  m_frame = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, m_frameW,
                              m_frameH);
  SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
  // Pictures keep their own SDL textures for this renderer; they go before the renderer does.
  if (m_sdl) Texture2D::releaseDeviceTextures(m_sdl);
  for (auto& [key, picture] : m_kept) SDL_DestroyTexture(picture);
  if (m_frame) SDL_DestroyTexture(m_frame);
  if (m_sdl) SDL_DestroyRenderer(m_sdl);
}

void Renderer::setDesignTransform(float scaleX, float scaleY, float offsetX, float offsetY) {
  if (scaleX != m_scaleX || scaleY != m_scaleY || offsetX != m_offsetX || offsetY != m_offsetY)
    ++m_mappingRevision;
  m_scaleX = scaleX;
  m_scaleY = scaleY;
  m_offsetX = offsetX;
  m_offsetY = offsetY;
}

Vec2 Renderer::toFramePixels(Vec2 world) const {
  return {m_offsetX + world.x * m_scaleX,
          static_cast<float>(m_frameH) - (m_offsetY + world.y * m_scaleY)};
}

void Renderer::beginFrame(Color4B clear) {
  if (!m_sdl) return;
  m_drawCalls = 0;
  m_inFrame = true;
  if (m_frame) SDL_SetRenderTarget(m_sdl, m_frame);
  SDL_SetRenderDrawColor(m_sdl, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(m_sdl);
}

void Renderer::endFrame() {
  if (!m_sdl) return;
  m_inFrame = false;
  presentFrame();
}

void Renderer::setPresentRect(int x, int y, int width, int height) {
  m_hasPresentRect = width > 0 && height > 0;
  m_presentX = x;
  m_presentY = y;
  m_presentW = width;
  m_presentH = height;
}

void Renderer::presentFrame() {
  if (!m_sdl || m_inFrame) return;
  if (m_frame) {
    SDL_SetRenderTarget(m_sdl, nullptr);
    SDL_SetRenderDrawColor(m_sdl, 0, 0, 0, 255);
    SDL_RenderClear(m_sdl);
    const SDL_Rect dst{m_presentX, m_presentY, m_presentW, m_presentH};
    SDL_RenderCopy(m_sdl, m_frame, nullptr, m_hasPresentRect ? &dst : nullptr);
  }
  SDL_RenderPresent(m_sdl);
}

namespace {
SDL_Vertex makeVertex(Vec2 px, Color4B c, float u, float v) {
  SDL_Vertex out;
  out.position = {px.x, px.y};
  out.color = {c.r, c.g, c.b, c.a};
  out.tex_coord = {u, v};
  return out;
}
}  // namespace

void Renderer::drawTexture(SDL_Texture* texture, int textureWidth, int textureHeight,
                           const Rect& src, bool rotated, const AffineTransform& quadToWorld,
                           Size quadSize, Color4B color) {
  if (!m_sdl || !texture || textureWidth <= 0 || textureHeight <= 0 || color.a == 0) return;
  const float iw = 1.0f / static_cast<float>(textureWidth);
  const float ih = 1.0f / static_cast<float>(textureHeight);
  const float x0 = src.origin.x, y0 = src.origin.y;
  // Texture coordinates of the picture's corners: top-left, top-right, bottom-right, bottom-left.
  float tu[4], tv[4];
  if (!rotated) {
    const float x1 = x0 + src.size.width, y1 = y0 + src.size.height;
    tu[0] = x0; tv[0] = y0;
    tu[1] = x1; tv[1] = y0;
    tu[2] = x1; tv[2] = y1;
    tu[3] = x0; tv[3] = y1;
  } else {
    // Stored a quarter turn clockwise: the picture's top edge runs down the region's right side.
    const float x1 = x0 + src.size.height, y1 = y0 + src.size.width;
    tu[0] = x1; tv[0] = y0;
    tu[1] = x1; tv[1] = y1;
    tu[2] = x0; tv[2] = y1;
    tu[3] = x0; tv[3] = y0;
  }
  const Vec2 corners[4] = {{0, quadSize.height}, {quadSize.width, quadSize.height},
                           {quadSize.width, 0}, {0, 0}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = makeVertex(toFramePixels(quadToWorld.apply(corners[i])), color, tu[i] * iw, tv[i] * ih);
  // SDL's software renderer turns a two-triangle quad into a rectangle copy, and gets it
  // wrong (mirrored) when the picture is turned a quarter relative to the screen: a
  // rotated frame, or a node at 90 degrees. That fast path is kept for upright quads; the
  // others are drawn as a fan of four triangles around the centre, which it leaves alone.
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  const bool upright = !rotated && quadToWorld.b == 0 && quadToWorld.c == 0;
  if (upright) {
    SDL_RenderGeometry(m_sdl, texture, v, 4, kQuad, 6);
  } else {
    SDL_Vertex fan[5] = {v[0], v[1], v[2], v[3], v[0]};
    const Vec2 centre(quadSize.width / 2, quadSize.height / 2);
    fan[4] = makeVertex(toFramePixels(quadToWorld.apply(centre)), color,
                        (tu[0] + tu[2]) / 2 * iw, (tv[0] + tv[2]) / 2 * ih);
    static const int kFan[12] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
    SDL_RenderGeometry(m_sdl, texture, fan, 5, kFan, 12);
  }
  ++m_drawCalls;
}

void Renderer::drawSolidQuad(const AffineTransform& quadToWorld, Size size, Color4B color) {
  if (!m_sdl || color.a == 0) return;
  const Vec2 corners[4] = {{0, size.height}, {size.width, size.height}, {size.width, 0}, {0, 0}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = makeVertex(toFramePixels(quadToWorld.apply(corners[i])), color, 0, 0);
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(m_sdl, nullptr, v, 4, kQuad, 6);
  ++m_drawCalls;
}

void Renderer::drawTriangles(SDL_Texture* texture, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices) {
  if (!m_sdl || vertices.empty()) return;
  std::vector<SDL_Vertex> v;
  v.reserve(vertices.size());
  for (const Vertex& in : vertices)
    v.push_back(makeVertex(toFramePixels(in.position), in.color, in.u, in.v));
  SDL_RenderGeometry(m_sdl, texture, v.data(), static_cast<int>(v.size()),
                     indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
  ++m_drawCalls;
}

bool Renderer::supportsKeptPictures() const { return m_sdl && m_frame; }

bool Renderer::hasKeptPicture(uint64_t key) const { return m_kept.count(key) != 0; }

bool Renderer::beginKeptPicture(uint64_t key, Color4B clear) {
  if (!supportsKeptPictures()) return false;
  SDL_Texture*& picture = m_kept[key];
  if (!picture) {
    // The frame's own layout, so that a copy back changes no pixel.
    picture = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, m_frameW,
                                m_frameH);
    if (!picture) {
      m_kept.erase(key);
      return false;
    }
  }
  SDL_Texture* before = SDL_GetRenderTarget(m_sdl);
  if (SDL_SetRenderTarget(m_sdl, picture) != 0) return false;
  m_targetsBefore.push_back(before);
  SDL_SetRenderDrawColor(m_sdl, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(m_sdl);
  return true;
}

void Renderer::endKeptPicture() {
  if (m_targetsBefore.empty()) return;
  SDL_SetRenderTarget(m_sdl, m_targetsBefore.back());
  m_targetsBefore.pop_back();
}

bool Renderer::drawKeptPicture(uint64_t key) {
  auto it = m_kept.find(key);
  if (it == m_kept.end()) return false;
  SDL_SetTextureBlendMode(it->second, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(m_sdl, it->second, nullptr, nullptr);
  ++m_drawCalls;
  return true;
}

void Renderer::dropKeptPicture(uint64_t key) {
  auto it = m_kept.find(key);
  if (it == m_kept.end()) return;
  SDL_DestroyTexture(it->second);
  m_kept.erase(it);
}

bool Renderer::readPixels(std::vector<uint8_t>& rgba) const {
  if (!m_sdl) return false;
  rgba.assign(static_cast<std::size_t>(m_frameW) * static_cast<std::size_t>(m_frameH) * 4, 0);
  SDL_Texture* previous = SDL_GetRenderTarget(m_sdl);
  if (m_frame) SDL_SetRenderTarget(m_sdl, m_frame);
  int rc = SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), m_frameW * 4);
  SDL_SetRenderTarget(m_sdl, previous);
  return rc == 0;
}

bool Renderer::saveScreenshot(const std::string& path) const {
  std::vector<uint8_t> rgba;
  if (!readPixels(rgba)) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), m_frameW, m_frameH, 32,
                                                            m_frameW * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  int rc = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  return rc == 0;
}

}  // namespace engine
