/*
 * Turns world-space quads and triangles into SDL geometry and keeps the records that let a frame
 * be rebuilt from kept pictures. Corners pass through toFramePixels and then SDL_RenderGeometry
 * into the current target, which is the frame or a kept picture. beginFrame selects and clears the
 * frame, and endFrame copies it to the window. beginKeptPicture pushes the previous target on
 * targetsBefore and endKeptPicture pops it, so an empty stack means that drawing goes to the
 * frame; drawKeptPicture and noteDrawn rely on this to track the frame's base and what was drawn
 * over it.
 */
#include "engine/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/texture.h"
#include "engine_internal/render_device.h"
#include "engine_internal/texture_pixels.h"

namespace engine {

void PixelRect::add(const PixelRect& o) {
  if (o.isEmpty()) return;
  // An empty rectangle still has coordinates, so it is replaced rather than merged: {0,0,0,0} plus
  // {10,10,20,20} must give {10,10,20,20}, not {0,0,20,20}.
  if (isEmpty()) {
    *this = o;
    return;
  }
  x0 = std::min(x0, o.x0);
  y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1);
  y1 = std::max(y1, o.y1);
}

Renderer* RenderDevice::createRenderer(SDL_Renderer* sdl, int frameWidth, int frameHeight) {
  std::unique_ptr<RenderDevice> device(new (std::nothrow) RenderDevice());
  if (!device) return nullptr;
  device->sdl = sdl;
  Renderer* renderer = new (std::nothrow) Renderer(std::move(device), frameWidth, frameHeight);
  if (!renderer) return nullptr;  // the device went with its handle; `sdl` is still the caller's
  // A renderer without an SDL renderer is still valid: the draw calls test for null and do
  // nothing.
  if (!sdl) return renderer;
  // Uses the clamped size from the constructor. If this texture cannot be made, frame stays null,
  // drawing goes straight to the window and supportsKeptPictures() is false.
  renderer->m_device->frame = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32,
                                                SDL_TEXTUREACCESS_TARGET, renderer->m_frameW,
                                                renderer->m_frameH);
  // Applies to untextured geometry (drawSolidQuad); textured geometry blends by its texture's own
  // mode.
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  return renderer;
}

SDL_Renderer* RenderDevice::sdlRenderer(const Renderer& renderer) { return renderer.m_device->sdl; }

// Sizes below 1 become 1, so the frame texture and the readPixels buffer never have a zero
// dimension.
Renderer::Renderer(std::unique_ptr<RenderDevice> device, int frameWidth, int frameHeight)
    : m_device(std::move(device)),
      m_frameW(std::max(1, frameWidth)),
      m_frameH(std::max(1, frameHeight)) {}

Renderer::~Renderer() {
  SDL_Renderer* const sdl = m_device->sdl;
  // Pictures keep their own SDL textures for this renderer; they go before the renderer does.
  if (sdl) TexturePixels::releaseDeviceTextures(sdl);
  // SDL_DestroyRenderer frees the textures that belong to it, so these must be destroyed first;
  // afterwards their pointers would dangle.
  for (auto& [key, picture] : m_device->kept) SDL_DestroyTexture(picture);
  if (m_device->frame) SDL_DestroyTexture(m_device->frame);
  if (sdl) SDL_DestroyRenderer(sdl);
}

void Renderer::setDesignTransform(float scaleX, float scaleY, float offsetX, float offsetY) {
  // Compared exactly and before the fields are overwritten. Setting the same mapping again keeps
  // the revision, so kept pictures stay usable.
  if (scaleX != m_scaleX || scaleY != m_scaleY || offsetX != m_offsetX || offsetY != m_offsetY)
    ++m_mappingRevision;
  m_scaleX = scaleX;
  m_scaleY = scaleY;
  m_offsetX = offsetX;
  m_offsetY = offsetY;
}

// The y axis flips here: with a frame 640 high, scale 2 and offset 0, world y 100 becomes 640 -
// 200 = 440 from the top.
Vec2 Renderer::toFramePixels(Vec2 world) const {
  return {m_offsetX + world.x * m_scaleX,
          static_cast<float>(m_frameH) - (m_offsetY + world.y * m_scaleY)};
}

