// IngameIntroAnim: the game's short celebration animations. As a scene of its own
// (ANIM_MATCH_INTRO) it is the match intro of state 9: the stadium at 1.5x with dancing
// cheerleaders, twinkling lights and falling confetti, zooming out to fit the screen, with
// SKIP; about 9 s unless skipped. Laid over the match it plays the "six", "four" and "out"
// frame animations (every third six also the stadium celebration). Either way its end is
// announced by "ingameAnimationRemoved" (the game manager then enters the match; the match
// resumes after an overlay).
//
// Owns: its children, its caption text and its FlashLight (a child). An overlay is the
// match layer's child (tag 7070, held by no pointer) and removes itself at its end. The
// member pointers below point into its own subtree (not owned, valid while it lives).
// Depends on: the engine's layer, scene, sprites, labels, menus, actions and frame
// animations; GameManager; FlashLight; the asset names of the animation files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/types.h"

namespace engine {
class Animation;
class Scene;
class Sprite;
}  // namespace engine

class FlashLight;

/// The animation kinds (the values are fixed).
enum AnimationType : int {
  ANIM_MATCH_INTRO = 0,
  ANIM_SIX = 1,
  ANIM_FOUR = 2,
  ANIM_OUT = 3,
  ANIM_SIX_CELEBRATION = 4,
};

class IngameIntroAnim : public engine::Layer {
 public:
  /// Seconds the intro runs when it is not skipped: 3 s at 1.5x, a 2 s zoom, 4 s held.
  static constexpr float kIntroSeconds = 9.0f;
  /// Phases of the intro's per-frame update.
  static constexpr int kPhaseInitial = -2;
  static constexpr int kPhaseStartZoom = 2;
  static constexpr int kPhaseZooming = 3;
  static constexpr int kPhaseFinished = 5;
  /// Points the confetti falls every frame (not per second).
  static constexpr float kConfettiStep = 7.0975f;
  /// Tags of the two confetti sprites.
  static constexpr int kConfettiTags[2] = {0, 1};

  /// A new scene holding one animation layer of `type` (an AnimationType). Autoreleased;
  /// null only when out of memory (a layer that fails leaves the scene empty).
  static engine::Scene* scene(int type);
  /// A new animation layer of `type` without a caption, autoreleased; null when its
  /// initialisation fails.
  static IngameIntroAnim* create(int type);

  /// `caption` is the batsman line under the "out" text (none for the other kinds).
  explicit IngameIntroAnim(AnimationType type = ANIM_MATCH_INTRO,
                           std::optional<std::string> caption = std::nullopt);
  /// Back key and touches on, then the animations of the kind (loadAndStartAnimations).
  bool init() override;
  /// Removes the lights, stops the music the animation started (the intro's only until it
  /// hands over to the match), touches and back key off, children removed.
  void onExit() override;
  /// The back key does nothing while the animation runs.
  void onKeyReleased(engine::KeyCode, engine::Event*) override {}
  /// The intro's phases (zoom, hold, end) and the confetti, every frame from 2 s on.
  void update(float dt) override;

  /// Ends the animation (SKIP or the end of the sequence): an overlay leaves its parent,
  /// then "ingameAnimationRemoved" is posted. Only the first call acts.
  void cb_skip(engine::Ref* sender);
  /// Starts the per-frame update.
  void callUpdate(float dt);
  /// One zoom step: the background scales to the step's target, then
  /// changeStateToScleButSteady.
  void callScalingScheduler(float dt);
  /// The zoom step ended: the next step, phase 2 again.
  void changeStateToScleButSteady();

  /// A frame animation from numbered files prefix + n + ".png": frame i shows file i+1,
  /// except that file holdIndex is held for holdLength more frames (-1: no hold). The first
  /// file also becomes the sprite that shows it (`sprite`, autoreleased; null if none).
  /// Autoreleased; null when no file loads.
  static engine::Animation* createCCAnimation(const std::string& prefix, engine::Sprite** sprite, int frames,
                                              int loops, float delayPerFrame, int holdIndex, int holdLength);

  /// The kind this layer was made with.
  AnimationType getType() const { return m_type; }
  /// Seconds the animation of `type` lasts when nothing skips it.
  static float durationOf(AnimationType type);
  int phase() const { return m_phase; }
  int zoomStep() const { return m_zoomStep; }
  /// The stadium (null for the text-only kinds), its lights, the text sprite (null for the
  /// intro) and the confetti; not owned.
  engine::Sprite* background() const { return m_background; }
  FlashLight* flashLight() const { return m_flashLight; }
  engine::Sprite* textSprite() const { return m_textSprite; }
  engine::Sprite* confetti(int i) const { return (i == 0 || i == 1) ? m_confetti[i] : nullptr; }

 private:
  void loadAndStartAnimations();
  void createBackgroundAndCheerleaders();
  void createSkipAndConfettis();
  void createTextAnimation();
  void moveConfetti();

  AnimationType m_type;
  std::optional<std::string> m_caption;
  bool m_ended = false;
  int m_phase = kPhaseInitial;
  int m_zoomStep = 0;
  std::vector<engine::Vec2> m_zoomTargets;
  engine::Sprite* m_background = nullptr;
  FlashLight* m_flashLight = nullptr;
  engine::Sprite* m_textSprite = nullptr;
  engine::Sprite* m_confetti[2] = {nullptr, nullptr};
  float m_confettiStart[2] = {0, 0};
};
