/*
 * Records the positions given to a node and draws them as a strip of triangles that grows fainter
 * toward its older end. setPosition appends points at the back of a deque, update ages them and
 * pops the expired ones from the front, and draw builds the whole mesh again from what is left.
 * New points start at age 0 and all age together, so the front is the oldest, and both trims rely
 * on that. Ageing runs through the per-frame update that onEnter schedules and onExit removes.
 */
#include "engine/motion_streak.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "engine_internal/render_device.h"
#include "engine_internal/texture_pixels.h"

namespace engine {

MotionStreak* MotionStreak::create(float fadeSeconds, float minSegment, float strokeWidth,
                                   const Color3B& color, const std::string& textureFile) {
  Texture2D* texture = textureFile.empty() ? nullptr : TextureCache::shared().addImage(textureFile);
  return create(fadeSeconds, minSegment, strokeWidth, color, texture);
}

MotionStreak* MotionStreak::create(float fadeSeconds, float minSegment, float strokeWidth,
                                   const Color3B& color, Texture2D* texture) {
  return createAutoreleased<MotionStreak>(fadeSeconds, minSegment, strokeWidth, color, texture);
}

bool MotionStreak::init(float fadeSeconds, float minSegment, float strokeWidth,
                        const Color3B& color, Texture2D* texture) {
  if (!Node::init()) return false;
  // Kept above zero because draw divides by it.
  m_fade = fadeSeconds > 0 ? fadeSeconds : 0.0001f;
  m_minSegment = std::max(0.0f, minSegment);
  m_stroke = strokeWidth;
  m_texture = texture;
  setColor(color);
  return true;
}

void MotionStreak::setPosition(const Vec2& position) {
  Node::setPosition(position);
  // Measured from the last recorded point, not the last position: with a minimum of 5 and a point
  // at x = 0, a move to 3 is skipped and a move to 6 is recorded. The tiny floor keeps a repeated
  // position out even when the minimum is 0.
  if (!m_points.empty() &&
      m_points.back().position.distance(position) < std::max(m_minSegment, 1e-6f))
    return;
  m_points.push_back({position, 0});
  while (m_points.size() > kMaxPoints) m_points.pop_front();
  markDrawChanged();
}

void MotionStreak::reset() {
  m_points.clear();
  markDrawChanged();
}

void MotionStreak::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void MotionStreak::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

void MotionStreak::update(float dt) {
  for (Point& p : m_points) p.age += dt;
  while (!m_points.empty() && m_points.front().age >= m_fade) m_points.pop_front();
  if (!m_points.empty()) markDrawChanged();  // the trail fades as it ages
}

void MotionStreak::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                        Color3B color) {
  const std::size_t n = m_points.size();
  // One point has no direction, and n - 1 is a divisor below.
  if (n < 2 || opacity == 0 || m_stroke <= 0) return;
  // The points are in the parent's space: undo this node's own placement.
  const AffineTransform parentToWorld = getNodeToParentTransform().inverted().then(toWorld);
  const float half = m_stroke / 2;
  std::vector<Vertex> vertices;
  vertices.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    // The two ends stand in for their own missing neighbour; inner points take the direction
    // across both neighbours, which smooths the corners.
    const Vec2 prev = m_points[i == 0 ? 0 : i - 1].position;
    const Vec2 next = m_points[i + 1 == n ? i : i + 1].position;
    Vec2 dir = next - prev;
    const float len = dir.length();
    // The neighbours coincide when the trail doubles back on itself; a fixed direction avoids
    // dividing by zero.
    dir = len > 0 ? dir / len : Vec2(1, 0);
    const Vec2 normal(-dir.y, dir.x);
    const Vec2 p = m_points[i].position;
    // With a fade of 1, a point aged 0.25 has life 0.75, so an opacity of 200 is drawn as 150.
    const float life = std::clamp(1.0f - m_points[i].age / m_fade, 0.0f, 1.0f);
    const Color4B c(color, static_cast<uint8_t>(std::lround(opacity * life)));
    // The texture is stretched once along the ribbon, oldest to newest: three points get 0, 0.5
    // and 1.
    const float v = static_cast<float>(i) / static_cast<float>(n - 1);
    Vertex left, right;
    left.position = parentToWorld.apply(p + normal * half);
    left.color = c;
    left.u = 0;
    left.v = v;
    right.position = parentToWorld.apply(p - normal * half);
    right.color = c;
    right.u = 1;
    right.v = v;
    vertices.push_back(left);
    vertices.push_back(right);
  }
  std::vector<int> indices;
  indices.reserve((n - 1) * 6);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // Point i owns vertices 2i and 2i + 1. For i = 1 the triangles are 2, 3, 4 and 3, 5, 4,
    // sharing the edge 3-4.
    const int a = static_cast<int>(2 * i);
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  SDL_Texture* device =
      m_texture ? TexturePixels::deviceTextureOf(*m_texture, RenderDevice::sdlRenderer(renderer))
                : nullptr;
  RenderDevice::drawTriangles(renderer, device, vertices, indices);
}

}  // namespace engine
