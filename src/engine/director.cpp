#include "engine/director.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/frame_pacer.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/transition.h"
#include "engine/view.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {
Director* g_director = nullptr;
}

Director& Director::shared() {
  static Director director;
  return director;
}

Director* Director::instanceIfAlive() { return g_director; }

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()) {
  g_director = this;
  // The user-default store commits each frame's writes in one transaction; touching it
  // here also makes its exit-time commit run after this director is torn down.
  for (LifecycleEvent e : {LifecycleEvent::FrameEnd, LifecycleEvent::Pause, LifecycleEvent::End})
    addLifecycleHook(e, [store = &Store::shared()] { store->commitFrame(); });
}

Director::~Director() {
  // Tear the scenes down while the services they call still exist.
  if (m_runningScene && m_runningScene->isRunning()) {
    m_runningScene->onExit();
    m_runningScene->cleanup();
  }
  m_runningScene = nullptr;
  m_nextScene = nullptr;
  m_view = nullptr;
  m_scheduler->unscheduleAll();
  m_actionManager->removeAllActions();
  m_eventDispatcher->removeAllEventListeners();
  g_director = nullptr;
}

// --- view -------------------------------------------------------------------------------------

void Director::setView(View* view) {
  m_view = view;
  // A new frame starts blank whether or not frames are being drawn.
  m_pictureBehind = false;
}

Renderer* Director::getRenderer() const { return m_view ? m_view->getRenderer() : nullptr; }

Size Director::getWinSize() const { return m_view ? m_view->getDesignResolutionSize() : Size(); }

Size Director::getWinSizeInPixels() const {
  if (!m_view) return Size();
  Size s = m_view->getDesignResolutionSize();
  return Size(s.width * m_view->getScaleX(), s.height * m_view->getScaleY());
}

Size Director::getVisibleSize() const { return m_view ? m_view->getVisibleSize() : Size(); }

Vec2 Director::getVisibleOrigin() const { return m_view ? m_view->getVisibleOrigin() : Vec2(); }

void Director::setContentScaleFactor(float factor) {
  if (factor > 0) m_contentScaleFactor = factor;
}

// --- scenes -------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
  if (!scene) return;
  if (m_runningScene) {
    replaceScene(scene);
    return;
  }
  m_runningScene = scene;
  scene->onEnter();
  if (!dynamic_cast<TransitionScene*>(scene)) scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  if (!m_runningScene) {
    runWithScene(scene);
    return;
  }
  m_nextScene = scene;
}

void Director::replaceScene(Scene* scene, float fadeSeconds) {
  if (!scene) return;
  if (fadeSeconds <= 0) {
    replaceScene(scene);
    return;
  }
  replaceScene(TransitionFade::create(fadeSeconds, scene));
}

void Director::setNextScene() {
  RefPtr<Scene> next = std::move(m_nextScene);
  m_nextScene = nullptr;
  RefPtr<Scene> old = m_runningScene;
  if (next == old) return;
  auto* oldTransition = dynamic_cast<TransitionScene*>(old.get());
  auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());

  if (oldTransition && oldTransition->isFinished() && next.get() == oldTransition->getInScene()) {
    // The transition's incoming scene is already running: it just takes over.
    m_runningScene = next;
    oldTransition->finishHandover();
    next->onEnterTransitionDidFinish();
    return;
  }

  if (nextTransition) {
    // The transition exits the old scene itself and keeps drawing it.
    nextTransition->m_out = old;
    if (oldTransition) {
      // Replacing a transition that is still running: it hands nothing over.
      oldTransition->onExit();
      oldTransition->cleanup();
      nextTransition->m_out = oldTransition->getInScene();
    }
  } else if (old) {
    if (old->isRunning()) {
      old->onExitTransitionDidStart();
      old->onExit();
    }
    old->cleanup();
  }
  m_runningScene = next;
  old = nullptr;  // the old scene goes before the new one enters (unless someone holds it)
  if (next) {
    next->onEnter();
    if (!nextTransition) next->onEnterTransitionDidFinish();
  }
}

