// The base classes of actions: timed changes applied to a node by the ActionManager.
//
// Owns: nothing but its own parameters; the target node is not owned (the action
// manager keeps it alive while its actions step).
// Depends on: ref.h.
//
// Life of an action: create() hands back an autoreleased action; Node::runAction gives
// it to the ActionManager (which retains it) and calls startWithTarget(node). Each
// frame the manager calls step(dt); when isDone() turns true it calls stop() and
// releases the action. One action object runs on one target at a time; clone() makes
// an independent copy for another target.
//
// Timing is exact at frame steps: an interval action of duration d that has been
// stepped with a total of t seconds shows progress min(1, t / d); it is done in the
// step where t reaches d. An instant action acts in its first step.
#pragma once

#include "engine/ref.h"

namespace engine {

class Node;

/// Time slack in seconds under which two times count as equal (float sums of frame
/// steps drift by far less than this, frames are far longer).
inline constexpr float kActionTimeEpsilon = 1e-5f;

/// The base of every action: bound to one target node at a time while it runs.
class Action : public Ref {
 public:
  /// Tag of an action that was given none.
  static constexpr int kInvalidTag = -1;

  /// Binds the action to `target` (not owned) and resets its clock.
  virtual void startWithTarget(Node* target);
  /// Unbinds the action. After stop() getTarget() is null.
  virtual void stop();
  /// True once the action has nothing left to do.
  virtual bool isDone() const = 0;
  /// Advances the action by `dt` seconds.
  virtual void step(float dt) = 0;
  /// Applies the state at `progress` (0 = start, 1 = end; eases may overshoot).
  virtual void update(float progress) {}
  /// An independent copy with the same parameters, not started. Autoreleased.
  virtual Action* clone() const = 0;

  /// The node this action runs on, or null when not running. Not owned.
  Node* getTarget() const { return m_target; }
  void setTag(int tag) { m_tag = tag; }
  int getTag() const { return m_tag; }

 protected:
  Node* m_target = nullptr;
  int m_tag = kInvalidTag;
};

/// An action with a known duration (instant actions have duration 0).
class FiniteTimeAction : public Action {
 public:
  /// Seconds the action takes.
  float getDuration() const { return m_duration; }
  void setDuration(float d) { m_duration = d; }
  FiniteTimeAction* clone() const override = 0;
  /// The action that undoes this one, when there is one (null otherwise). Autoreleased.
  virtual FiniteTimeAction* reverse() const { return nullptr; }

 protected:
  float m_duration = 0;
};

}  // namespace engine
