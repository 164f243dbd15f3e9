/*
 * Runs a floating button whose touches are sorted by time into taps and drags. A touch that lands
 * on the bubble halts its movement and starts a per-frame clock; if the clock reaches the drag
 * limit the bubble follows the finger, otherwise the release counts as a tap. Drags and cancelled
 * touches end in a snap to the nearest magnet point, while a tap plays the burst first, then snaps
 * and notifies the screens. Movement runs as tagged actions on the layer, and the pulse and burst
 * run on the picture child, so stopping one leaves the other alone.
 */
#include "game/menus/bubble_component.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/action_ease.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "game/manager/game_manager.h"
#include "game/menus/custom_cc_layer.h"

namespace {

constexpr const char* kGestureKey = "BubbleComponent.detectTouchGesture";
constexpr float kDriftSeconds = 4.0f;
constexpr float kSnapSeconds = 2.0f;

}  // namespace

BubbleComponent::BubbleComponent(std::string pictureName, std::string burstPrefix,
                                 std::vector<engine::Vec2> magnetPoints, bool hasBurst,
                                 int burstFrames, float burstDuration, int burstLoops)
    : m_pictureName(std::move(pictureName)),
      m_burstPrefix(std::move(burstPrefix)),
      m_magnets(std::move(magnetPoints)),
      m_hasBurst(hasBurst),
      m_burstFrames(burstFrames),
      m_burstDuration(burstDuration),
      m_burstLoops(burstLoops) {
  // srand48 sets state shared by the whole process, so creating a bubble restarts the sequence for
  // other users of that generator too.
  srand48(GameManager::getServerTimeStamp());
}

// The listener's callbacks capture this object, so it must be unregistered even when the bubble
// dies without having gone through onExit.
BubbleComponent::~BubbleComponent() { removeTouchListener(); }

bool BubbleComponent::init() {
  if (!engine::LayerColor::init(engine::Color4B(0, 0, 0, 0))) return false;
  setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  m_picture = engine::Sprite::create(m_pictureName);
  if (!m_picture) return false;
  // The frame count test also protects the division below: 10 frames over 0.5 s give 0.05 s a
  // frame, and zero frames leave m_burstAction empty, which makes a tap skip the burst.
  if (m_hasBurst && m_burstFrames > 0) {
    engine::Animation* burst = engine::Animation::createWithNumberedFiles(
        m_burstPrefix + "%d.png", 1, m_burstFrames,
        m_burstDuration / static_cast<float>(m_burstFrames), m_burstLoops);
    // Puts the normal picture back after the last burst frame.
    burst->setRestoreOriginalFrame(true);
    m_burstAction = engine::Animate::create(burst);
  }
  const engine::Size size = m_picture->getContentSize();
  setContentSize(size);
  m_picture->setPosition(size.width / 2, size.height / 2);
  m_picture->setOpacity(255);
  addChild(m_picture);
  // Keep the settled bubble fully on screen.
  const engine::Size frame = GameManager::sharedGameManager()->frameSize;
  // Magnet points are positions for the bubble's lower-left corner, so the limit is the frame less
  // the bubble's size: in a frame 480 wide, an 80 wide bubble gets x of at most 400.
  for (engine::Vec2& p : m_magnets) {
    if (p.x >= frame.width - size.width) p.x = frame.width - size.width;
    if (p.y >= frame.height - size.height) p.y = frame.height - size.height;
  }
  // The pulse scales the picture and not the layer, so the box that onTouchBegan tests keeps its
  // size.
  m_picture->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::ScaleTo::create(1.0f, 1.02f), engine::ScaleTo::create(1.0f, 0.98f))));
  addTouchListener();
  return true;
}

void BubbleComponent::onExit() {
  removeTouchListener();
  unscheduleAllCallbacks();
  stopAllActions();
  removeAllChildrenWithCleanup(true);
  // The picture was held only as a child, so the pointer is cleared once the children are removed;
  // createAndRunCCSequence tests it.
  m_picture = nullptr;
  engine::LayerColor::onExit();
}