// --- the loop --------------------------------------------------------------------------------------

bool Director::drawScene(bool timed) {
  Renderer* renderer = getRenderer();
  if (!renderer) return false;
  renderer->beginFrame(Renderer::kFrameClear);
  if (m_runningScene) m_runningScene->visit(*renderer, DrawContext{});
  if (timed) m_frameTimes.drawn = std::chrono::steady_clock::now();
  renderer->endFrame();
  if (timed) m_frameTimes.presented = std::chrono::steady_clock::now();
  ++m_drawnFrames;
  m_pictureBehind = false;
  return true;
}

bool Director::drawNow() { return drawScene(); }

void Director::stepFrame(float dt) {
  if (m_ended) return;
  if (dt < 0) dt = 0;
  m_lastDt = dt;
  const bool timed = m_frameTiming;
  if (timed) m_frameTimes.start = std::chrono::steady_clock::now();
  if (m_view && m_view->deliverQueuedEvents(*m_eventDispatcher)) end();
  if (!m_paused) {
    m_actionManager->update(dt);
    m_scheduler->update(dt);
  }
  if (m_nextScene) setNextScene();
  runHooks(LifecycleEvent::FrameUpdated);
  if (timed)
    m_frameTimes.updated = m_frameTimes.drawn = m_frameTimes.presented = std::chrono::steady_clock::now();
  if (!m_paused && getRenderer()) {
    if (m_drawingEnabled || m_drawRequested) {
      m_drawRequested = false;
      drawScene(timed);
    } else {
      m_pictureBehind = true;
    }
  }
  runHooks(LifecycleEvent::FrameEnd);
  AutoreleasePool::shared().drain();
  ++m_totalFrames;
  if (m_endRequested) finishEnd();
}

void Director::pause() {
  if (m_paused) return;
  m_paused = true;
  runHooks(LifecycleEvent::Pause);
}

void Director::resume() {
  if (!m_paused) return;
  m_paused = false;
  runHooks(LifecycleEvent::Resume);
}

void Director::end() { m_endRequested = true; }

void Director::finishEnd() {
  m_endRequested = false;
  m_ended = true;
  runHooks(LifecycleEvent::End);
  RefPtr<Scene> old = std::move(m_runningScene);
  m_runningScene = nullptr;
  m_nextScene = nullptr;
  if (old) {
    if (old->isRunning()) old->onExit();
    old->cleanup();
  }
  old = nullptr;
  AutoreleasePool::shared().drain();
}

void Director::setAnimationInterval(double seconds) {
  if (seconds > 0) m_animationInterval = seconds;
}

void Director::startAnimation() {
  m_animating = true;
  m_restartClock = true;
}

#ifdef __EMSCRIPTEN__
// One browser animation frame: the body of the native loop without its waiting, which the
// browser does between callbacks.
void Director::browserFrame() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last = Clock::now();
  static bool wasPaused = false;
  if (m_view && !m_view->pollPlatformEvents()) end();
  const auto now = Clock::now();
  if ((wasPaused && !m_paused) || m_restartClock) last = now;
  m_restartClock = false;
  wasPaused = m_paused;
  const double dt = std::chrono::duration<double>(now - last).count();
  last = now;
  if (m_animating || m_endRequested)
    stepFrame(m_fixedFrameTime > 0 ? m_fixedFrameTime : static_cast<float>(std::min(dt, 0.25)));
  if (m_ended) emscripten_cancel_main_loop();
}
#endif

