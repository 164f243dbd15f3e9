/*
 * Keeps one flat list of retained listeners and, for each touch or key, calls a sorted, retained
 * snapshot of the active ones of the matching kind. Callbacks may therefore change the list
 * freely: a removal during a dispatch only empties its slot, and the gaps close when the outermost
 * dispatch ends. A touch is tracked twice, in m_touches while it is down and as an id in m_claimed
 * of the listeners that took it. Touch-down fills both records, and later phases reach only the
 * claimers. Both records must be dropped together when a touch ends, is cancelled or finds input
 * disabled.
 */
#include "engine/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  return createAutoreleased<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::hasClaimed(int id) const {
  return std::find(m_claimed.begin(), m_claimed.end(), id) != m_claimed.end();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
  return createAutoreleased<EventListenerKeyboard>();
}

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
  m_dispatching = 0;
  removeAllEventListeners();
}

void EventDispatcher::add(EventListener* listener, Node* node, int priority) {
  // Node, priority and order are stored in the listener itself, so a second registration would
  // overwrite the first one's place.
  if (!listener || listener->m_registered) return;
  listener->retain();
  listener->m_registered = true;
  listener->m_node = node;
  listener->m_fixedPriority = priority;
  listener->m_order = m_nextOrder++;
  m_listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!node) return;
  add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  if (priority == 0) priority = 1;  // 0 is the scene-graph band
  add(listener, nullptr, priority);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (!listener) return;
  auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (it == m_listeners.end()) return;
  *it = nullptr;
  listener->m_registered = false;
  listener->m_node = nullptr;
  if (listener->m_kind == EventListener::Kind::TouchOneByOne)
    static_cast<EventListenerTouchOneByOne*>(listener)->m_claimed.clear();
  // Comes after the last use of the listener, since dropping this reference may destroy it. During
  // a dispatch the snapshot still holds one.
  listener->release();
  if (!m_dispatching) compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  // Collected first because removeEventListener compacts m_listeners outside a dispatch, which
  // would invalidate a loop running over it.
  std::vector<EventListener*> doomed;
  for (EventListener* l : m_listeners)
    if (l && l->m_node == node) doomed.push_back(l);
  for (EventListener* l : doomed) removeEventListener(l);
  if (recursive)
    for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeAllEventListeners() {
  std::vector<EventListener*> all;
  for (EventListener* l : m_listeners)
    if (l) all.push_back(l);
  for (EventListener* l : all) removeEventListener(l);
  m_paused.clear();
  // No cancelled callback is sent here. A Began or Moved dispatch in progress finds its touch gone
  // and stops.
  m_touches.clear();
  compact();
}

// A set, not a count: one resume undoes any number of pauses. It covers the listeners of this node
// alone, not those of its children.
void EventDispatcher::pauseEventListenersForTarget(const Node* node) { m_paused.insert(node); }
void EventDispatcher::resumeEventListenersForTarget(const Node* node) { m_paused.erase(node); }

void EventDispatcher::forgetTarget(Node* node) {
  removeEventListenersForTarget(node, false);
  // The set holds bare addresses, so a stale entry would mute a later node allocated at the same
  // place.
  m_paused.erase(node);
}

std::size_t EventDispatcher::listenerCount() const {
  return static_cast<std::size_t>(std::count_if(m_listeners.begin(), m_listeners.end(),
                                                [](EventListener* l) { return l != nullptr; }));
}

void EventDispatcher::compact() {
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), nullptr),
                    m_listeners.end());
}

// Tested when the snapshot is built and again before callbacks, since an earlier callback may have
// disabled, paused or removed the listener. Listeners without a node ignore running and pausing.
bool EventDispatcher::isActive(const EventListener& l) const {
  if (!l.m_registered || !l.m_enabled) return false;
  if (l.m_node) return l.m_node->isRunning() && !m_paused.count(l.m_node);
  return true;
}

