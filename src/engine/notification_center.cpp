/*
 * Maps each name to an ordered list of observer entries and calls them synchronously on a post.
 * Entries are shared between that table and any post in progress, so removal has two halves:
 * clearing the alive flag, which a running post checks, and dropping the entry from the list,
 * which later posts copy. Nothing here takes a lock, so every call has to come from the same
 * thread.
 */
#include "engine/notification_center.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared() {
  static NotificationCenter* centre = new NotificationCenter();  // never destroyed: late posts stay safe
  return *centre;
}

void NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name,
                                     Ref* object) {
  auto fn = std::make_shared<Callback>(std::move(callback));
  auto& list = m_observers[name];
  for (auto& entry : list) {
    if (entry->target == target) {
      // Updating the entry in place keeps its position; a post that has not yet reached it will
      // call the new callback.
      entry->object = object;
      entry->callback = std::move(fn);
      return;
    }
  }
  list.push_back(std::make_shared<Observer>(Observer{target, object, std::move(fn), true}));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
  auto it = m_observers.find(name);
  if (it == m_observers.end()) return;
  auto& list = it->second;
  std::erase_if(list, [target](const std::shared_ptr<Observer>& entry) {
    if (entry->target != target) return false;
    // Must happen before the entry leaves the list: a post's snapshot still holds it and has only
    // this flag to go by.
    entry->alive = false;
    return true;
  });
  // Names without observers leave the table; `list` and `it` dangle after this.
  if (list.empty()) m_observers.erase(it);
}

void NotificationCenter::removeAllObservers(Ref* target) {
  for (auto it = m_observers.begin(); it != m_observers.end();) {
    std::erase_if(it->second, [target](const std::shared_ptr<Observer>& entry) {
      if (entry->target != target) return false;
      entry->alive = false;
      return true;
    });
    it = it->second.empty() ? m_observers.erase(it) : std::next(it);
  }
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  auto it = m_observers.find(name);
  if (it == m_observers.end()) return;
  // A copy of the list: observers may remove entries, the whole
  // name, or clear the centre while this loop runs.
  const std::vector<std::shared_ptr<Observer>> snapshot = it->second;
  RefPtr<Ref> keep(object);
  for (const auto& entry : snapshot) {
    // With A, B and C in the snapshot, if A removes B, B is skipped here and C is still called.
    if (!entry->alive) continue;
    std::shared_ptr<Callback> fn = entry->callback;  // survives a replacement or removal inside the call
    if (fn && *fn) (*fn)(object);
  }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
  auto it = m_observers.find(name);
  return it == m_observers.end() ? 0 : it->second.size();
}

std::vector<std::pair<const Ref*, std::string>> NotificationCenter::observers() const {
  std::vector<std::pair<const Ref*, std::string>> out;
  for (const auto& [name, list] : m_observers)
    for (const auto& entry : list)
      if (entry->alive) out.emplace_back(entry->target, name);
  return out;
}

void NotificationCenter::clear() {
  for (auto& [name, list] : m_observers)
    for (auto& entry : list) entry->alive = false;
  m_observers.clear();
}

}  // namespace engine
