/*
 * Connects a node to the director's event dispatcher and adds a variant that fills itself with one
 * colour. Enabling touches or keys builds a listener whose callbacks forward to the layer's
 * virtual handlers, so a subclass only overrides those. The listeners hold a plain pointer to the
 * layer, so the destructor unregisters them. The colour variant keeps its fill in the node's own
 * colour and opacity, which come back as arguments when it draws.
 */
#include "engine/layer.h"

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/renderer.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
  if (!Node::init()) return false;
  // Position then means the lower-left corner, while the centre anchor still serves as the pivot
  // for scaling and rotation.
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Director::shared().getWinSize());
  return true;
}

Layer::~Layer() {
  // A layer can outlive the director at exit; asking for the shared one here could bring it back.
  if (Director* d = Director::instanceIfAlive()) {
    if (m_touchListener) d->getEventDispatcher().removeEventListener(m_touchListener.get());
    if (m_keyListener) d->getEventDispatcher().removeEventListener(m_keyListener.get());
  }
}

void Layer::setTouchEnabled(bool enabled) {
  EventDispatcher& dispatcher = Director::shared().getEventDispatcher();
  m_touchEnabled = enabled;
  if (!enabled) {
    if (m_touchListener) dispatcher.removeEventListener(m_touchListener.get());
    m_touchListener = nullptr;
    return;
  }
  // A listener that was unregistered but is still held here falls through and is registered again,
  // callbacks intact.
  if (m_touchListener && m_touchListener->isRegistered()) return;
  if (!m_touchListener) {
    auto* l = EventListenerTouchOneByOne::create();
    if (!l) return;
    l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    m_touchListener = l;
  }
  // Applied at every registration, since setSwallowsTouches() only stores the flag while there is
  // no listener.
  m_touchListener->setSwallowTouches(m_swallowsTouches);
  dispatcher.addEventListenerWithSceneGraphPriority(m_touchListener.get(), this);
}

void Layer::setSwallowsTouches(bool swallow) {
  m_swallowsTouches = swallow;
  if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

void Layer::setKeypadEnabled(bool enabled) {
  EventDispatcher& dispatcher = Director::shared().getEventDispatcher();
  m_keypadEnabled = enabled;
  if (!enabled) {
    if (m_keyListener) dispatcher.removeEventListener(m_keyListener.get());
    m_keyListener = nullptr;
    return;
  }
  if (m_keyListener && m_keyListener->isRegistered()) return;
  if (!m_keyListener) {
    auto* l = EventListenerKeyboard::create();
    if (!l) return;
    l->onKeyReleased = [this](KeyCode c, Event* e) { onKeyReleased(c, e); };
    l->onKeyPressed = [this](KeyCode c, Event* e) { onKeyPressed(c, e); };
    m_keyListener = l;
  }
  dispatcher.addEventListenerWithSceneGraphPriority(m_keyListener.get(), this);
}

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) { return createAutoreleased<LayerColor>(color); }

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  return createAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init() { return init(Color4B(0, 0, 0, 0)); }

bool LayerColor::init(const Color4B& color) {
  Size win = Director::shared().getWinSize();
  return init(color, win.width, win.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  // Color4B(255, 0, 0, 128) becomes colour (255, 0, 0) and opacity 128, so later setColor() and
  // setOpacity() calls change the fill.
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
  // Must follow Layer::init(), which sets the full window size.
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
                      Color3B color) {
  renderer.drawSolidQuad(toWorld, m_contentSize, Color4B(color, opacity));
}

}  // namespace engine
