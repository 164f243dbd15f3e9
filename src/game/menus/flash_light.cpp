/*
 * Puts one sprite per point on the parent and, on a repeating schedule, shows a random subset of
 * them by shuffling the list and making its head visible. create runs init, which fills the list
 * and attaches this node last; startAnimation then stores the bounds that showFlashes reads on
 * each tick. Until the first tick the lights stay lit. The shuffle works on m_lights itself, so
 * after a tick the list no longer follows the order of the points.
 */
#include "game/menus/flash_light.h"

#include <new>
#include <utility>

#include "game/manager/game_manager.h"

namespace {
constexpr const char* kFlashKey = "showFlashes";
}

FlashLight* FlashLight::create(engine::Node* parent, engine::Size pictureSize,
                               const std::vector<engine::Vec2>& points, const std::string& image,
                               bool scaleToParent, bool keepY) {
  auto* node = new (std::nothrow) FlashLight();
  if (!node) return nullptr;
  if (!node->init(parent, pictureSize, points, image, scaleToParent, keepY)) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

bool FlashLight::init(engine::Node* parent, engine::Size pictureSize, const std::vector<engine::Vec2>& points,
                      const std::string& image, bool scaleToParent, bool keepY) {
  if (!engine::Node::init() || !parent) return false;
  // Its own generator, seeded from the clock: the lights do not move the game's sources.
  m_random.seed(static_cast<std::uint32_t>(GameManager::getServerTimeStamp()));
  const engine::Size target = scaleToParent ? parent->getContentSize() : pictureSize;
  for (const engine::Vec2& p : points) {
    float x = p.x, y = p.y;
    if (scaleToParent && pictureSize.width > 0 && pictureSize.height > 0) {
      x = p.x / pictureSize.width * target.width;
      y = p.y / pictureSize.height * target.height;
    }
    // Points count y down from the top, the parent counts it up from the bottom: in a target 200
    // high, y = 50 becomes 150.
    if (!keepY) y = target.height - y;
    engine::Sprite* light = engine::Sprite::create(image);
    light->setPosition(x, y);
    light->setVisible(true);
    parent->addChild(light);
    m_lights.emplace_back(light);
  }
  m_count = static_cast<int>(m_lights.size());
  parent->addChild(this);
  return true;
}

void FlashLight::startAnimation(float interval, int minLit, int maxLit) {
  m_minLit = minLit;
  m_maxLit = maxLit;
  schedule([this](float dt) { showFlashes(dt); }, interval, kFlashKey);
}

void FlashLight::showFlashes(float) {
  if (m_count == 0) return;
  const std::uint32_t r = m_random();
  for (int i = 1; i < m_count; ++i) std::swap(m_lights[i], m_lights[m_random() % (i + 1)]);
  // Bounds 2 and 5 give a span of 4, so r % 4 adds 0 to 3. Reversed bounds give a span below 1 and
  // fall back to the minimum, which avoids a modulo by zero.
  const int span = m_maxLit - m_minLit + 1;
  const int lit = span > 0 ? m_minLit + static_cast<int>(r % static_cast<std::uint32_t>(span)) : m_minLit;
  for (int i = 0; i < m_count; ++i) m_lights[i]->setVisible(i < lit);
}

int FlashLight::litCount() const {
  int lit = 0;
  for (const auto& light : m_lights) lit += light->isVisible() ? 1 : 0;
  return lit;
}

void FlashLight::removeAllFlashLights() {
  unschedule(kFlashKey);
  for (auto& light : m_lights) light->removeFromParentAndCleanup(true);
  m_lights.clear();
  m_count = 0;
}
