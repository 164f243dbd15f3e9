/*
 * Changes a node over time and combines such changes into sequences, parallel groups and repeats.
 * For a simple action, step() adds up the time, progressAt() turns it into a fraction, and
 * update() computes the value from what startWithTarget() captured, so starting must come first.
 * Composites work in local seconds instead: step() and update() both lead to advanceTo(), which
 * starts, updates and stops the children. A child callback may stop the whole tree, so the
 * composites check their own state after a child's update before going on.
 */
#include "engine/actions_interval.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace engine {

namespace {

// Interpolates in float and rounds to the nearest integer, so 200 to 100 at 0.25 gives 175. The
// clamp keeps a progress outside 0 to 1 from wrapping round when the result is narrowed to a byte.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
  float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The result holds plain pointers and owns nothing; the composite built from the list takes the
// references in its init().
std::vector<FiniteTimeAction*> cloneAll(const std::vector<RefPtr<FiniteTimeAction>>& list) {
  std::vector<FiniteTimeAction*> out;
  out.reserve(list.size());
  for (const auto& a : list) out.push_back(a->clone());
  return out;
}

}  // namespace

// --- ActionInterval ---------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
  // With 0 as the first argument, std::max also turns a NaN duration into 0, because the
  // comparison with NaN is false.
  m_duration = std::max(0.0f, duration);
  return true;
}

// Clearing both fields lets the same object run again, which Repeat and RepeatForever rely on for
// each new round.
void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  m_elapsed = 0;
  m_stepped = false;
}

float ActionInterval::progressAt(float elapsed) const {
  // A zero duration is caught before the division. The tolerance is the one isDone() uses, so the
  // step that finishes the action also delivers exactly 1 and the final value is not missed
  // through float rounding.
  if (m_duration <= 0 || elapsed >= m_duration - kActionTimeEpsilon) return 1;
  return std::clamp(elapsed / m_duration, 0.0f, 1.0f);
}

void ActionInterval::step(float dt) {
  m_stepped = true;
  m_elapsed += dt;
  update(progressAt(m_elapsed));
}

bool ActionInterval::isDone() const {
  // Without m_stepped, a zero-length action would count as done before its first step had applied
  // update(1).
  return m_stepped && m_elapsed >= m_duration - kActionTimeEpsilon;
}

// --- CompositeAction ----------------------------------------------------------------

void CompositeAction::step(float dt) {
  m_stepped = true;
  m_elapsed += dt;
  advanceTo(m_elapsed);
}

void CompositeAction::update(float progress) {
  // This path serves a composite nested in another: half of a 4 second duration becomes local time
  // 2. At the end m_duration is passed as it is, so an overshoot cannot go past it and no rounding
  // creeps in. m_elapsed is left alone here.
  advanceTo(progress >= 1 ? m_duration : progress * m_duration);
}

// --- Sequence --------------------------------------------------------------------

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
  return createAutoreleased<Sequence>(actions);
}

// Records where each child begins on the shared timeline. Durations 1, 2 and 0.5 give starts 0, 1
// and 3 and a total of 3.5. Skipped nulls enter neither vector, so the indexes of m_actions and
// m_starts stay matched. A list with no usable action fails.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
  float total = 0;
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    m_actions.emplace_back(a);
    m_starts.push_back(total);
    total += a->getDuration();
  }
  if (m_actions.empty()) return false;
  return initWithDuration(total);
}

// No child is started here. advanceTo() starts a child when its turn comes, so a "To" action reads
// the values its predecessors left behind.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_next = 0;
  m_nextStarted = false;
}

// Finishes the children whose end has passed, then gives the current one its fraction. With starts
// 0, 1 and 3 and local time 1.5, the first child gets update(1) and is stopped, and the second, 2
// seconds long, gets (1.5 - 1) / 2 = 0.25. Zero-length children finish in the same pass.
void Sequence::advanceTo(float local) {
  // Kept for comparison, since a child's update may stop this sequence or start it on another
  // node.
  Node* target = m_target;
  while (m_next < m_actions.size()) {
    FiniteTimeAction* a = m_actions[m_next].get();
    float start = m_starts[m_next];
    float d = a->getDuration();
    if (!m_nextStarted) {
      a->startWithTarget(target);
      m_nextStarted = true;
    }
    if (local >= start + d - kActionTimeEpsilon) {
      a->update(1);
      // m_nextStarted covers the case the target cannot show: a restart on the same node clears
      // the flag. Going on would then stop or skip a child of the new run.
      if (m_target != target || !m_nextStarted) return;  // stopped from inside the child
      a->stop();
      ++m_next;
      m_nextStarted = false;
      continue;
    }
    a->update(d > 0 ? (local - start) / d : 1);
    // The current child is still running, so the later ones must wait.
    break;
  }
}

