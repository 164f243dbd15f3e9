// Event listeners: the callbacks a node (or a fixed priority) registers for input.
//
// Owns: its callbacks. The node a listener is attached to is not owned.
// Depends on: ref.h, event.h, touch.h.
//
// A listener is reference counted: the EventDispatcher retains it while registered.
// A listener attached to a node is active only while that node runs and is not paused.
#pragma once

#include <functional>
#include <vector>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/touch.h"

namespace engine {

class Node;

/// Base of the input listeners.
class EventListener : public Ref {
 public:
  /// Which events the listener takes.
  enum class Kind { TouchOneByOne, Keyboard };

  /// The kind fixed at construction.
  Kind getKind() const { return m_kind; }
  /// A disabled listener receives nothing (it stays registered).
  void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const { return m_enabled; }
  /// True while the dispatcher holds it.
  bool isRegistered() const { return m_registered; }
  /// The node whose place in the scene graph orders this listener, or null. Not owned.
  Node* getSceneGraphNode() const { return m_node; }
  int getFixedPriority() const { return m_fixedPriority; }

 protected:
  explicit EventListener(Kind kind) : m_kind(kind) {}

 private:
  friend class EventDispatcher;
  Kind m_kind;
  bool m_enabled = true;
  bool m_registered = false;
  Node* m_node = nullptr;
  int m_fixedPriority = 0;
  unsigned long m_order = 0;
};

/// Touches one at a time. Only a listener whose onTouchBegan returned true receives the
/// moved, ended and cancelled events of that touch. A swallowing listener that claims a
/// touch keeps it from every listener behind it.
class EventListenerTouchOneByOne : public EventListener {
 public:
  /// A new listener, not swallowing, with no callbacks. Autoreleased.
  static EventListenerTouchOneByOne* create();
  bool init() { return true; }
  EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}

  /// Whether a touch this listener claims is kept from the listeners behind it.
  void setSwallowTouches(bool swallow) { m_swallow = swallow; }
  bool isSwallowTouches() const { return m_swallow; }
  /// Whether this listener holds the touch with `id`.
  bool hasClaimed(int id) const;

  /// The callbacks (any may be empty); onTouchBegan returns true to claim the touch.
  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;

 private:
  friend class EventDispatcher;
  bool m_swallow = false;
  std::vector<int> m_claimed;
};

/// Key presses and releases; every active keyboard listener hears every key.
class EventListenerKeyboard : public EventListener {
 public:
  /// A new listener with no callbacks. Autoreleased.
  static EventListenerKeyboard* create();
  bool init() { return true; }
  EventListenerKeyboard() : EventListener(Kind::Keyboard) {}

  /// The callbacks (either may be empty).
  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
