// FlashLight: the twinkling lights of the stadium picture. It puts one light sprite per
// point onto its parent (the points are pixels of the parent's picture, origin top-left)
// and, once started, lights a random few of them at every interval.
//
// Owns: its list of light sprites (each also a child of the parent; the list holds a
// reference until removeAllFlashLights). The node itself is the parent's child (it carries
// the schedule). Depends on: the engine's node and sprite; GameManager (the clock seeding
// its own generator, so the game's random sources are not drawn from).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/types.h"

class FlashLight : public engine::Node {
 public:
  /// Lights of `image` at `points` (pixels of a picture of `pictureSize`, origin top-left)
  /// on `parent`: with `scaleToParent` the points are mapped onto the parent's content size;
  /// with `keepY` their y is not flipped. Then the node adds itself to `parent`.
  /// Autoreleased; null when out of memory.
  static FlashLight* create(engine::Node* parent, engine::Size pictureSize,
                            const std::vector<engine::Vec2>& points, const std::string& image,
                            bool scaleToParent, bool keepY);
  /// Lights `minLit` to `maxLit` of them (a fresh random choice) every `interval` seconds.
  void startAnimation(float interval, int minLit, int maxLit);
  /// One twinkle: shuffles the lights and shows the first k, minLit <= k <= maxLit.
  void showFlashes(float dt);
  /// Takes every light off its parent and forgets them.
  void removeAllFlashLights();

  /// The light sprites, in the order of the points (until removed). Owned by the list.
  const std::vector<engine::RefPtr<engine::Sprite>>& lights() const { return m_lights; }
  /// How many are lit now.
  int litCount() const;

 private:
  using engine::Node::init;
  bool init(engine::Node* parent, engine::Size pictureSize, const std::vector<engine::Vec2>& points,
            const std::string& image, bool scaleToParent, bool keepY);
  std::vector<engine::RefPtr<engine::Sprite>> m_lights;
  int m_count = 0;
  int m_minLit = 0;
  int m_maxLit = 0;
  std::minstd_rand m_random;
};
