// Layers: full-screen nodes that take touches and keys, and the filled colour layer.
//
// Owns: its touch and keyboard listeners (one reference each; the event dispatcher holds
// another while they are registered). Depends on: node.h, event_listener.h, director.h.
//
// A layer's listeners are attached to the layer itself, so they are ordered by its place
// in the scene graph and are active only while the layer runs and is not paused.
// Clean-up (removal with cleanup) unregisters them; enabling again registers them anew.
#pragma once

#include "engine/event.h"
#include "engine/event_listener.h"
#include "engine/node.h"

namespace engine {

/// A node that can take touches and keys (see the file comment).
class Layer : public Node {
 public:
  /// A layer the size of the design resolution at the origin. Autoreleased.
  static Layer* create();
  bool init() override;

  /// Registers (or drops) a one-by-one touch listener calling the four touch handlers.
  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return m_touchEnabled; }
  /// Whether a touch this layer claims is kept from the listeners behind it. Default true.
  virtual void setSwallowsTouches(bool swallow);
  bool isSwallowsTouches() const { return m_swallowsTouches; }
  /// Registers (or drops) a keyboard listener calling onKeyReleased / onKeyPressed.
  virtual void setKeypadEnabled(bool enabled);
  bool isKeypadEnabled() const { return m_keypadEnabled; }

  /// A touch went down. Return true to claim it (and get its moved/ended/cancelled events).
  /// The base claims nothing.
  virtual bool onTouchBegan(Touch* touch, Event* event) { return false; }
  virtual void onTouchMoved(Touch* touch, Event* event) {}
  virtual void onTouchEnded(Touch* touch, Event* event) {}
  virtual void onTouchCancelled(Touch* touch, Event* event) {}
  /// A key went up (KeyCode::Back for the back key).
  virtual void onKeyReleased(KeyCode code, Event* event) {}
  virtual void onKeyPressed(KeyCode code, Event* event) {}

  /// The layer's own touch listener, or null. Owned by the layer.
  EventListenerTouchOneByOne* getTouchListener() const { return m_touchListener.get(); }

  ~Layer() override;

 protected:
  RefPtr<EventListenerTouchOneByOne> m_touchListener;
  RefPtr<EventListenerKeyboard> m_keyListener;
  bool m_touchEnabled = false;
  bool m_swallowsTouches = true;
  bool m_keypadEnabled = false;
};

/// A layer filled with one colour at an opacity (the colour layer's own opacity does not
/// cascade to its children).
class LayerColor : public Layer {
 public:
  /// A colour layer the size of the design resolution. Autoreleased.
  static LayerColor* create(const Color4B& color);
  /// A colour layer of a given size. Autoreleased.
  static LayerColor* create(const Color4B& color, float width, float height);
  /// An invisible-black (0, 0, 0, 0) layer the size of the design resolution. Autoreleased.
  static LayerColor* create();
  bool init() override;
  bool init(const Color4B& color);
  bool init(const Color4B& color, float width, float height);

  /// Convenience: sets the content size.
  void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
  void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity,
            Color3B color) override;
};

}  // namespace engine
