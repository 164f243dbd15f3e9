// The notification centre: named broadcasts on the game thread. Host callbacks
// and modal screens post a name (often with a TextObject); every observer of
// that name is called at once, in the order it registered.
//
// Owns: the observer entries and their callbacks. Depends on: ref.h.
//
// Observers do NOT retain their targets (a screen observing itself would otherwise
// never die): a target must remove its observers before it is destroyed. The object
// given at registration is kept only as a tag and is not retained either; it does
// not filter anything — a post reaches every observer of its name, whatever object
// the observer registered with and whatever object is posted.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ref.h"

namespace engine {

/// Named broadcasts to registered observers.
class NotificationCenter {
 public:
  /// Called with the posted object (may be null); the object is valid during the call.
  using Callback = std::function<void(Ref* object)>;

  /// The process-wide centre. Lives for the whole process.
  static NotificationCenter& shared();

  /// Makes `target` observe `name`. A target observes a name at most once: adding the
  /// same (target, name) again replaces the callback and keeps its place in the order
  /// (safe from inside that callback). Neither `target` nor `object` is retained. An
  /// observer added while a post of that name runs is first called by the next post.
  void addObserver(Ref* target, Callback callback, const std::string& name, Ref* object = nullptr);

  /// Stops `target` observing `name` (no effect when it does not). Safe during a post,
  /// also from the observer's own callback: a removed observer is not called again.
  void removeObserver(Ref* target, const std::string& name);

  /// Stops `target` observing every name. Safe during a post.
  void removeAllObservers(Ref* target);

  /// Calls every observer of `name` with `object`. The object is retained for the
  /// duration of the post, so an observer may release its last other reference.
  void postNotification(const std::string& name, Ref* object = nullptr);

  /// Number of observers of `name`.
  std::size_t observerCount(const std::string& name) const;

  /// Every observer's target with the name it observes, in no set order (tests prove that
  /// no observer outlives its target). The targets are compared, never used.
  std::vector<std::pair<const Ref*, std::string>> observers() const;

  /// Removes every observer of every name (tests start from a clean centre). Safe during a post.
  void clear();

 private:
  struct Observer {
    Ref* target = nullptr;  // not owned
    Ref* object = nullptr;  // not owned, a tag only
    std::shared_ptr<Callback> callback;  // shared: a running call keeps its closure alive
    bool alive = true;
  };
  // Shared pointers let a post keep running over a snapshot while observers are
  // removed (marked dead and dropped from the list) or added beneath it.
  std::unordered_map<std::string, std::vector<std::shared_ptr<Observer>>> m_observers;
};

}  // namespace engine
