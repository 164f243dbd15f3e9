// Easing wrappers: run an interval action with its progress bent by a curve.
//
// Owns: the wrapped action (one reference).
// Depends on: actions_interval.h.
//
// Each ease maps linear progress t in [0, 1] to eased progress f(t) with f(0) = 0 and
// f(1) = 1 (elastic and back curves overshoot in between) and hands f(t) to the
// wrapped action's update(). The curve functions are exposed in namespace `ease`
// for direct use and tests.
#pragma once

#include "engine/actions_interval.h"

namespace engine {

namespace ease {
/// Curves from linear progress t in [0, 1] to eased progress (0 at 0, 1 at 1).
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float powerIn(float t, float rate);
float powerOut(float t, float rate);
float powerInOut(float t, float rate);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float bounceOut(float t);
float bounceIn(float t);
float bounceInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
}  // namespace ease

/// Base of every ease: steps like the wrapped action and passes the eased progress on.
/// As such (not derived) it keeps linear timing.
class ActionEase : public ActionInterval {
 public:
  /// Wraps `inner` (retained) and takes its duration; false without one.
  bool init(ActionInterval* inner);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float progress) override;
  /// The wrapped action, owned by this one.
  ActionInterval* getInnerAction() const { return m_inner.get(); }

 protected:
  /// The curve; the base is the identity.
  virtual float ease(float t) const { return t; }

  RefPtr<ActionInterval> m_inner;
};

/// Declares an ease class `Name` (curve defined in action_ease.cpp); create() wraps `inner`
/// and returns an autoreleased ease, or null without an inner action.
#define ENGINE_DECLARE_EASE(Name)                                  \
  class Name : public ActionEase {                                 \
   public:                                                         \
    static Name* create(ActionInterval* inner);                    \
    Name* clone() const override;                                  \
                                                                   \
   protected:                                                      \
    float ease(float t) const override;                            \
  };

#define ENGINE_DECLARE_RATE_EASE(Name)                                  \
  class Name : public ActionEase {                                      \
   public:                                                              \
    static Name* create(ActionInterval* inner, float rate);             \
    bool init(ActionInterval* inner, float rate);                       \
    float getRate() const { return m_rate; }                            \
    Name* clone() const override;                                       \
                                                                        \
   protected:                                                           \
    float ease(float t) const override;                                 \
    float m_rate = 2;                                                   \
  };

/// t^rate.
ENGINE_DECLARE_RATE_EASE(EaseIn)
/// t^(1/rate).
ENGINE_DECLARE_RATE_EASE(EaseOut)
/// Power ease-in on the first half, ease-out on the second.
ENGINE_DECLARE_RATE_EASE(EaseInOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
/// -(cos(pi t) - 1) / 2.
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)

/// Base of the elastic eases: carries the period (0.3 by default). As such it keeps linear timing.
class EaseElastic : public ActionEase {
 public:
  /// An elastic ease wrapping `inner` with swing `period`. Autoreleased; null without `inner`.
  static EaseElastic* create(ActionInterval* inner, float period = 0.3f);
  bool init(ActionInterval* inner, float period = 0.3f);
  float getPeriod() const { return m_period; }
  void setPeriod(float period) { m_period = period; }
  EaseElastic* clone() const override;

 protected:
  float m_period = 0.3f;
};

#define ENGINE_DECLARE_ELASTIC_EASE(Name)                                      \
  class Name : public EaseElastic {                                            \
   public:                                                                     \
    static Name* create(ActionInterval* inner, float period = 0.3f);           \
    Name* clone() const override;                                              \
                                                                               \
   protected:                                                                  \
    float ease(float t) const override;                                        \
  };

ENGINE_DECLARE_ELASTIC_EASE(EaseElasticIn)
ENGINE_DECLARE_ELASTIC_EASE(EaseElasticOut)
/// Elastic on both ends: swings around 0 first, then around 1; exactly 0.5 at t = 0.5.
ENGINE_DECLARE_ELASTIC_EASE(EaseElasticInOut)

/// Base of the bounce eases. As such it keeps linear timing.
class EaseBounce : public ActionEase {
 public:
  /// A bounce ease wrapping `inner`. Autoreleased; null without `inner`.
  static EaseBounce* create(ActionInterval* inner);
  EaseBounce* clone() const override;
};

#define ENGINE_DECLARE_BOUNCE_EASE(Name)                    \
  class Name : public EaseBounce {                          \
   public:                                                  \
    static Name* create(ActionInterval* inner);             \
    Name* clone() const override;                           \
                                                            \
   protected:                                               \
    float ease(float t) const override;                     \
  };

ENGINE_DECLARE_BOUNCE_EASE(EaseBounceIn)
/// Falls to 1 and bounces three times on it, each bounce lower.
ENGINE_DECLARE_BOUNCE_EASE(EaseBounceOut)
ENGINE_DECLARE_BOUNCE_EASE(EaseBounceInOut)

#undef ENGINE_DECLARE_EASE
#undef ENGINE_DECLARE_RATE_EASE
#undef ENGINE_DECLARE_ELASTIC_EASE
#undef ENGINE_DECLARE_BOUNCE_EASE

}  // namespace engine
