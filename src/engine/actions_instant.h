// Actions that act at once, in their first step: call-backs, show, hide, remove, place.
//
// Owns: the callbacks it was given (and whatever they capture).
// Depends on: action.h, types.h.
#pragma once

#include <functional>

#include "engine/action.h"
#include "engine/types.h"

namespace engine {

/// An action of zero duration; it is done after its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  /// Applies update(1) once.
  void step(float dt) override;
  bool isDone() const override { return m_done; }
  ActionInstant* clone() const override = 0;

 protected:
  bool m_done = false;
};

/// Calls a function (the target is not passed).
class CallFunc : public ActionInstant {
 public:
  /// An action calling `fn` once. Autoreleased.
  static CallFunc* create(std::function<void()> fn);
  bool init(std::function<void()> fn);
  void update(float progress) override;
  CallFunc* clone() const override;
  CallFunc* reverse() const override { return clone(); }

 private:
  std::function<void()> m_fn;
};

/// Calls a function with the target node.
class CallFuncN : public ActionInstant {
 public:
  /// An action calling `fn` once with the target. Autoreleased.
  static CallFuncN* create(std::function<void(Node*)> fn);
  bool init(std::function<void(Node*)> fn);
  void update(float progress) override;
  CallFuncN* clone() const override;
  CallFuncN* reverse() const override { return clone(); }

 private:
  std::function<void(Node*)> m_fn;
};

/// Makes the target visible.
class Show : public ActionInstant {
 public:
  /// Autoreleased.
  static Show* create();
  bool init() { return true; }
  void update(float progress) override;
  Show* clone() const override { return create(); }
  ActionInstant* reverse() const override;
};

/// Makes the target invisible.
class Hide : public ActionInstant {
 public:
  /// Autoreleased.
  static Hide* create();
  bool init() { return true; }
  void update(float progress) override;
  Hide* clone() const override { return create(); }
  ActionInstant* reverse() const override { return Show::create(); }
};

/// Flips the target's visibility.
class ToggleVisibility : public ActionInstant {
 public:
  /// Autoreleased.
  static ToggleVisibility* create();
  bool init() { return true; }
  void update(float progress) override;
  ToggleVisibility* clone() const override { return create(); }
};

/// Removes the target from its parent (with or without clean-up). The removal stops
/// this action's own sequence when it cleans up, so put it last.
class RemoveSelf : public ActionInstant {
 public:
  /// Autoreleased; `cleanup` as in Node::removeFromParentAndCleanup.
  static RemoveSelf* create(bool cleanup = true);
  bool init(bool cleanup) { m_cleanup = cleanup; return true; }
  void update(float progress) override;
  RemoveSelf* clone() const override { return create(m_cleanup); }

 private:
  bool m_cleanup = true;
};

/// Puts the target at a position.
class Place : public ActionInstant {
 public:
  /// Autoreleased.
  static Place* create(const Vec2& position);
  bool init(const Vec2& position) { m_position = position; return true; }
  void update(float progress) override;
  Place* clone() const override { return create(m_position); }

 private:
  Vec2 m_position;
};

}  // namespace engine
