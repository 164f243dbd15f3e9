// BubbleComponent: the floating, pulsing bubble that leads to the offer wall. It drifts
// from where the screen puts it to its nearest magnet point along a random curve (4 s,
// action tag 302), can be dragged, and snaps back to the nearest magnet point when let go
// (2 s bounce-out, tag 301). A touch shorter than 0.2 s is a tap: the burst animation
// plays, then the bubble posts "bee7BubbleTouched" (once per burst), which the screen
// turns into the offer wall.
//
// Owns: its picture (a child), the prepared burst animation (retained) and its touch
// listener (retained, registered with the dispatcher while on). Depends on: the engine's
// colour layer, sprite, animation, actions, scheduler and listeners; GameManager (frame
// size, random source, clock).
//
// Lifecycle: init builds the picture, the pulse and the touch listener; leaving the stage
// drops the listener, stops every action and schedule and removes the children (the
// bubble is not meant to enter a stage again).
#pragma once

#include <string>
#include <vector>

#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/ref.h"

namespace engine {
class Animate;
class Sprite;
class Touch;
class Event;
}  // namespace engine

/// The bubble; a screen adds it as a child (CustomCCLayer::createBubble) and keeps a raw
/// pointer to it. Its position is its lower-left corner, its size the picture's.
class BubbleComponent : public engine::LayerColor {
 public:
  /// Action tags of the drift curve and of the snap to a magnet point.
  static constexpr int kDriftActionTag = 302;
  static constexpr int kSnapActionTag = 301;
  /// A touch held this long (seconds) drags instead of tapping.
  static constexpr float kDragAfterSeconds = 0.2f;
  /// Touch modes.
  enum TouchMode : int { kTouchUndecided = 0, kTouchTap = 1, kTouchDrag = 2 };

  /// Stores the bubble's picture, burst frames prefix (frames are prefix + 1..n + ".png"),
  /// magnet points (parent space), and burst timing; seeds the random source from the clock.
  BubbleComponent(std::string pictureName, std::string burstPrefix,
                  std::vector<engine::Vec2> magnetPoints, bool hasBurst, int burstFrames,
                  float burstDuration, int burstLoops);
  /// Unregisters the touch listener if it is still on.
  ~BubbleComponent() override;

  /// Transparent layer around the picture, burst prepared, magnet points clamped on
  /// screen, the pulse started and the touch listener on.
  bool init() override;
  /// Touch listener off, actions and schedules stopped, children removed.
  void onExit() override;

  /// Moves the bubble to its nearest magnet point: at once, or along a random 4 s curve.
  void doBezierAnimation(bool animate);
  /// Snaps to the nearest magnet point: a 2 s bounce-out move.
  void attachBubbleToAMagnetPoint();
  /// Index of the magnet point nearest the bubble's position (the first on a tie); -1
  /// without magnet points.
  int bubbleClosestToMagnet() const;
  /// min(a, b) plus a whole number below |b - a| + 1, from the linear random source.
  static float getRandomValue(float a, float b);

  /// The bubble takes touches.
  void addTouchListener();
  /// The bubble stops taking touches (no effect when it takes none).
  void removeTouchListener();
  /// True while the bubble takes touches.
  bool hasTouchListener() const { return static_cast<bool>(m_listener); }

  /// True from the start of a burst to its end; the screens' buttons wait for it.
  bool getIsBlastAnimationOn() const { return m_burstRunning; }

  /// The magnet points (parent space), clamped by init so the bubble stays on screen.
  const std::vector<engine::Vec2>& getMagnetPoints() const { return m_magnets; }
  /// The current touch mode (TouchMode).
  int getTouchMode() const { return m_touchMode; }

  /// Touch handlers (through the bubble's own listener): only a touch on the visible
  /// bubble is claimed; the rest reaches the screen below.
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

  /// Per frame while a touch is undecided: after 0.2 s it becomes a drag.
  void detectTouchGesture(float dt);
  /// The pending touch becomes a drag.
  void changeTouchToMove();
  /// A tap: the burst (ignored while one runs), then postBee7Notification.
  void createAndRunCCSequence();
  /// End of the burst: snap to the nearest magnet, post "bee7BubbleTouched" carrying this
  /// bubble.
  void postBee7Notification();

 private:
  /// The touch point in the parent's space.
  engine::Vec2 parentPoint(const engine::Touch* touch) const;
  /// True when the bubble and all its ancestors are visible.
  bool shownOnScreen() const;

  std::string m_pictureName;
  std::string m_burstPrefix;
  std::vector<engine::Vec2> m_magnets;
  bool m_hasBurst;
  int m_burstFrames;
  float m_burstDuration;
  int m_burstLoops;
  engine::RefPtr<engine::Animate> m_burstAction;
  bool m_burstRunning = false;
  int m_touchMode = kTouchUndecided;
  bool m_touchPending = false;
  float m_touchTime = 0;
  engine::Vec2 m_dragPosition;
  engine::Sprite* m_picture = nullptr;  // not owned (child)
  engine::RefPtr<engine::EventListenerTouchOneByOne> m_listener;
};
