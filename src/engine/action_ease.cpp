/*
 * Computes the easing curves as plain float functions and wires each into a wrapper action. A
 * wrapper copies the inner action's duration in init(), starts and stops it along with itself, and
 * in update() sends the progress through its virtual ease() to the inner action's update(). The
 * macros further down generate create(), clone() and ease() for the concrete classes.
 */
#include "engine/action_ease.h"

#include <cmath>

namespace engine {

namespace ease {

namespace {
constexpr float kPi = 3.14159265358979f;
// Gives an overshoot of about a tenth: backIn() bottoms out near -0.1 at t = 0.42.
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float sineIn(float t) { return t >= 1 ? 1 : 1 - std::cos(t * kPi / 2); }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return t >= 1 ? 1 : -0.5f * (std::cos(kPi * t) - 1); }

float powerIn(float t, float rate) { return std::pow(t, rate); }
float powerOut(float t, float rate) { return std::pow(t, 1 / rate); }
float powerInOut(float t, float rate) {
  t *= 2;
  if (t < 1) return 0.5f * std::pow(t, rate);
  // The second half mirrors the first: with rate 2, t = 0.75 doubles to 1.5 and gives 1 - 0.5 *
  // 0.5^2 = 0.875.
  return 1 - 0.5f * std::pow(2 - t, rate);
}

// The bare power is still 2^-10, about 0.001, at t = 0, so the start is pinned to 0;
// exponentialOut() pins its end likewise.
float exponentialIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float exponentialOut(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float exponentialInOut(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  t *= 2;
  if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
  return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

float elasticIn(float t, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  // The quarter-period shift puts the sine at -1 as t nears 1, so the curve runs into the pinned
  // end value without a jump.
  float s = period / 4;
  t -= 1;
  return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}

float elasticOut(float t, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  float s = period / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

float elasticInOut(float t, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  if (period <= 0) period = 0.3f * 1.5f;
  float s = period / 4;
  // Maps t to [-1, 1] so that the two halves meet at 0, where both formulas give 0.5.
  t = t * 2 - 1;
  if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) * 0.5f + 1;
}

// Four parabolas of equal steepness: 7.5625 is 2.75 squared, so the first reaches 1 at t = 1/2.75.
// The later ones are lifted so that neighbours meet at 1. For t = 0.5 the second applies: (0.5 -
// 1.5/2.75)^2 * 7.5625 is 0.015625, plus 0.75 gives 0.765625.
float bounceOut(float t) {
  if (t >= 1) return 1;
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1 - bounceOut(1 - t); }

float bounceInOut(float t) {
  if (t < 0.5f) return (1 - bounceOut(1 - 2 * t)) * 0.5f;
  return bounceOut(2 * t - 1) * 0.5f + 0.5f;
}

float backIn(float t) {
  const float s = kBackOvershoot;
  return t * t * ((s + 1) * t - s);
}

float backOut(float t) {
  const float s = kBackOvershoot;
  t -= 1;
  return t * t * ((s + 1) * t + s) + 1;
}

float backInOut(float t) {
  // Each half is drawn at half height, so the constant is enlarged to keep the overshoot near 0.1.
  const float s = kBackOvershoot * 1.525f;
  t *= 2;
  if (t < 1) return t * t * ((s + 1) * t - s) / 2;
  t -= 2;
  return t * t * ((s + 1) * t + s) / 2 + 1;
}

}  // namespace ease

// --- ActionEase ----------------------------------------------------------------------------

bool ActionEase::init(ActionInterval* inner) {
  if (!inner) return false;
  m_inner = inner;
  return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Only update() is called on the inner action from here, not step(), so it must have its target
  // before the first update().
  m_inner->startWithTarget(target);
}

void ActionEase::stop() {
  if (m_inner->getTarget()) m_inner->stop();
  ActionInterval::stop();
}

// The eased value is passed on unclamped: back and elastic curves hand the inner action progress
// below 0 or above 1.
void ActionEase::update(float progress) { m_inner->update(ease(progress)); }

namespace {
// The inner action is copied too, because an action serves one target at a time and two eases
// sharing it would rebind each other's target.
ActionInterval* cloneInner(const RefPtr<ActionInterval>& inner) {
  return static_cast<ActionInterval*>(inner->clone());
}
}  // namespace

#define ENGINE_DEFINE_EASE(Name, expr)                                                   \
  Name* Name::create(ActionInterval* inner) { return createAutoreleased<Name>(inner); }  \
  Name* Name::clone() const { return create(cloneInner(m_inner)); }                      \
  float Name::ease(float t) const { return expr; }

#define ENGINE_DEFINE_RATE_EASE(Name, expr)                                              \
  Name* Name::create(ActionInterval* inner, float rate) {                                \
    return createAutoreleased<Name>(inner, rate);                                        \
  }                                                                                      \
  bool Name::init(ActionInterval* inner, float rate) {                                   \
    m_rate = rate;                                                                       \
    return ActionEase::init(inner);                                                      \
  }                                                                                      \
  Name* Name::clone() const { return create(cloneInner(m_inner), m_rate); }              \
  float Name::ease(float t) const { return expr; }

// A name before :: is looked up only as a namespace or type, so the member function ease() does
// not hide the curves.
ENGINE_DEFINE_RATE_EASE(EaseIn, ease::powerIn(t, m_rate))
ENGINE_DEFINE_RATE_EASE(EaseOut, ease::powerOut(t, m_rate))
ENGINE_DEFINE_RATE_EASE(EaseInOut, ease::powerInOut(t, m_rate))
ENGINE_DEFINE_EASE(EaseSineIn, ease::sineIn(t))
ENGINE_DEFINE_EASE(EaseSineOut, ease::sineOut(t))
ENGINE_DEFINE_EASE(EaseSineInOut, ease::sineInOut(t))
ENGINE_DEFINE_EASE(EaseExponentialIn, ease::exponentialIn(t))
ENGINE_DEFINE_EASE(EaseExponentialOut, ease::exponentialOut(t))
ENGINE_DEFINE_EASE(EaseExponentialInOut, ease::exponentialInOut(t))
ENGINE_DEFINE_EASE(EaseBackIn, ease::backIn(t))
ENGINE_DEFINE_EASE(EaseBackOut, ease::backOut(t))
ENGINE_DEFINE_EASE(EaseBackInOut, ease::backInOut(t))
ENGINE_DEFINE_EASE(EaseBounceIn, ease::bounceIn(t))
ENGINE_DEFINE_EASE(EaseBounceOut, ease::bounceOut(t))
ENGINE_DEFINE_EASE(EaseBounceInOut, ease::bounceInOut(t))

// --- EaseElastic and EaseBounce bases -----------------------------------------------------

EaseElastic* EaseElastic::create(ActionInterval* inner, float period) {
  return createAutoreleased<EaseElastic>(inner, period);
}

bool EaseElastic::init(ActionInterval* inner, float period) {
  m_period = period;
  return ActionEase::init(inner);
}

EaseElastic* EaseElastic::clone() const { return create(cloneInner(m_inner), m_period); }

// ease() reads m_period on each call, so setPeriod() also takes effect on a running ease.
#define ENGINE_DEFINE_ELASTIC_EASE(Name, fn)                                              \
  Name* Name::create(ActionInterval* inner, float period) {                               \
    return createAutoreleased<Name>(inner, period);                                       \
  }                                                                                       \
  Name* Name::clone() const { return create(cloneInner(m_inner), m_period); }             \
  float Name::ease(float t) const { return fn(t, m_period); }

ENGINE_DEFINE_ELASTIC_EASE(EaseElasticIn, ease::elasticIn)
ENGINE_DEFINE_ELASTIC_EASE(EaseElasticOut, ease::elasticOut)
ENGINE_DEFINE_ELASTIC_EASE(EaseElasticInOut, ease::elasticInOut)

EaseBounce* EaseBounce::create(ActionInterval* inner) {
  return createAutoreleased<EaseBounce>(inner);
}

EaseBounce* EaseBounce::clone() const { return create(cloneInner(m_inner)); }

}  // namespace engine
