// The director: the one object that runs the game loop — the running scene and scene
// changes, the frame clock, pause/resume/end, and the engine-wide services.
//
// Owns: the view (one reference), the running scene and the scene waiting to replace it
// (one reference each), the Scheduler, the ActionManager and the EventDispatcher, and the
// registered lifecycle hooks.
// Depends on: node.h, scene.h, view.h, scheduler.h, action_manager.h, event_dispatcher.h,
// the autorelease pool (ref.h).
//
// One frame, stepFrame(dt):
//   1. queued platform input is delivered (touches, keys);
//   2. unless paused: actions advance by dt, then the scheduler (updates and timers);
//   3. a scene change asked for since the last frame takes effect (the old scene exits
//      and is cleaned up; the new one enters); FrameUpdated hooks run;
//   4. unless paused, the running scene is drawn when the view has a renderer (and
//      drawing is on, or this frame's drawing was asked for: see setDrawingEnabled);
//   5. FrameEnd hooks run, then the autorelease pool drains.
// Tests and the headless runner drive time only through stepFrame; runMainLoop() does
// the same from SDL events and the frame interval for the windowed runner.
//
// Drawing changes nothing but the renderer's picture: no draw() or visit() does logic,
// so steps 1-3 and 5 are the same whether a frame is drawn or not. A headless run that
// only looks at a few frames skips drawing the rest.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/action_manager.h"
#include "engine/event_dispatcher.h"
#include "engine/ref.h"
#include "engine/scheduler.h"
#include "engine/types.h"

namespace engine {

class Node;
class Scene;
class View;
class Renderer;

/// Moments other modules can hook into.
enum class LifecycleEvent {
  /// After the frame's logic and scene change, before drawing; every frame, drawn or not
  /// (work that must not wait for a draw goes here, never into draw()).
  FrameUpdated,
  FrameEnd,  ///< after drawing, before the autorelease pool drains
  Pause,     ///< Director::pause()
  Resume,    ///< Director::resume()
  End,       ///< the main loop is ending (end() took effect)
  Reset,     ///< Director::reset() is about to tear everything down
};

/// When each step of a frame ended (frame timing on): the frame's start, its logic done
/// (steps 1-3), the scene drawn into the frame and the frame shown (both equal to `updated`
/// when the frame was not drawn). FrameEnd hooks read the frame being ended.
struct FrameTimes {
  std::chrono::steady_clock::time_point start, updated, drawn, presented;
};

/// The game loop, its clock and the services the nodes reach.
class Director {
 public:
  /// The process-wide director (created on first use, lives until the process exits).
  static Director& shared();
  /// The director if it exists and is not being destroyed (safe in destructors of statics),
  /// else null. Not owned: the process-wide object of shared().
  static Director* instanceIfAlive();

  // --- view and resolution ------------------------------------------------------------

  /// Installs the view (retained; replaces and releases a previous one).
  void setView(View* view);
  /// The view, or null. Owned by the director.
  View* getView() const { return m_view.get(); }
  /// The view's renderer, or null. Owned by the view; valid while the view is installed.
  Renderer* getRenderer() const;
  /// The design size (the scene's world size). Zero without a view.
  Size getWinSize() const;
  /// Design size in frame pixels.
  Size getWinSizeInPixels() const;
  /// The part of the design rectangle on screen, and its bottom-left corner.
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  /// Pixels of an image per design point it covers when drawn at scale 1 (image sizes in
  /// points are pixel sizes divided by it). 1 by default.
  void setContentScaleFactor(float factor);
  float getContentScaleFactor() const { return m_contentScaleFactor; }

  // --- scenes ----------------------------------------------------------------------------

  /// Makes `scene` (retained) the running scene at once; it enters. Used for the first
  /// scene; if a scene is already running this behaves as replaceScene.
  void runWithScene(Scene* scene);
  /// Replaces the running scene at the next scene change point of a frame (step 3), so
  /// the caller's scene survives the current callback.
  void replaceScene(Scene* scene);
  /// Replaces the running scene through a fade to black and back over `fadeSeconds`.
  void replaceScene(Scene* scene, float fadeSeconds);
  /// The running scene (a transition scene while one runs), or null. Owned by the director.
  Scene* getRunningScene() const { return m_runningScene.get(); }
  /// The scene waiting to replace it, or null. Owned by the director.
  Scene* getNextScene() const { return m_nextScene.get(); }

  // --- the loop ----------------------------------------------------------------------------

