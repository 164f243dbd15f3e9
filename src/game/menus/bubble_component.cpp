#include "game/menus/bubble_component.h"

#include <utility>

#include "engine/director.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"

BubbleComponent::BubbleComponent(std::string pictureName, std::string burstPrefix,
                                 std::vector<engine::Vec2> magnetPoints, bool hasBurst,
                                 int burstFrames, float burstDuration, int burstLoops)
    : m_pictureName(std::move(pictureName)),
      m_burstPrefix(std::move(burstPrefix)),
      m_magnets(std::move(magnetPoints)),
      m_hasBurst(hasBurst),
      m_burstFrames(burstFrames),
      m_burstDuration(burstDuration),
      m_burstLoops(burstLoops) {}

BubbleComponent::~BubbleComponent() { removeTouchListener(); }

bool BubbleComponent::init() {
  if (!engine::LayerColor::init(engine::Color4B(0, 0, 0, 0))) return false;
  setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  m_picture = engine::Sprite::create(m_pictureName);
  const engine::Size size = m_picture->getContentSize();
  setContentSize(size);
  m_picture->setPosition(size.width / 2, size.height / 2);
  addChild(m_picture);
  // Keep the settled bubble fully on screen.
  const engine::Size frame = GameManager::sharedGameManager()->frameSize;
  for (engine::Vec2& p : m_magnets) {
    if (p.x >= frame.width - size.width) p.x = frame.width - size.width;
    if (p.y >= frame.height - size.height) p.y = frame.height - size.height;
  }
  return true;
}

void BubbleComponent::onExit() {
  removeTouchListener();
  stopAllActions();
  engine::LayerColor::onExit();
}

int BubbleComponent::bubbleClosestToMagnet() const {
  int best = -1;
  float bestDistance = 0;
  for (std::size_t i = 0; i < m_magnets.size(); ++i) {
    const float d = getPosition().distance(m_magnets[i]);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

void BubbleComponent::doBezierAnimation(bool animate) {
  (void)animate;  // the drift curve is not built yet: the bubble settles at once
  const int nearest = bubbleClosestToMagnet();
  if (nearest >= 0) setPosition(m_magnets[static_cast<std::size_t>(nearest)]);
}

void BubbleComponent::addTouchListener() {
  if (m_listener) return;
  auto* listener = engine::EventListenerTouchOneByOne::create();
  if (!listener) return;
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
    // Only a touch on the bubble is claimed; the rest reaches the screen below.
    return getBoundingBox().containsPoint(getParent() ? getParent()->convertToNodeSpace(
                                                            touch->getLocation())
                                                      : touch->getLocation());
  };
  listener->onTouchEnded = [](engine::Touch*, engine::Event*) {
    engine::NotificationCenter::shared().postNotification("bee7BubbleTouched");
  };
  m_listener = listener;
  engine::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                         this);
}

void BubbleComponent::removeTouchListener() {
  if (!m_listener) return;
  if (engine::Director* d = engine::Director::instanceIfAlive())
    d->getEventDispatcher().removeEventListener(m_listener.get());
  m_listener = nullptr;
}
