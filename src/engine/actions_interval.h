// Actions that take time: composition (sequence, spawn, repeat), delay, and changes of
// position, scale, rotation, opacity and colour, Bezier paths.
//
// Owns: the child actions of the composite actions (one reference each).
// Depends on: action.h, types.h.
//
// Every action here is made by a static create(...) that returns an autoreleased
// object, or null when the arguments are unusable. Durations are in seconds.
// "To" actions read the target's starting value when they start; "By" actions add a
// delta to it.
#pragma once

#include <vector>

#include "engine/action.h"
#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

/// An action with a duration, stepped by elapsed time.
class ActionInterval : public FiniteTimeAction {
 public:
  /// Sets the duration (negative counts as 0).
  bool initWithDuration(float duration);
  void startWithTarget(Node* target) override;
  /// Adds `dt` to the elapsed time and applies the progress elapsed / duration (at most 1).
  void step(float dt) override;
  /// True once the elapsed time has reached the duration (after at least one step).
  bool isDone() const override;
  /// Seconds stepped since the action started.
  float getElapsed() const { return m_elapsed; }
  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override { return nullptr; }

 protected:
  /// Progress for an elapsed time, clamped to [0, 1]; 1 for a zero duration.
  float progressAt(float elapsed) const;

  float m_elapsed = 0;
  bool m_stepped = false;
};

/// Base of the actions that run inner actions on their own timeline (sequence, spawn,
/// repeat): a step or an update moves that timeline to a local time in seconds.
class CompositeAction : public ActionInterval {
 public:
  /// Adds `dt` to the elapsed time and moves the inner actions there.
  void step(float dt) override;
  /// Moves the inner actions to `progress` of the duration (1 or more: the end).
  void update(float progress) override;

 protected:
  /// Brings the inner actions to `local` seconds after the start.
  virtual void advanceTo(float local) = 0;
};

/// Runs its actions one after the other. A long frame may finish several of them at
/// once; each still gets its final update, in order.
class Sequence : public CompositeAction {
 public:
  /// Any number of actions (nulls are skipped); at least one is required.
  template <class... A>
  static Sequence* create(A... actions) {
    return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
  }
  static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  Sequence* clone() const override;
  Sequence* reverse() const override;

 private:
  void advanceTo(float local) override;

  std::vector<RefPtr<FiniteTimeAction>> m_actions;
  std::vector<float> m_starts;
  std::size_t m_next = 0;      // first child not yet finished
  bool m_nextStarted = false;  // whether m_actions[m_next] has been started
};

/// Runs its actions together; lasts as long as the longest.
class Spawn : public CompositeAction {
 public:
  /// Any number of actions (nulls are skipped); at least one is required. Autoreleased.
  template <class... A>
  static Spawn* create(A... actions) {
    return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
  }
  static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  Spawn* clone() const override;
  Spawn* reverse() const override;

 private:
  void advanceTo(float local) override;

  std::vector<RefPtr<FiniteTimeAction>> m_actions;
  std::vector<bool> m_finished;
};

/// Runs an action `times` times in a row (restarting it from its start each time).
class Repeat : public CompositeAction {
 public:
  /// Autoreleased; null without an action or for 0 times.
  static Repeat* create(FiniteTimeAction* action, unsigned int times);
  bool init(FiniteTimeAction* action, unsigned int times);

  void startWithTarget(Node* target) override;
  void stop() override;
  Repeat* clone() const override;
  /// The inner action (owned by this one).
  FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

 private:
  void advanceTo(float local) override;

  RefPtr<FiniteTimeAction> m_inner;
  unsigned int m_times = 1;
  unsigned int m_completed = 0;
  bool m_innerRunning = false;
};

/// Runs an action again and again until stopped. Never done.
class RepeatForever : public ActionInterval {
 public:
  /// Autoreleased; null without an action.
  static RepeatForever* create(ActionInterval* action);
  bool init(ActionInterval* action);

  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;
  RepeatForever* clone() const override;
  /// The inner action (owned by this one).
  ActionInterval* getInnerAction() const { return m_inner.get(); }

 private:
  RefPtr<ActionInterval> m_inner;
};

/// Waits.
class DelayTime : public ActionInterval {
 public:
  /// Autoreleased.
  static DelayTime* create(float duration);
  bool init(float duration) { return initWithDuration(duration); }
  DelayTime* clone() const override;
  DelayTime* reverse() const override;
};

/// Moves the target by a delta.
class MoveBy : public ActionInterval {
 public:
  /// Autoreleased.
  static MoveBy* create(float duration, const Vec2& delta);
  bool init(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float progress) override;
  MoveBy* clone() const override;
  MoveBy* reverse() const override;

