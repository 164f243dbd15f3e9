// Scene transitions: a scene that shows the outgoing scene turning into the incoming one.
//
// Owns: the incoming and outgoing scenes (one reference each) until it finishes.
// Depends on: scene.h, director.h.
//
// Timeline of a transition of d seconds started by Director::replaceScene:
//   - at its start the outgoing scene exits (its actions and schedules stop; it keeps
//     drawing) and the incoming scene enters (its actions and schedules run from now);
//     input is switched off;
//   - when d seconds have passed the transition hands the incoming scene to the director,
//     which makes it the running scene at the next scene change point; the outgoing scene
//     is cleaned up and released; input comes back on; the incoming scene then gets
//     onEnterTransitionDidFinish.
#pragma once

#include "engine/scene.h"

namespace engine {

/// Base of the scenes that show one scene turning into another.
class TransitionScene : public Scene {
 public:
  using Scene::init;  // the plain second phase stays callable
  /// Second phase of create(); false without an incoming scene.
  bool init(float duration, Scene* incoming);
  /// The scene being shown at the end. Owned by the transition.
  Scene* getInScene() const { return m_in.get(); }
  /// The scene being left, null until the transition starts. Owned by the transition.
  Scene* getOutScene() const { return m_out.get(); }
  float getDuration() const { return m_duration; }
  /// Progress 0..1 of the transition.
  float getProgress() const;

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void update(float dt) override;
  /// Called by the director once the incoming scene has taken over: drops both scenes.
  void finishHandover();
  bool isFinished() const { return m_finished; }

 protected:
  friend class Director;  // sets the outgoing scene when the transition starts
  RefPtr<Scene> m_in;
  RefPtr<Scene> m_out;
  float m_duration = 0;
  float m_elapsed = 0;
  bool m_finished = false;
};

/// Fades the outgoing scene to a colour (black by default) over the first half, then
/// the colour away to the incoming scene over the second half.
class TransitionFade : public TransitionScene {
 public:
  /// Autoreleased; null without an incoming scene.
  static TransitionFade* create(float duration, Scene* incoming, Color3B color = Color3B::BLACK);
  using TransitionScene::init;  // the plain second phase stays callable
  bool init(float duration, Scene* incoming, Color3B color);
  void visit(Renderer& renderer, const DrawContext& parent) override;

 private:
  Color3B m_fadeColor = Color3B::BLACK;
};

}  // namespace engine