// At most one child is running, so that one alone needs stopping. The flag is cleared before the
// call, so a nested stop() does not stop the child twice.
void Sequence::stop() {
  if (m_next < m_actions.size() && m_nextStarted) {
    m_nextStarted = false;
    m_actions[m_next]->stop();
  }
  ActionInterval::stop();
}

Sequence* Sequence::clone() const { return createWithVector(cloneAll(m_actions)); }

// Both the order and the children are reversed: move by A then by B becomes move by -B then by -A.
// One child without a reverse makes the whole result null, since a partial reverse would not lead
// back.
Sequence* Sequence::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
    FiniteTimeAction* r = (*it)->reverse();
    if (!r) return nullptr;
    reversed.push_back(r);
  }
  return createWithVector(reversed);
}

// --- Spawn -------------------------------------------------------------------------

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
  return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
  float longest = 0;
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    m_actions.emplace_back(a);
    longest = std::max(longest, a->getDuration());
  }
  if (m_actions.empty()) return false;
  // One flag per child, at the same index as in m_actions.
  m_finished.assign(m_actions.size(), false);
  return initWithDuration(longest);
}

// All children start before any is updated, so they capture the same untouched state of the
// target.
void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_finished.assign(m_actions.size(), false);
  for (auto& a : m_actions) a->startWithTarget(target);
}

// Children share one local time but end separately. With lengths 1 and 4 at local time 2, the
// first gets update(1) and is retired, while the second gets 0.5. Retired children are skipped on
// later calls, so their final value is applied once.
void Spawn::advanceTo(float local) {
  Node* target = m_target;
  for (std::size_t i = 0; i < m_actions.size(); ++i) {
    if (m_finished[i]) continue;
    FiniteTimeAction* a = m_actions[i].get();
    float d = a->getDuration();
    if (local >= d - kActionTimeEpsilon) {
      a->update(1);
      if (m_target != target) return;
      // Marked before a->stop(), so a Spawn::stop() triggered from there passes this child by.
      m_finished[i] = true;
      a->stop();
    } else {
      // For a local time of 0 or more, d is above 0 in this branch, so the division needs no
      // check.
      a->update(local / d);
      if (m_target != target) return;
    }
  }
}

void Spawn::stop() {
  for (std::size_t i = 0; i < m_actions.size(); ++i) {
    // The target test passes over children that were never started; the finished flag passes over
    // those already stopped.
    if (!m_finished[i] && m_actions[i]->getTarget()) {
      m_finished[i] = true;
      m_actions[i]->stop();
    }
  }
  ActionInterval::stop();
}

Spawn* Spawn::clone() const { return createWithVector(cloneAll(m_actions)); }

Spawn* Spawn::reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  for (const auto& a : m_actions) {
    FiniteTimeAction* r = a->reverse();
    if (!r) return nullptr;
    reversed.push_back(r);
  }
  return createWithVector(reversed);
}

// --- Repeat --------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
  return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
  // Zero rounds are refused here, so a valid Repeat runs its inner action at least once.
  if (!action || times == 0) return false;
  m_inner = action;
  m_times = times;
  return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_completed = 0;
  m_innerRunning = false;
}

// Round k covers k * d to (k + 1) * d. With d = 2, three rounds and local time 5, rounds 0 and 1
// are finished and round 2 gets (5 - 4) / 2 = 0.5. A zero-length inner action goes through all its
// rounds in one call.
void Repeat::advanceTo(float local) {
  Node* target = m_target;
  float d = m_inner->getDuration();
  while (m_completed < m_times) {
    if (!m_innerRunning) {
      m_inner->startWithTarget(target);
      m_innerRunning = true;
    }
    // Multiplying, rather than adding d each round, keeps rounding errors from piling up over many
    // rounds.
    float base = static_cast<float>(m_completed) * d;
    if (local >= base + d - kActionTimeEpsilon) {
      m_inner->update(1);
      // Stopped or restarted from inside the inner action: m_completed may already belong to a new
      // run, so it must not be raised.
      if (m_target != target || !m_innerRunning) return;
      m_innerRunning = false;
      m_inner->stop();
      ++m_completed;
      continue;
    }
    m_inner->update(d > 0 ? (local - base) / d : 1);
    break;
  }
}

void Repeat::stop() {
  if (m_innerRunning) {
    // Cleared before the inner stop, so a nested stop() finds nothing left to do.
    m_innerRunning = false;
    m_inner->stop();
  }
  ActionInterval::stop();
}

Repeat* Repeat::clone() const {
  return create(static_cast<FiniteTimeAction*>(m_inner->clone()), m_times);
}

