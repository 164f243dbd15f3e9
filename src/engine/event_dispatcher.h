// Routes touches and keys to the registered listeners.
//
// Owns: one reference to each registered listener; the Touch objects of touches in progress.
// Does not own the nodes listeners are attached to: a node removes its listeners when it
// is cleaned up or destroyed.
// Depends on: event_listener.h, node.h (scene-graph order), director.h (running scene).
//
// Order of delivery: listeners with a negative fixed priority (lowest first), then the
// listeners attached to nodes, front-most first (the reverse of drawing order in the
// running scene), then positive fixed priorities. Listeners of nodes that are not running
// or are paused are skipped. Visibility plays no part: a listener of a hidden node still
// hears events (disable the listener to mute it, or test visibility in the callback). Listeners and nodes may be added or removed by a callback:
// a removed listener gets nothing more, and each node is retained while it is called.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/event_listener.h"
#include "engine/types.h"

namespace engine {

class Node;

/// The step of a touch that one dispatch reports.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Delivers input to listeners; the director owns the one instance.
class EventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  /// Registers `listener` (retained), ordered by `node`'s place in the scene graph.
  /// A listener can be registered once; a second registration is ignored.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  /// Registers `listener` (retained) at a fixed, non-zero priority.
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  /// Unregisters and releases `listener`. Safe inside a dispatch.
  void removeEventListener(EventListener* listener);
  /// Unregisters the listeners attached to `node` (and to its descendants when `recursive`).
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void removeAllEventListeners();

  /// Mutes the listeners of `node` (pause of the node).
  void pauseEventListenersForTarget(const Node* node);
  void resumeEventListenersForTarget(const Node* node);
  /// Forgets everything about `node` (it is being destroyed).
  void forgetTarget(Node* node);

  /// While disabled (during a scene transition) no event is delivered; touches that end
  /// meanwhile are forgotten by the listeners that held them.
  void setEnabled(bool enabled) { m_enabled = enabled; }
  bool isEnabled() const { return m_enabled; }

  /// Delivers one touch event at `designPoint` (world space of the scene). `framePixels`
  /// is the platform's pixel location (optional, for getLocationInView).
  void dispatchTouch(TouchPhase phase, int id, Vec2 designPoint, Vec2 framePixels = Vec2());
  /// Delivers a key press or release to every active keyboard listener.
  void dispatchKey(KeyCode code, bool pressed);

  /// Number of registered listeners (tests, diagnostics).
  std::size_t listenerCount() const;
  /// Touches currently down.
  std::size_t activeTouchCount() const { return m_touches.size(); }
  /// Cancels every touch in progress (sent to the listeners that hold them).
  void cancelAllTouches();

 private:
  std::vector<RefPtr<EventListener>> orderedListeners(EventListener::Kind kind) const;
  bool isActive(const EventListener& listener) const;
  void add(EventListener* listener, Node* node, int priority);
  void forgetClaims(int id);
  void compact();

  std::vector<EventListener*> m_listeners;  // one reference each; null = removed in a dispatch
  std::unordered_set<const Node*> m_paused;
  // Shared so a dispatch keeps its Touch alive when a callback cancels every touch.
  std::vector<std::shared_ptr<Touch>> m_touches;
  unsigned long m_nextOrder = 0;
  int m_dispatching = 0;
  bool m_enabled = true;
};

}  // namespace engine