// ---- Magnets and drift ----------------------------------------------------------------------

int BubbleComponent::bubbleClosestToMagnet() const {
  int best = -1;
  float bestDistance = 0;
  for (std::size_t i = 0; i < m_magnets.size(); ++i) {
    const float d = getPosition().distance(m_magnets[i]);
    // The strict comparison keeps the earlier point on a tie, and best < 0 lets the first point in
    // whatever its distance.
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

float BubbleComponent::getRandomValue(float a, float b) {
  const float lo = std::min(a, b);
  const float hi = std::max(a, b);
  // The cast drops any fraction: for 100 and 103.5 the span is 4, so the result is 100 to 103.
  // Equal bounds give a span of 1 and return the bound itself.
  const int span = static_cast<int>(hi - lo + 1);
  return lo + static_cast<float>(GameManager::getRandomNumber(0, span - 1));
}

void BubbleComponent::doBezierAnimation(bool animate) {
  const int nearest = bubbleClosestToMagnet();
  if (nearest < 0) return;
  const engine::Vec2 target = m_magnets[static_cast<std::size_t>(nearest)];
  if (!animate) {
    setPosition(target);
    return;
  }
  const float w = GameManager::sharedGameManager()->frameSize.width;
  const float y = getPositionY();
  engine::BezierConfig curve;
  curve.controlPoint1.x = getRandomValue(0, w);
  // Heights close in on the target in stages while x may fall anywhere across the frame. From y
  // 100 to a target at 300, the first control point lies between 100 and 200; if it lands on 150,
  // the second lies between 150 and 225.
  curve.controlPoint1.y = getRandomValue(y, (y + target.y) / 2);
  curve.controlPoint2.x = getRandomValue(0, w);
  curve.controlPoint2.y = getRandomValue(curve.controlPoint1.y, (curve.controlPoint1.y + target.y) / 2);
  curve.endPosition = target;
  // Two drifts at once would both set the position, so an earlier one is stopped before the new
  // one starts.
  stopActionByTag(kDriftActionTag);
  engine::Action* drift = engine::BezierTo::create(kDriftSeconds, curve);
  drift->setTag(kDriftActionTag);
  runAction(drift);
}

void BubbleComponent::attachBubbleToAMagnetPoint() {
  const int nearest = bubbleClosestToMagnet();
  if (nearest < 0) return;
  stopActionByTag(kSnapActionTag);
  engine::Action* snap = engine::EaseBounceOut::create(
      engine::MoveTo::create(kSnapSeconds, m_magnets[static_cast<std::size_t>(nearest)]));
  snap->setTag(kSnapActionTag);
  runAction(snap);
}

// ---- Touches --------------------------------------------------------------------------------

void BubbleComponent::addTouchListener() {
  // Makes repeated calls harmless: a second listener would handle each touch twice, and m_listener
  // could only unregister one of them.
  if (m_listener) return;
  auto* listener = engine::EventListenerTouchOneByOne::create();
  if (!listener) return;
  // A touch claimed by onTouchBegan goes no further, so buttons under the bubble do not react to
  // it.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
  listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
  listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
  listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
  m_listener = listener;
  engine::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                         this);
}

void BubbleComponent::removeTouchListener() {
  if (!m_listener) return;
  // At shutdown the director may already be gone; then there is no dispatcher to tell, and only
  // the reference is dropped.
  if (engine::Director* d = engine::Director::instanceIfAlive())
    d->getEventDispatcher().removeEventListener(m_listener.get());
  m_listener = nullptr;
}

engine::Vec2 BubbleComponent::parentPoint(const engine::Touch* touch) const {
  // The bounding box, the position and the magnet points are all in the parent's space, so touches
  // are converted to it before any comparison.
  return getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

bool BubbleComponent::shownOnScreen() const {
  for (const engine::Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

bool BubbleComponent::onTouchBegan(engine::Touch* touch, engine::Event*) {
  // The dispatcher asks hidden nodes too: a hidden bubble must not eat the screen's touches.
  if (!shownOnScreen() || !getBoundingBox().containsPoint(parentPoint(touch))) return false;
  m_touchMode = kTouchUndecided;
  m_touchPending = true;
  m_touchTime = 0;
  // Clears a gesture clock left from an earlier touch, then both movements stop so that the bubble
  // stays where it was caught.
  unscheduleAllCallbacks();
  stopActionByTag(kDriftActionTag);
  stopActionByTag(kSnapActionTag);
  schedule([this](float dt) { detectTouchGesture(dt); }, kGestureKey);
  return true;
}

void BubbleComponent::detectTouchGesture(float dt) {
  // Adds up frame times: at 60 frames a second, the limit of 0.2 s is reached after about 12
  // frames.
  m_touchTime += dt;
  if (m_touchTime >= kDragAfterSeconds) changeTouchToMove();
}

void BubbleComponent::changeTouchToMove() {
  m_touchMode = kTouchDrag;
  m_touchPending = false;
  // The decision is final for this touch, so the clock stops; with m_touchPending cleared, the
  // release cannot turn the drag back into a tap.
  unschedule(kGestureKey);
}

void BubbleComponent::onTouchMoved(engine::Touch* touch, engine::Event*) {
  // Movement before the drag is decided is ignored, so the bubble stays put and then jumps to the
  // finger on the first move after that.
  if (m_touchMode != kTouchDrag) return;
  const engine::Size size = getContentSize();
  // Centres the bubble under the finger: an 80 by 60 bubble touched at (200, 150) gets its corner
  // at (160, 120).
  m_dragPosition = parentPoint(touch) - engine::Vec2(size.width / 2, size.height / 2);
  setPosition(m_dragPosition);
}

void BubbleComponent::onTouchEnded(engine::Touch*, engine::Event*) {
  // Still pending means the clock never reached the limit. A release with 0.1 s counted becomes a
  // tap.
  if (m_touchPending) {
    unschedule(kGestureKey);
    m_touchPending = false;
    m_touchMode = m_touchTime >= kDragAfterSeconds ? kTouchDrag : kTouchTap;
  }
  // A drag always ends at a magnet point, also one that was still undecided at the release
  // (it may have stopped the drift half way).
  if (m_touchMode == kTouchDrag) attachBubbleToAMagnetPoint();
  // A tap does not snap here; postBee7Notification does that once the burst is over.
  if (m_touchMode == kTouchTap) createAndRunCCSequence();
}

void BubbleComponent::onTouchCancelled(engine::Touch*, engine::Event*) {
  // The platform took the touch away: no tap, and the bubble does not stay half way.
  unschedule(kGestureKey);
  m_touchPending = false;
  m_touchMode = kTouchUndecided;
  attachBubbleToAMagnetPoint();
}

// ---- Tap and burst --------------------------------------------------------------------------

void BubbleComponent::createAndRunCCSequence() {
  // Without a playable burst the tap takes effect at once.
  if (!m_hasBurst || !m_burstAction || !m_picture) {
    postBee7Notification();
    return;
  }
  // Further taps during a burst are dropped, so they cannot start a second burst or post twice.
  if (m_burstRunning) return;
  m_burstRunning = true;
  // Runs a copy, because an action object carries the state of its own run; the prepared one stays
  // ready for the next tap.
  m_picture->runAction(engine::Sequence::create(
      m_burstAction->clone(), engine::CallFunc::create([this] { postBee7Notification(); })));
}

void BubbleComponent::postBee7Notification() {
  // Cleared before posting, so a screen that checks getIsBlastAnimationOn in its handler finds the
  // burst finished.
  m_burstRunning = false;
  attachBubbleToAMagnetPoint();
  // The name reaches every screen that has a bubble (the one below a modal screen too): the
  // bubble goes with it so that only its own screen opens the wall.
  engine::NotificationCenter::shared().postNotification(kNoteBubbleTouched, this);
}