void Renderer::beginFrame(Color4B clear) {
  if (!m_device->sdl) return;
  m_drawCalls = 0;
  // Until endFrame clears this flag, presentFrame returns at once, so a half-drawn frame is not
  // shown.
  m_inFrame = true;
  // The clear wipes out whatever base the last frame had, so the base and the areas drawn over it
  // are forgotten together. The kept pictures themselves survive.
  m_frameBase = 0;
  m_overBase.clear();
  if (m_device->frame) SDL_SetRenderTarget(m_device->sdl, m_device->frame);
  SDL_SetRenderDrawColor(m_device->sdl, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(m_device->sdl);
}

void Renderer::endFrame() {
  if (!m_device->sdl) return;
  // Must be cleared before presentFrame, which refuses to run inside a frame.
  m_inFrame = false;
  presentFrame();
}

void Renderer::setPresentRect(int x, int y, int width, int height) {
  // A width or height of zero or less goes back to filling the whole window.
  m_hasPresentRect = width > 0 && height > 0;
  m_presentX = x;
  m_presentY = y;
  m_presentW = width;
  m_presentH = height;
}

void Renderer::presentFrame() {
  if (!m_device->sdl || m_inFrame) return;
  if (m_device->frame) {
    // The window stays the render target afterwards; beginFrame and readPixels select the frame
    // texture again themselves.
    SDL_SetRenderTarget(m_device->sdl, nullptr);
    SDL_SetRenderDrawColor(m_device->sdl, 0, 0, 0, 255);
    SDL_RenderClear(m_device->sdl);
    const SDL_Rect dst{m_presentX, m_presentY, m_presentW, m_presentH};
    SDL_RenderCopy(m_device->sdl, m_device->frame, nullptr, m_hasPresentRect ? &dst : nullptr);
  }
  SDL_RenderPresent(m_device->sdl);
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

void RenderDevice::drawTexture(Renderer& renderer, SDL_Texture* texture, int textureWidth,
                               int textureHeight, const Rect& src, bool rotated,
                               const AffineTransform& quadToWorld, Size quadSize, Color4B color) {
  SDL_Renderer* const sdl = renderer.m_device->sdl;
  // A fully transparent colour is skipped before anything is recorded, so it neither counts as a
  // draw call nor marks pixels as changed.
  if (!sdl || !texture || textureWidth <= 0 || textureHeight <= 0 || color.a == 0) return;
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
    // src.size is the upright size, so the stored region is size.height wide and size.width tall.
    // For origin (10,20) and size 30x50 it spans x 10..60 and y 20..50; the picture's top-left
    // corner samples (60,20) and its top-right (60,50).
    tu[0] = x1; tv[0] = y0;
    tu[1] = x1; tv[1] = y1;
    tu[2] = x0; tv[2] = y1;
    tu[3] = x0; tv[3] = y0;
  }
  // Same order as tu and tv. World y points up, so the top corners are the ones at
  // quadSize.height.
  const Vec2 corners[4] = {{0, quadSize.height}, {quadSize.width, quadSize.height},
                           {quadSize.width, 0}, {0, 0}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = makeVertex(renderer.toFramePixels(quadToWorld.apply(corners[i])), color, tu[i] * iw,
                      tv[i] * ih);
  // SDL's software renderer turns a two-triangle quad into a rectangle copy, and gets it
  // wrong (mirrored) when the picture is turned a quarter relative to the screen: a
  // rotated frame, or a node at 90 degrees. That fast path is kept for upright quads; the
  // others are drawn as a fan of four triangles around the centre, which it leaves alone.
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  const bool upright = !rotated && quadToWorld.b == 0 && quadToWorld.c == 0;
  // The four corners are enough for the fan as well, because its centre lies inside them.
  renderer.noteDrawn(&v[0].position.x, 4, sizeof(SDL_Vertex));
  if (upright) {
    SDL_RenderGeometry(sdl, texture, v, 4, kQuad, 6);
  } else {
    SDL_Vertex fan[5] = {v[0], v[1], v[2], v[3], v[0]};
    const Vec2 centre(quadSize.width / 2, quadSize.height / 2);
    // The centre is the midpoint of opposite corners 0 and 2, so its texture coordinates are their
    // average. With an affine mapping the four triangles then sample the picture just as two
    // would.
    fan[4] = makeVertex(renderer.toFramePixels(quadToWorld.apply(centre)), color,
                        (tu[0] + tu[2]) / 2 * iw, (tv[0] + tv[2]) / 2 * ih);
    // Each triangle is one edge of the quad plus the centre, vertex 4.
    static const int kFan[12] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
    SDL_RenderGeometry(sdl, texture, fan, 5, kFan, 12);
  }
  ++renderer.m_drawCalls;
}

void Renderer::drawSolidQuad(const AffineTransform& quadToWorld, Size size, Color4B color) {
  if (!m_device->sdl || color.a == 0) return;
  const Vec2 corners[4] = {{0, size.height}, {size.width, size.height}, {size.width, 0}, {0, 0}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = makeVertex(toFramePixels(quadToWorld.apply(corners[i])), color, 0, 0);
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  noteDrawn(&v[0].position.x, 4, sizeof(SDL_Vertex));
  SDL_RenderGeometry(m_device->sdl, nullptr, v, 4, kQuad, 6);
  ++m_drawCalls;
}

void RenderDevice::drawTriangles(Renderer& renderer, SDL_Texture* texture,
                                 const std::vector<Vertex>& vertices,
                                 const std::vector<int>& indices) {
  SDL_Renderer* const sdl = renderer.m_device->sdl;
  // The check for no vertices also protects v[0] below.
  if (!sdl || vertices.empty()) return;
  std::vector<SDL_Vertex> v;
  v.reserve(vertices.size());
  for (const Vertex& in : vertices)
    v.push_back(makeVertex(renderer.toFramePixels(in.position), in.color, in.u, in.v));
  renderer.noteDrawn(&v[0].position.x, static_cast<int>(v.size()), sizeof(SDL_Vertex));
  // With no indices SDL gets a null pointer and takes the vertices in order, three per triangle.
  SDL_RenderGeometry(sdl, texture, v.data(), static_cast<int>(v.size()),
                     indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
  ++renderer.m_drawCalls;
}

bool Renderer::supportsKeptPictures() const { return m_device->sdl && m_device->frame; }

std::size_t Renderer::getKeptPictureCount() const { return m_device->kept.size(); }

bool Renderer::hasKeptPicture(uint64_t key) const { return m_device->kept.count(key) != 0; }

bool Renderer::beginKeptPicture(uint64_t key, Color4B clear) {
  if (!supportsKeptPictures()) return false;
  // operator[] inserts a null entry for a new key. It is erased again if the texture cannot be
  // made, so that hasKeptPicture does not report it.
  SDL_Texture*& picture = m_device->kept[key];
  if (!picture) {
    // The frame's own layout, so that a copy back changes no pixel.
    picture = SDL_CreateTexture(m_device->sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                m_frameW, m_frameH);
    if (!picture) {
      m_device->kept.erase(key);
      return false;
    }
  }
  SDL_Texture* before = SDL_GetRenderTarget(m_device->sdl);
  if (SDL_SetRenderTarget(m_device->sdl, picture) != 0) return false;
  // Pushed only once the switch has succeeded: after a false return there is nothing to undo, and
  // calling endKeptPicture would pop an enclosing picture's target.
  m_device->targetsBefore.push_back(before);
  SDL_SetRenderDrawColor(m_device->sdl, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(m_device->sdl);
  return true;
}

void Renderer::endKeptPicture() {
  if (m_device->targetsBefore.empty()) return;
  SDL_SetRenderTarget(m_device->sdl, m_device->targetsBefore.back());
  m_device->targetsBefore.pop_back();
}

bool Renderer::drawKeptPicture(uint64_t key) {
  auto it = m_device->kept.find(key);
  if (it == m_device->kept.end()) return false;
  // Blending is off so that transparent pixels of the picture also replace what was there.
  SDL_SetTextureBlendMode(it->second, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(m_device->sdl, it->second, nullptr, nullptr);
  ++m_drawCalls;
  // The copy touches the whole target, so the collected area becomes the full frame.
  if (m_collecting) m_collected.add(PixelRect{0, 0, m_frameW, m_frameH});
  if (m_device->targetsBefore.empty()) {
    // Into the frame: everything before is covered; this picture is now what lies beneath.
    m_frameBase = key;
    m_overBase.clear();
  }
  return true;
}

bool Renderer::beginKeptPictureFrom(uint64_t key, uint64_t from) {
  auto source = m_device->kept.find(from);
  if (source == m_device->kept.end() || key == from) return false;
  // Taken out of the map before beginKeptPicture can insert a new entry, so the copy below does
  // not depend on the iterator.
  SDL_Texture* base = source->second;
  // The same key is refused above because this call would clear the picture before it could be
  // copied. On success the caller owes one endKeptPicture.
  if (!beginKeptPicture(key, kFrameClear)) return false;
  SDL_SetTextureBlendMode(base, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(m_device->sdl, base, nullptr, nullptr);
  return true;
}

bool Renderer::drawKeptPictureArea(uint64_t key, const PixelRect& area) {
  auto it = m_device->kept.find(key);
  if (it == m_device->kept.end()) return false;
  // Nothing to copy counts as success, without a draw call or a record.
  if (area.isEmpty()) return true;
  const SDL_Rect r{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
  SDL_SetTextureBlendMode(it->second, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(m_device->sdl, it->second, &r, &r);
  ++m_drawCalls;
  // Unlike drawKeptPicture, a partial copy leaves the base as it is and is recorded as drawn over
  // it.
  noteDrawn(area);
  return true;
}

// Tests bounding rectangles with a margin, so it may answer true for pixels that were not touched.
// Without a base the list is empty and the answer is false.
bool Renderer::isDrawnOverBase(const PixelRect& area) const {
  for (const PixelRect& r : m_overBase)
    if (r.intersects(area)) return true;
  return false;
}

void Renderer::startCollectingArea() {
  // Collections do not nest: a second start discards what the first had gathered.
  m_collecting = true;
  m_collected = PixelRect();
}

PixelRect Renderer::stopCollectingArea() {
  m_collecting = false;
  return m_collected;
}

void Renderer::noteDrawn(const float* xy, int count, int stride) {
  const bool intoFrameOverBase = m_frameBase != 0 && m_device->targetsBefore.empty();
  // Skips the scan when neither record would take the result.
  if (count <= 0 || (!m_collecting && !intoFrameOverBase)) return;
  float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
  for (int i = 1; i < count; ++i) {
    // The pairs sit inside larger vertices, so the step is counted in bytes, not floats.
    const float* p = reinterpret_cast<const float*>(reinterpret_cast<const char*>(xy) + i * stride);
    minX = std::min(minX, p[0]);
    maxX = std::max(maxX, p[0]);
    minY = std::min(minY, p[1]);
    maxY = std::max(maxY, p[1]);
  }
  // A pixel of margin all round: what the rasteriser touches lies well inside.
  auto clampTo = [](float v, int hi) {
    if (!(v > 0)) return 0;  // also NaN
    return v >= static_cast<float>(hi) ? hi : static_cast<int>(v);
  };
  // With x from 10.4 to 20.2 this gives x0 = 9 and x1 = 23, so columns 9 to 22. A shape wholly to
  // one side of the frame has both edges clamped to the same value, and the resulting empty
  // rectangle is ignored by add and intersects.
  noteDrawn(PixelRect{clampTo(std::floor(minX) - 1, m_frameW), clampTo(std::floor(minY) - 1, m_frameH),
                      clampTo(std::ceil(maxX) + 2, m_frameW), clampTo(std::ceil(maxY) + 2, m_frameH)});
}

void Renderer::noteDrawn(const PixelRect& area) {
  // Collecting covers drawing into any target, while m_overBase takes only what lands in the frame
  // itself.
  if (m_collecting) m_collected.add(area);
  if (m_frameBase != 0 && m_device->targetsBefore.empty()) m_overBase.push_back(area);
}

void Renderer::dropKeptPicture(uint64_t key) {
  auto it = m_device->kept.find(key);
  if (it == m_device->kept.end()) return;
  SDL_DestroyTexture(it->second);
  m_device->kept.erase(it);
}

bool Renderer::readPixels(std::vector<uint8_t>& rgba) const {
  if (!m_device->sdl) return false;
  // Widened before multiplying so that the byte count is not computed in int; an 800x600 frame
  // needs 1,920,000 bytes.
  rgba.assign(static_cast<std::size_t>(m_frameW) * static_cast<std::size_t>(m_frameH) * 4, 0);
  SDL_Texture* previous = SDL_GetRenderTarget(m_device->sdl);
  if (m_device->frame) SDL_SetRenderTarget(m_device->sdl, m_device->frame);
  int rc = SDL_RenderReadPixels(m_device->sdl, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                m_frameW * 4);
  // Restores the caller's target, so reading is possible while a kept picture is being drawn.
  SDL_SetRenderTarget(m_device->sdl, previous);
  return rc == 0;
}

bool Renderer::saveScreenshot(const std::string& path) const {
  std::vector<uint8_t> rgba;
  if (!readPixels(rgba)) return false;
  // The surface borrows the memory of rgba instead of copying it, so the vector must outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), m_frameW, m_frameH, 32,
                                                            m_frameW * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  int rc = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  return rc == 0;
}

}  // namespace engine
