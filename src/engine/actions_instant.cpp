/*
 * Applies one-off effects to a target node: calling a function, changing visibility or position,
 * or taking the node out of its parent. A directly run action goes through step(), which forwards
 * to update(1), and isDone() then reports true. Composite actions call update() themselves, so the
 * effects live there and ignore the progress value.
 */
#include "engine/actions_instant.h"

#include "engine/node.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_done = false;
}

// The flag is set before the effect runs, so nothing here touches the action after update()
// returns, when a callback may have released it. A callback that restarts the action also keeps
// its fresh m_done.
void ActionInstant::step(float dt) {
  m_done = true;
  update(1);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
  return createAutoreleased<CallFunc>(std::move(fn));
}

bool CallFunc::init(std::function<void()> fn) {
  m_fn = std::move(fn);
  return true;
}

void CallFunc::update(float) {
  // The call may stop this action (and drop the last other reference to it): keep a copy.
  if (auto fn = m_fn) fn();
}

CallFunc* CallFunc::clone() const { return create(m_fn); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
  return createAutoreleased<CallFuncN>(std::move(fn));
}

bool CallFuncN::init(std::function<void(Node*)> fn) {
  m_fn = std::move(fn);
  return true;
}

void CallFuncN::update(float) {
  // Without a bound target the callback is skipped.
  if (!m_target) return;
  if (auto fn = m_fn) fn(m_target);
}

CallFuncN* CallFuncN::clone() const { return create(m_fn); }

Show* Show::create() { return createAutoreleased<Show>(); }
void Show::update(float) {
  if (m_target) m_target->setVisible(true);
}
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }
void Hide::update(float) {
  if (m_target) m_target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
  if (m_target) m_target->setVisible(!m_target->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }
void RemoveSelf::update(float) {
  if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

Place* Place::create(const Vec2& position) { return createAutoreleased<Place>(position); }
void Place::update(float) {
  if (m_target) m_target->setPosition(m_position);
}

}  // namespace engine