 protected:
  Vec2 m_delta;
  Vec2 m_start;
};

/// Moves the target to a position.
class MoveTo : public MoveBy {
 public:
  /// Autoreleased.
  static MoveTo* create(float duration, const Vec2& position);
  bool init(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  MoveTo* clone() const override;
  MoveTo* reverse() const override { return nullptr; }

 private:
  Vec2 m_end;
};

/// Scales the target to the given factors.
class ScaleTo : public ActionInterval {
 public:
  /// Autoreleased; one factor for both axes, or one per axis.
  static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
  static ScaleTo* create(float duration, float sx, float sy);
  bool init(float duration, float sx, float sy);
  void startWithTarget(Node* target) override;
  void update(float progress) override;
  ScaleTo* clone() const override;

 protected:
  float m_endX = 1, m_endY = 1;
  float m_startX = 1, m_startY = 1;
  float m_deltaX = 0, m_deltaY = 0;
};

/// Multiplies the target's scale by the given factors.
class ScaleBy : public ScaleTo {
 public:
  /// Autoreleased; one factor for both axes, or one per axis.
  static ScaleBy* create(float duration, float s) { return create(duration, s, s); }
  static ScaleBy* create(float duration, float sx, float sy);
  void startWithTarget(Node* target) override;
  ScaleBy* clone() const override;
  ScaleBy* reverse() const override;
};

/// Rotates the target by a number of degrees (clockwise positive).
class RotateBy : public ActionInterval {
 public:
  /// Autoreleased.
  static RotateBy* create(float duration, float degrees);
  bool init(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float progress) override;
  RotateBy* clone() const override;
  RotateBy* reverse() const override;

 private:
  float m_delta = 0;
  float m_start = 0;
};

/// Rotates the target to an angle, the short way round (at most 180 degrees).
class RotateTo : public ActionInterval {
 public:
  /// Autoreleased.
  static RotateTo* create(float duration, float degrees);
  bool init(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float progress) override;
  RotateTo* clone() const override;

 private:
  float m_end = 0;
  float m_start = 0;
  float m_delta = 0;
};

/// Changes the target's own opacity to a value.
class FadeTo : public ActionInterval {
 public:
  /// Autoreleased.
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float progress) override;
  FadeTo* clone() const override;

 protected:
  uint8_t m_to = 255;
  uint8_t m_from = 255;
};

/// Fades the target's opacity to 255.
class FadeIn : public FadeTo {
 public:
  /// Autoreleased.
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
  FadeTo* reverse() const override;
};

/// Fades the target's opacity to 0.
class FadeOut : public FadeTo {
 public:
  /// Autoreleased.
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
  FadeTo* reverse() const override;
};

/// Changes the target's own colour to a value.
class TintTo : public ActionInterval {
 public:
  /// Autoreleased; the colour as three channels or as one value.
  static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
  }
  static TintTo* create(float duration, const Color3B& color);
  bool init(float duration, const Color3B& color);
  void startWithTarget(Node* target) override;
  void update(float progress) override;
  TintTo* clone() const override;

 private:
  Color3B m_to;
  Color3B m_from;
};

/// A cubic Bezier path: the two control points and the end point.
struct BezierConfig {
  Vec2 controlPoint1;
  Vec2 controlPoint2;
  Vec2 endPosition;
};

/// Moves the target along a cubic Bezier path whose points are relative to the start.
class BezierBy : public ActionInterval {
 public:
  /// Autoreleased.
  static BezierBy* create(float duration, const BezierConfig& config);
  bool init(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float progress) override;
  BezierBy* clone() const override;

 protected:
  BezierConfig m_config;  // as given
  BezierConfig m_rel;     // relative to m_start
  Vec2 m_start;
};

/// Moves the target along a cubic Bezier path given in the parent's space.
class BezierTo : public BezierBy {
 public:
  /// Autoreleased.
  static BezierTo* create(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  BezierTo* clone() const override;
};

/// Blinks the target: `blinks` times invisible then visible; visibility restored on stop.
class Blink : public ActionInterval {
 public:
  /// Autoreleased; null for fewer than one blink.
  static Blink* create(float duration, int blinks);
  bool init(float duration, int blinks);
  void startWithTarget(Node* target) override;
  void update(float progress) override;
  void stop() override;
  Blink* clone() const override;

 private:
  int m_blinks = 1;
  bool m_originalVisible = true;
};

}  // namespace engine
