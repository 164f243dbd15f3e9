// MotionStreak: a fading ribbon that follows a moving point. Each move of the
// streak's position (by at least the minimum segment) adds a point to the ribbon;
// points fade out over the fade time and are then dropped.
//
// Owns: one reference to its texture; its point list.
// Depends on: node.h, renderer.h (triangles), texture.h, texture_cache.h.
//
// The ribbon's points are kept in the parent's space (where the positions are given),
// so moving the streak draws a trail rather than dragging the whole ribbon along.
// Points age in the per-frame update, which runs while the streak is in the running
// scene (and pauses with it); a hidden streak keeps recording, so showing it again
// shows only the last fade-time of movement.
#pragma once

#include <deque>
#include <string>

#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

/// A fading ribbon behind a moving point (see the file comment).
class MotionStreak : public Node {
 public:
  /// A streak whose points fade over `fadeSeconds`, recorded at least `minSegment` points
  /// apart, `strokeWidth` points wide, tinted `color`, textured with the picture `textureFile`
  /// (a missing picture leaves a plain coloured ribbon after the cache's log line).
  /// Autoreleased.
  static MotionStreak* create(float fadeSeconds, float minSegment, float strokeWidth,
                              const Color3B& color, const std::string& textureFile);
  /// The same with a texture at hand (retained; null: plain colour).
  static MotionStreak* create(float fadeSeconds, float minSegment, float strokeWidth,
                              const Color3B& color, Texture2D* texture);
  using Node::init;  // the plain second phase stays callable
  bool init(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
            Texture2D* texture);

  /// Moves the head of the streak (parent space), recording a point when it moved at least
  /// the minimum segment since the last one.
  void setPosition(const Vec2& position) override;
  using Node::setPosition;

  /// Forgets every point (the next position starts a new ribbon).
  void reset();
  /// Points currently in the ribbon.
  std::size_t getPointCount() const { return m_points.size(); }

  /// Width of the ribbon in points.
  void setStroke(float width) {
    m_stroke = width;
    markDrawChanged();
  }
  float getStroke() const { return m_stroke; }
  float getFadeTime() const { return m_fade; }
  /// The texture (null: plain colour). Owned by the streak.
  Texture2D* getTexture() const { return m_texture.get(); }
  void setTexture(Texture2D* texture) {
    m_texture = texture;
    markDrawChanged();
  }

  void onEnter() override;
  void onExit() override;
  /// Ages the points by `dt` and drops those older than the fade time.
  void update(float dt) override;
  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            Color3B color) override;

  /// Most points kept at once (the oldest go first beyond it).
  static constexpr std::size_t kMaxPoints = 512;

 private:
  struct Point {
    Vec2 position;
    float age = 0;
  };
  std::deque<Point> m_points;
  RefPtr<Texture2D> m_texture;
  float m_fade = 1;
  float m_minSegment = 0;
  float m_stroke = 1;
};

}  // namespace engine