// --- RepeatForever ---------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
  return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
  if (!action) return false;
  m_inner = action;
  // The duration stored is that of a single round; isDone() does not consult it.
  return initWithDuration(action->getDuration());
}

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_inner->startWithTarget(target);
}

// Steps the inner action itself rather than calling update(). With a 1 second inner action and dt
// = 2.5, the first step leaves 1.5 over, the restarted round leaves 0.5, and the third round
// stands at 0.5. The loop handles at most 1000 restarts per call, and tests the target first so
// that a stopped action is not started again.
void RepeatForever::step(float dt) {
  m_stepped = true;
  m_elapsed += dt;
  Node* target = m_target;
  m_inner->step(dt);
  // Carry the time past the end of one round into the next, so rounds keep their
  // rhythm whatever the frame length. A zero-length inner action runs once per frame.
  for (int guard = 0; m_target == target && m_inner->isDone() && guard < 1000; ++guard) {
    // Must be read before the restart, which sets the elapsed time back to 0.
    float leftover = m_inner->getElapsed() - m_inner->getDuration();
    m_inner->stop();
    m_inner->startWithTarget(target);
    // Stepping a zero-length action here would finish it at once, and the loop would spin until
    // the guard ran out.
    if (m_inner->getDuration() <= kActionTimeEpsilon) break;
    // The end tolerance can finish a round slightly early, making the leftover negative; that
    // counts as 0.
    m_inner->step(std::max(0.0f, leftover));
  }
}

void RepeatForever::stop() {
  if (m_inner->getTarget()) m_inner->stop();
  ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const {
  return create(static_cast<ActionInterval*>(m_inner->clone()));
}

// --- DelayTime ------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(m_duration); }
DelayTime* DelayTime::reverse() const { return create(m_duration); }

// --- MoveBy / MoveTo ---------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
  m_delta = delta;
  return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target->getPosition();
}

// Works from the captured start instead of adding to the current position, so frame lengths cause
// no drift. From x = 10 with a delta of 100, progress 0.25 gives 35. Position changes made
// elsewhere during the move are overwritten.
void MoveBy::update(float t) {
  if (m_target) m_target->setPosition(m_start + m_delta * t);
}

MoveBy* MoveBy::clone() const { return create(m_duration, m_delta); }
MoveBy* MoveBy::reverse() const { return create(m_duration, -m_delta); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
  m_end = position;
  // The zero delta is a placeholder; the real one depends on where the target stands when the
  // action starts.
  return MoveBy::init(duration, Vec2());
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // Needs m_start, so it has to follow MoveBy::startWithTarget(). It is worked out afresh at every
  // start, so a repeated run begins from the current position.
  m_delta = m_end - m_start;
}

// Passes the destination, not m_delta, which belongs to this run's target.
MoveTo* MoveTo::clone() const { return create(m_duration, m_end); }

// --- ScaleTo / ScaleBy ---------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
  return createAutoreleased<ScaleTo>(duration, sx, sy);
}

bool ScaleTo::init(float duration, float sx, float sy) {
  m_endX = sx;
  m_endY = sy;
  return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_startX = target->getScaleX();
  m_startY = target->getScaleY();
  m_deltaX = m_endX - m_startX;
  m_deltaY = m_endY - m_startY;
}

void ScaleTo::update(float t) {
  if (m_target) m_target->setScale(m_startX + m_deltaX * t, m_startY + m_deltaY * t);
}

ScaleTo* ScaleTo::clone() const { return create(m_duration, m_endX, m_endY); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
  return createAutoreleased<ScaleBy>(duration, sx, sy);
}

// Here m_endX and m_endY hold factors, not final scales. A scale of 2 with factor 3 gives a delta
// of 2 * 3 - 2 = 4, so the inherited update() ends at 6.
void ScaleBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_startX = target->getScaleX();
  m_startY = target->getScaleY();
  m_deltaX = m_startX * m_endX - m_startX;
  m_deltaY = m_startY * m_endY - m_startY;
}

ScaleBy* ScaleBy::clone() const { return create(m_duration, m_endX, m_endY); }

ScaleBy* ScaleBy::reverse() const {
  // A factor of 0 has no reciprocal, so such a scaling cannot be undone.
  if (m_endX == 0 || m_endY == 0) return nullptr;
  return create(m_duration, 1 / m_endX, 1 / m_endY);
}

// --- RotateBy / RotateTo ----------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float degrees) {
  return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
  m_delta = degrees;
  return initWithDuration(duration);
}

// The angle is not reduced, so a delta of 720 makes two full turns.
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target->getRotation();
}

void RotateBy::update(float t) {
  if (m_target) m_target->setRotation(m_start + m_delta * t);
}

