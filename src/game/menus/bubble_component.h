// BubbleComponent: the floating bubble that leads to the offer wall. This is the
// first, small form: the picture settled at its nearest magnet point, a tap that
// posts "bee7BubbleTouched", and the touch switch the base layer drives. The
// drift curve, dragging and the burst animation come with the bubble's own work.
//
// Owns: its picture (a child) and its touch listener (retained, registered with the
// dispatcher while on). Depends on: the engine's colour layer, sprite and listeners;
// GameManager (frame size).
#pragma once

#include <string>
#include <vector>

#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/ref.h"

namespace engine {
class Sprite;
}

/// The bubble; a screen adds it as a child (CustomCCLayer::createBubble) and keeps a raw
/// pointer to it.
class BubbleComponent : public engine::LayerColor {
 public:
  /// Stores the bubble's picture, burst frames prefix, magnet points and burst timing.
  BubbleComponent(std::string pictureName, std::string burstPrefix,
                  std::vector<engine::Vec2> magnetPoints, bool hasBurst, int burstFrames,
                  float burstDuration, int burstLoops);
  /// Unregisters the touch listener if it is still on.
  ~BubbleComponent() override;

  /// Builds the transparent layer around the picture and clamps the magnet points.
  bool init() override;
  /// Touches off and actions stopped.
  void onExit() override;

  /// Moves the bubble to its nearest magnet point.
  void doBezierAnimation(bool animate);
  /// Index of the magnet point nearest the bubble's position (the first on a tie).
  int bubbleClosestToMagnet() const;

  /// The bubble takes touches (a tap inside posts "bee7BubbleTouched").
  void addTouchListener();
  /// The bubble stops taking touches (no effect when it takes none).
  void removeTouchListener();
  /// True while the bubble takes touches.
  bool hasTouchListener() const { return static_cast<bool>(m_listener); }

  /// True while a burst animation plays; the screens' buttons wait for it.
  bool getIsBlastAnimationOn() const { return m_burstRunning; }

  /// The magnet points (parent space), clamped by init so the bubble stays on screen.
  const std::vector<engine::Vec2>& getMagnetPoints() const { return m_magnets; }

 private:
  std::string m_pictureName;
  std::string m_burstPrefix;
  std::vector<engine::Vec2> m_magnets;
  bool m_hasBurst;
  int m_burstFrames;
  float m_burstDuration;
  int m_burstLoops;
  bool m_burstRunning = false;
  engine::Sprite* m_picture = nullptr;  // not owned (child)
  engine::RefPtr<engine::EventListenerTouchOneByOne> m_listener;
};