  /// Runs one frame of `dt` seconds (see the file comment).
  void stepFrame(float dt);
  /// Stops actions, schedules and drawing (input still arrives); runs Pause hooks.
  void pause();
  /// Undoes pause(); runs Resume hooks.
  void resume();
  bool isPaused() const { return m_paused; }
  /// Asks the loop to end after the current frame; the running scene then exits and End hooks run.
  void end();
  /// True once end() has taken effect.
  bool isEnded() const { return m_ended; }
  /// Stops runMainLoop from stepping frames (it keeps polling input); stepFrame is unaffected.
  void stopAnimation() { m_animating = false; }
  /// Lets runMainLoop step frames again, without catching up on the time stopped.
  void startAnimation();
  bool isAnimating() const { return m_animating; }
  /// runMainLoop steps every frame by `seconds` instead of the time measured (0: measured):
  /// a recorded or replayed run then plays the same in a window as headless.
  void setFixedFrameTime(float seconds) { m_fixedFrameTime = seconds > 0 ? seconds : 0; }
  /// Seconds per frame aimed at by runMainLoop (1/60 by default).
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return m_animationInterval; }
  /// Whether frame statistics are drawn (kept for applications that switch it; not drawn).
  void setDisplayStats(bool on) { m_displayStats = on; }
  bool isDisplayStats() const { return m_displayStats; }
  /// Frames stepped since the last reset.
  unsigned long getTotalFrames() const { return m_totalFrames; }
  /// Seconds of the last frame's dt.
  float getDeltaTime() const { return m_lastDt; }
  /// Whether stepFrame notes the time of its steps (getFrameTimes); off by default and
  /// after reset(), since it reads the clock four times a frame.
  void setFrameTiming(bool on) { m_frameTiming = on; }
  bool isFrameTiming() const { return m_frameTiming; }
  /// The steps' times of the frame being stepped or last stepped with frame timing on.
  const FrameTimes& getFrameTimes() const { return m_frameTimes; }

  // --- drawing -------------------------------------------------------------------------------

  /// Whether step 4 draws every frame (on by default, and again after reset()). Off, a frame
  /// is drawn only when requestDraw() asked for it and the renderer keeps the last picture
  /// drawn; everything else about the frame is the same.
  void setDrawingEnabled(bool on) { m_drawingEnabled = on; }
  bool isDrawingEnabled() const { return m_drawingEnabled; }
  /// Has the next drawing step draw even with drawing off: the current frame's when its
  /// step 4 has not come yet (e.g. called before stepFrame or from input, an update or a
  /// FrameUpdated hook), else the next frame's. Paused frames draw nothing; the request
  /// waits for the next frame that is not paused.
  void requestDraw() { m_drawRequested = true; }
  bool isDrawRequested() const { return m_drawRequested; }
  /// True when the renderer's picture is the one drawing every frame would have left: no
  /// unpaused frame has skipped its drawing since the last frame drawn. (A paused frame draws
  /// nothing either way; after frames skipped before a pause the picture stays behind.)
  bool isPictureUpToDate() const { return !m_pictureBehind; }
  /// Frames drawn (step 4 or drawNow) since the last reset.
  unsigned long getDrawnFrames() const { return m_drawnFrames; }
  /// Draws the running scene now, outside a frame's steps. The picture shows the scene as it
  /// stands, which is the latest frame's own picture only if nothing changed since its step 4
  /// (a FrameEnd hook that must have a picture of a skipped frame uses it). False without a
  /// renderer.
  bool drawNow();

  /// Windowed loop: polls SDL, steps frames at the animation interval until end() or the
  /// window closes. Returns when the loop has ended. In a browser the page's frame callback
  /// runs the loop instead and this call never returns: the caller's stack is left as it
  /// stands (its locals stay alive), and after end() the callback stops and nothing more runs.
  void runMainLoop();

  // --- services ------------------------------------------------------------------------------

  /// The engine-wide services, owned by the director for its whole life.
  Scheduler& getScheduler() { return *m_scheduler; }
  ActionManager& getActionManager() { return *m_actionManager; }
  EventDispatcher& getEventDispatcher() { return *m_eventDispatcher; }

  /// Registers `hook` for `event`; returns an id for removeLifecycleHook. Hooks survive
  /// reset(): they belong to long-lived services, which must remove them before they die.
  int addLifecycleHook(LifecycleEvent event, std::function<void()> hook);
  void removeLifecycleHook(int id);

  /// Tears everything down for an independent test: Reset hooks run, the scenes exit and
  /// are released, every schedule, action and listener is dropped, the view is released,
  /// the autorelease pool drains, and the settings return to their defaults.
  void reset();

  ~Director();

 private:
  Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  void setNextScene();
  bool drawScene(bool timed = false);
  void runHooks(LifecycleEvent event);
  void finishEnd();
  /// runMainLoop's body for one browser animation frame (the web build only).
  void browserFrame();

  RefPtr<View> m_view;
  RefPtr<Scene> m_runningScene;
  RefPtr<Scene> m_nextScene;
  std::unique_ptr<Scheduler> m_scheduler;
  std::unique_ptr<ActionManager> m_actionManager;
  std::unique_ptr<EventDispatcher> m_eventDispatcher;
  struct Hook {
    int id;
    LifecycleEvent event;
    std::function<void()> fn;
    bool removed = false;
  };
  // A deque: hooks added while hooks run do not move the one running. Removals while hooks
  // run only mark the hook; it is erased once the outermost run is over.
  std::deque<Hook> m_hooks;
  int m_hookRunDepth = 0;
  int m_nextHookId = 1;
  float m_contentScaleFactor = 1;
  double m_animationInterval = 1.0 / 60;
  float m_fixedFrameTime = 0;
  bool m_paused = false;
  bool m_endRequested = false;
  bool m_ended = false;
  bool m_displayStats = false;
  bool m_animating = true;
  bool m_restartClock = false;
  bool m_drawingEnabled = true;
  bool m_drawRequested = false;
  bool m_pictureBehind = false;
  bool m_frameTiming = false;
  FrameTimes m_frameTimes;
  unsigned long m_drawnFrames = 0;
  unsigned long m_totalFrames = 0;
  float m_lastDt = 0;
};

}  // namespace engine