RotateBy* RotateBy::clone() const { return create(m_duration, m_delta); }
RotateBy* RotateBy::reverse() const { return create(m_duration, -m_delta); }

RotateTo* RotateTo::create(float duration, float degrees) {
  return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
  m_end = degrees;
  return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Whole turns are dropped from the start angle: 730 becomes 10.
  m_start = std::fmod(target->getRotation(), 360.0f);
  float end = std::fmod(m_end, 360.0f);
  m_delta = end - m_start;
  // Picks the shorter direction. From 350 to 10 the plain difference is -340, which becomes 20, so
  // the target turns forward and ends at 370, the same heading as 10. A difference of exactly 180
  // is left as it is.
  if (m_delta > 180) m_delta -= 360;
  if (m_delta < -180) m_delta += 360;
}

void RotateTo::update(float t) {
  if (m_target) m_target->setRotation(m_start + m_delta * t);
}

RotateTo* RotateTo::clone() const { return create(m_duration, m_end); }

// --- FadeTo / FadeIn / FadeOut -----------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
  m_to = opacity;
  return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_from = target->getOpacity();
}

// Both ends are fixed at the start, so the opacity at a given progress does not depend on earlier
// frames.
void FadeTo::update(float t) {
  if (m_target) m_target->setOpacity(lerpByte(m_from, m_to, t));
}

FadeTo* FadeTo::clone() const { return create(m_duration, m_to); }

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration, 255); }
FadeIn* FadeIn::clone() const { return create(m_duration); }
// Fades to 0, whatever the opacity was before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration, 0); }
FadeOut* FadeOut::clone() const { return create(m_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(m_duration); }

// --- TintTo --------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) {
  return createAutoreleased<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color) {
  m_to = color;
  return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_from = target->getColor();
}

// The three channels are interpolated and rounded separately.
void TintTo::update(float t) {
  if (m_target)
    m_target->setColor(Color3B(lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t),
                               lerpByte(m_from.b, m_to.b, t)));
}

TintTo* TintTo::clone() const { return create(m_duration, m_to); }

// --- BezierBy / BezierTo ------------------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
  m_config = config;
  return initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_start = target->getPosition();
  // The points are already offsets, so they are copied unchanged; BezierTo replaces them after
  // this call.
  m_rel = m_config;
}

// At t = 0.5 the two control points weigh 0.375 each and the end point 0.125. At t = 1 the control
// terms are 0 and the target lands on the end point.
void BezierBy::update(float t) {
  if (!m_target) return;
  float u = 1 - t;
  // Start point is the origin of the relative path, so its term vanishes.
  Vec2 p = m_rel.controlPoint1 * (3 * u * u * t) + m_rel.controlPoint2 * (3 * u * t * t) +
           m_rel.endPosition * (t * t * t);
  m_target->setPosition(m_start + p);
}

BezierBy* BezierBy::clone() const { return create(m_duration, m_config); }

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  return createAutoreleased<BezierTo>(duration, config);
}

// Turns the given points into offsets so the inherited update() can be used. m_config keeps the
// original points, so a restart from another position converts them again and clone() passes them
// on intact.
void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  m_rel.controlPoint1 = m_config.controlPoint1 - m_start;
  m_rel.controlPoint2 = m_config.controlPoint2 - m_start;
  m_rel.endPosition = m_config.endPosition - m_start;
}

BezierTo* BezierTo::clone() const { return create(m_duration, m_config); }

// --- Blink ----------------------------------------------------------------------------------------------

Blink* Blink::create(float duration, int blinks) { return createAutoreleased<Blink>(duration, blinks); }

bool Blink::init(float duration, int blinks) {
  // Also keeps the division by m_blinks in update() from meeting 0.
  if (blinks <= 0) return false;
  m_blinks = blinks;
  return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_originalVisible = target->isVisible();
}

// Each blink takes an equal slice of the progress, hidden in the first half and visible in the
// second. With 2 blinks a slice is 0.5: progress 0.2 is hidden, 0.3 is visible and 0.6 is hidden
// again. At the end the original visibility returns, so a node that began hidden ends hidden.
void Blink::update(float t) {
  if (!m_target) return;
  if (t >= 1) {
    m_target->setVisible(m_originalVisible);
    return;
  }
  float slice = 1.0f / static_cast<float>(m_blinks);
  float m = std::fmod(t, slice);
  m_target->setVisible(m > slice / 2);
}

// A stop in the middle of a blink could otherwise leave the node hidden. The restore uses
// m_target, so it comes before the base class stop.
void Blink::stop() {
  if (m_target) m_target->setVisible(m_originalVisible);
  ActionInterval::stop();
}

Blink* Blink::clone() const { return create(m_duration, m_blinks); }

}  // namespace engine