namespace {

// Numbers the nodes of the tree in drawing order (children behind first, the node,
// then the children in front) so listeners can be sorted front-most first.
void rankNodes(const Node* node, const std::unordered_set<const Node*>& wanted,
               std::unordered_map<const Node*, long>& rank, long& counter) {
  // Stopping at the first child with z-order 0 or more relies on the children being sorted by
  // z-order. With children A (-1), B (0) and C (2), the ranks are A 0, the node 1, B 2, C 3, so C
  // hears a touch first.
  const auto& children = node->getChildren();
  std::size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    rankNodes(children[i], wanted, rank, counter);
  if (wanted.count(node)) rank[node] = counter;
  ++counter;
  for (; i < children.size(); ++i) rankNodes(children[i], wanted, rank, counter);
}

}  // namespace

std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(EventListener::Kind kind) const {
  std::vector<EventListener*> fixedNeg, graph, fixedPos;
  std::unordered_set<const Node*> wanted;
  for (EventListener* l : m_listeners) {
    if (!l || l->m_kind != kind || !isActive(*l)) continue;
    if (l->m_node) {
      graph.push_back(l);
      wanted.insert(l->m_node);
    } else if (l->m_fixedPriority < 0) {
      fixedNeg.push_back(l);
    } else {
      fixedPos.push_back(l);
    }
  }
  // std::sort is not stable, so m_order settles ties: equal fixed priorities run in registration
  // order, the opposite of the rule for two listeners on one node.
  auto byPriority = [](EventListener* a, EventListener* b) {
    if (a->m_fixedPriority != b->m_fixedPriority) return a->m_fixedPriority < b->m_fixedPriority;
    return a->m_order < b->m_order;
  };
  std::sort(fixedNeg.begin(), fixedNeg.end(), byPriority);
  std::sort(fixedPos.begin(), fixedPos.end(), byPriority);
  if (!graph.empty()) {
    std::unordered_map<const Node*, long> rank;
    long counter = 0;
    // Rank from the root of each listener's tree (normally the running scene).
    std::unordered_set<const Node*> roots;
    for (EventListener* l : graph) {
      const Node* root = l->m_node;
      while (root->getParent()) root = root->getParent();
      // insert() reports true once per root, so a tree shared by several listeners is walked a
      // single time. The counter runs on between trees, which keeps ranks distinct.
      if (roots.insert(root).second) rankNodes(root, wanted, rank, counter);
    }
    // Front-most first; of two listeners on one node, the later registered first.
    std::sort(graph.begin(), graph.end(), [&rank](EventListener* a, EventListener* b) {
      long ra = rank[a->m_node], rb = rank[b->m_node];
      if (ra != rb) return ra > rb;
      return a->m_order > b->m_order;
    });
  }
  std::vector<RefPtr<EventListener>> out;
  out.reserve(fixedNeg.size() + graph.size() + fixedPos.size());
  for (auto* l : fixedNeg) out.emplace_back(l);
  for (auto* l : graph) out.emplace_back(l);
  for (auto* l : fixedPos) out.emplace_back(l);
  return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 designPoint, Vec2 framePixels) {
  auto found = std::find_if(m_touches.begin(), m_touches.end(),
                            [id](const std::shared_ptr<Touch>& t) { return t->getId() == id; });
  // Held until the end: callbacks may cancel touches (this one too) while it is delivered.
  std::shared_ptr<Touch> held;
  if (phase == TouchPhase::Began) {
    if (found != m_touches.end()) {
      // A platform that lost the up event: finish the old touch first.
      dispatchTouch(TouchPhase::Cancelled, id, designPoint, framePixels);
    }
    held = std::make_shared<Touch>(id, designPoint, framePixels);
    // Listed before any callback runs, so that a callback calling cancelAllTouches finds this
    // touch too.
    m_touches.push_back(held);
  } else {
    if (found == m_touches.end()) return;  // never began (or began while disabled)
    held = *found;
    held->moveTo(designPoint, framePixels);
  }
  Touch* touch = held.get();
  // Compares the Touch object, not the id, so a newer touch that reuses the id stays in the list.
  auto release = [&] {
    m_touches.erase(std::remove(m_touches.begin(), m_touches.end(), held), m_touches.end());
  };
  // A Began or Moved touch that a callback cancelled is over: nobody else hears it.
  auto cancelledMeanwhile = [&] {
    // Ended and Cancelled are left out because those touches are taken off the list before
    // delivery and would otherwise look cancelled.
    return phase != TouchPhase::Ended && phase != TouchPhase::Cancelled &&
           std::find(m_touches.begin(), m_touches.end(), held) == m_touches.end();
  };
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) release();

  // A touch id is claimed afresh at each touch-down, and claims end with the touch even
  // when nobody may hear about it.
  if (phase != TouchPhase::Moved && (phase == TouchPhase::Began || !m_enabled)) forgetClaims(id);

  if (!m_enabled) {
    if (phase == TouchPhase::Began) release();
    return;
  }

  // A depth rather than a flag: a callback may start another dispatch, and only the outermost one
  // may compact.
  ++m_dispatching;
  auto listeners = orderedListeners(EventListener::Kind::TouchOneByOne);
  Event event(Event::Type::Touch);
  bool anyClaimed = false;
  for (auto& holder : listeners) {
    auto* l = static_cast<EventListenerTouchOneByOne*>(holder.get());
    // Checks registration alone, because a paused or disabled listener must still give up its
    // claim when the touch ends.
    if (!l->m_registered) continue;
    RefPtr<Node> keepNode(l->m_node);
    event.setCurrentTarget(l->m_node);
    if (phase == TouchPhase::Began) {
      if (!isActive(*l) || !l->onTouchBegan) continue;
      auto began = l->onTouchBegan;  // the callback may replace itself
      bool claimed = began(touch, &event);
      // Tested before the claim is recorded; otherwise a touch cancelled inside onTouchBegan would
      // leave its id claimed with no touch behind it.
      if (cancelledMeanwhile()) break;
      if (claimed && l->m_registered) {
        l->m_claimed.push_back(id);
        anyClaimed = true;
        if (l->m_swallow) break;
      }
    } else {
      auto it = std::find(l->m_claimed.begin(), l->m_claimed.end(), id);
      if (it == l->m_claimed.end()) continue;
      // Erased before the callback, so hasClaimed is already false inside it and a nested dispatch
      // cannot deliver the end twice.
      if (phase != TouchPhase::Moved) l->m_claimed.erase(it);
      if (isActive(*l)) {
        auto& fn = phase == TouchPhase::Moved   ? l->onTouchMoved
                   : phase == TouchPhase::Ended ? l->onTouchEnded
                                                : l->onTouchCancelled;
        if (auto call = fn) call(touch, &event);
      }
      if (l->m_swallow) break;
    }
    if (event.isStopped() || cancelledMeanwhile()) break;
  }
  --m_dispatching;
  if (!m_dispatching) compact();
  // Nobody claimed a new touch: it has no one to report to.
  if (phase == TouchPhase::Began && !anyClaimed) release();
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
  if (!m_enabled) return;
  ++m_dispatching;
  auto listeners = orderedListeners(EventListener::Kind::Keyboard);
  Event event(Event::Type::Keyboard);
  for (auto& holder : listeners) {
    auto* l = static_cast<EventListenerKeyboard*>(holder.get());
    // Keys have no claims: press and release are routed separately, so a listener activated in
    // between can hear a release without its press.
    if (!isActive(*l)) continue;
    RefPtr<Node> keepNode(l->m_node);
    event.setCurrentTarget(l->m_node);
    auto& fn = pressed ? l->onKeyPressed : l->onKeyReleased;
    if (auto call = fn) call(code, &event);
    if (event.isStopped()) break;
  }
  --m_dispatching;
  if (!m_dispatching) compact();
}

void EventDispatcher::forgetClaims(int id) {
  for (EventListener* l : m_listeners) {
    if (!l || l->m_kind != EventListener::Kind::TouchOneByOne) continue;
    auto& claimed = static_cast<EventListenerTouchOneByOne*>(l)->m_claimed;
    claimed.erase(std::remove(claimed.begin(), claimed.end(), id), claimed.end());
  }
}

void EventDispatcher::cancelAllTouches() {
  // Ids and places are copied because each dispatch erases from m_touches. An id that a callback
  // has already finished is not found and is skipped. With input disabled, touches and claims are
  // still dropped, but no callback runs.
  std::vector<std::pair<int, Vec2>> ids;
  for (auto& t : m_touches) ids.emplace_back(t->getId(), t->getLocation());
  for (auto& [id, where] : ids) dispatchTouch(TouchPhase::Cancelled, id, where);
}

}  // namespace engine
