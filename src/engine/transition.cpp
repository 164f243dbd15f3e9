#include "engine/transition.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/renderer.h"

namespace engine {

bool TransitionScene::init(float duration, Scene* incoming) {
  if (!incoming || !Scene::init()) return false;
  m_in = incoming;
  m_duration = std::max(0.0f, duration);
  return true;
}

float TransitionScene::getProgress() const {
  if (m_duration <= 0) return 1;
  return std::clamp(m_elapsed / m_duration, 0.0f, 1.0f);
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  m_elapsed = 0;
  m_finished = false;
  scheduleUpdate();
  // Touches in progress end here, as cancelled, while their listeners can still hear it.
  Director::shared().getEventDispatcher().cancelAllTouches();
  Director::shared().getEventDispatcher().setEnabled(false);
  if (m_out && m_out->isRunning()) {
    m_out->onExitTransitionDidStart();
    m_out->onExit();
  }
  if (m_in && !m_in->isRunning()) m_in->onEnter();
}

void TransitionScene::update(float dt) {
  if (m_finished) return;
  m_elapsed += dt;
  if (m_elapsed >= m_duration - kActionTimeEpsilon) {
    m_finished = true;
    // A scene asked for while the fade ran is newer than ours: handing over now would drop
    // it. It replaces this transition instead, which then leaves with its incoming scene.
    if (!Director::shared().getNextScene()) Director::shared().replaceScene(m_in.get());
  }
}

void TransitionScene::onExit() {
  Scene::onExit();
  if (m_in && m_in->isRunning()) {
    m_in->onExitTransitionDidStart();
    m_in->onExit();
  }
  Director::shared().getEventDispatcher().setEnabled(true);
}

void TransitionScene::cleanup() {
  Scene::cleanup();
  if (m_in) m_in->cleanup();
  if (m_out) m_out->cleanup();
}

void TransitionScene::finishHandover() {
  // The incoming scene keeps running: detach it before this scene exits.
  RefPtr<TransitionScene> keep(this);
  m_in = nullptr;
  Scene::onExit();
  Scene::cleanup();
  if (m_out) {
    m_out->cleanup();
    m_out = nullptr;
  }
  Director::shared().getEventDispatcher().setEnabled(true);
}

TransitionFade* TransitionFade::create(float duration, Scene* incoming, Color3B color) {
  return createAutoreleased<TransitionFade>(duration, incoming, color);
}

bool TransitionFade::init(float duration, Scene* incoming, Color3B color) {
  m_fadeColor = color;
  return TransitionScene::init(duration, incoming);
}

void TransitionFade::visit(Renderer& renderer, const DrawContext& parent) {
  float p = getProgress();
  Scene* shown = p < 0.5f ? m_out.get() : m_in.get();
  if (shown) shown->visit(renderer, parent);
  float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
  auto alpha = static_cast<uint8_t>(std::clamp(cover, 0.0f, 1.0f) * 255.0f + 0.5f);
  // Cover the whole frame, whatever part of the design rectangle it shows.
  Size win = Director::shared().getWinSize();
  AffineTransform place = AffineTransform::identity();
  place.tx = -win.width;
  place.ty = -win.height;
  renderer.drawSolidQuad(place.then(parent.parentToWorld), Size(win.width * 3, win.height * 3),
                         Color4B(m_fadeColor, alpha));
}

}  // namespace engine