void Director::runMainLoop() {
#ifdef __EMSCRIPTEN__
  // Rate 0: the browser's animation frames. Simulating an infinite loop keeps the caller's
  // stack (and so everything it set up) alive for the callbacks.
  emscripten_set_main_loop_arg([](void* self) { static_cast<Director*>(self)->browserFrame(); }, this, 0, 1);
#endif
  using Clock = FramePacer::Clock;
  FramePacer pacer(m_animationInterval);
  pacer.restart(Clock::now());
  bool wasPaused = m_paused;
  while (!m_ended) {
    if (m_view && !m_view->pollPlatformEvents()) end();
    const auto now = Clock::now();
    // No catch-up after a pause or a stopped animation.
    if ((wasPaused && !m_paused) || m_restartClock) pacer.restart(now);
    m_restartClock = false;
    wasPaused = m_paused;
    pacer.setInterval(m_animationInterval);
    if (!m_animating && !m_endRequested) {
      SDL_Delay(static_cast<Uint32>(std::max(1.0, m_animationInterval * 1000.0)));
      continue;
    }
    if (!m_endRequested && !pacer.isDue(now)) {
      // To the due time itself, not to whole milliseconds: the grid takes up any oversleep.
      std::this_thread::sleep_until(pacer.due());
      continue;
    }
    const double dt = pacer.take(now);
    // A stall (debugger, slow disk) must not make the game jump a long way at once.
    stepFrame(m_fixedFrameTime > 0 ? m_fixedFrameTime : static_cast<float>(std::min(dt, 0.25)));
  }
}

// --- hooks and reset ------------------------------------------------------------------------------------

int Director::addLifecycleHook(LifecycleEvent event, std::function<void()> hook) {
  int id = m_nextHookId++;
  m_hooks.push_back({id, event, std::move(hook)});
  return id;
}

void Director::removeLifecycleHook(int id) {
  for (Hook& h : m_hooks)
    if (h.id == id) h.removed = true;
  if (m_hookRunDepth == 0)
    m_hooks.erase(std::remove_if(m_hooks.begin(), m_hooks.end(), [](const Hook& h) { return h.removed; }),
                  m_hooks.end());
}

void Director::runHooks(LifecycleEvent event) {
  // Every frame: no copy of the list. Hooks added meanwhile wait for the next run; hooks
  // removed meanwhile (even the one running) are skipped and erased afterwards.
  const std::size_t count = m_hooks.size();
  ++m_hookRunDepth;
  for (std::size_t i = 0; i < count; ++i) {
    Hook& h = m_hooks[i];
    if (h.event == event && !h.removed && h.fn) h.fn();
  }
  if (--m_hookRunDepth == 0)
    m_hooks.erase(std::remove_if(m_hooks.begin(), m_hooks.end(), [](const Hook& h) { return h.removed; }),
                  m_hooks.end());
}

void Director::reset() {
  runHooks(LifecycleEvent::Reset);
  RefPtr<Scene> old = std::move(m_runningScene);
  m_runningScene = nullptr;
  m_nextScene = nullptr;
  if (old) {
    if (old->isRunning()) {
      old->onExitTransitionDidStart();
      old->onExit();
    }
    old->cleanup();
  }
  old = nullptr;
  m_scheduler->unscheduleAll();
  m_actionManager->removeAllActions();
  m_eventDispatcher->removeAllEventListeners();
  m_eventDispatcher->setEnabled(true);
  // Objects released by the pool may autorelease others in their destructors.
  for (int i = 0; i < 8 && AutoreleasePool::shared().size() > 0; ++i) AutoreleasePool::shared().drain();
  m_view = nullptr;
  for (int i = 0; i < 8 && AutoreleasePool::shared().size() > 0; ++i) AutoreleasePool::shared().drain();
  m_scheduler->setTimeScale(1);
  m_contentScaleFactor = 1;
  m_animationInterval = 1.0 / 60;
  m_fixedFrameTime = 0;
  m_paused = false;
  m_endRequested = false;
  m_ended = false;
  m_displayStats = false;
  m_animating = true;
  m_restartClock = false;
  m_drawingEnabled = true;
  m_drawRequested = false;
  m_pictureBehind = false;
  m_frameTiming = false;
  m_frameTimes = FrameTimes{};
  m_drawnFrames = 0;
  m_totalFrames = 0;
  m_lastDt = 0;
}

}  // namespace engine
