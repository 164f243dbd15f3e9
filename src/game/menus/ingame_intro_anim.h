// IngameIntroAnim: the game's short celebration animations. As a scene of its own
// (ANIM_MATCH_INTRO) it is the match intro of state 9, with SKIP; laid over the
// match it shows the six, four and out texts. Either way its end is announced by
// "ingameAnimationRemoved" (the game manager then enters the match). This first form
// shows the stadium picture (or the caption of an overlay) for the animation's
// length; the cheerleaders, lights, zoom, confetti and frame animations come with
// the animations' own work.
//
// Owns: its children and its caption text. An overlay is the match layer's child (tag
// 7070, held by no pointer) and removes itself at its end. Depends on: the engine's
// layer, scene, sprites, labels, menus and actions; GameManager.
#pragma once

#include <optional>
#include <string>

#include "engine/layer.h"

namespace engine {
class Scene;
}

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
  /// Seconds this first form of the intro runs when it is not skipped (the full intro,
  /// with its zoom and hold, runs about 9 s).
  static constexpr float kIntroSeconds = 1.0f;

  /// A new scene holding one animation layer of `type` (an AnimationType). Autoreleased;
  /// null only when out of memory (a layer that fails leaves the scene empty).
  static engine::Scene* scene(int type);
  /// A new animation layer of `type` without a caption, autoreleased; null when its
  /// initialisation fails.
  static IngameIntroAnim* create(int type);

  /// `caption` is the batsman line under the "out" text (none for the other kinds).
  explicit IngameIntroAnim(AnimationType type = ANIM_MATCH_INTRO,
                           std::optional<std::string> caption = std::nullopt);
  /// Builds the animation and schedules its end (cb_skip) after durationOf(type).
  bool init() override;
  /// Stops the background music (the intro's own, unless it has ended and handed over
  /// to the match), touches and the back key.
  void onExit() override;
  /// The back key does nothing while the animation runs.
  void onKeyReleased(engine::KeyCode code, engine::Event* event) override {}

  /// Ends the animation (SKIP or the end of the sequence): an overlay leaves its
  /// parent, then "ingameAnimationRemoved" is posted. Only the first call acts.
  void cb_skip(engine::Ref* sender);

  /// The kind this layer was made with.
  AnimationType getType() const { return m_type; }
  /// Seconds the animation of `type` lasts when nothing skips it.
  static float durationOf(AnimationType type);

 private:
  void createSkipButton();
  AnimationType m_type;
  std::optional<std::string> m_caption;
  bool m_ended = false;
};
