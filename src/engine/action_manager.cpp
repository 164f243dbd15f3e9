/*
 * Keeps a record per target with the actions retained for it, and steps them in update(). Steps
 * may add, remove or pause actions, so a removal only empties the slot, and compact() drops empty
 * slots and dead records once no update is running. A map finds the live record of a target, while
 * pauses are kept in a separate set, so a target can be paused without having actions.
 */
#include "engine/action_manager.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Record* ActionManager::find(const Node* target) const {
  auto it = m_byTarget.find(target);
  return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  Record* r = find(target);
  if (!r) {
    // Records are allocated one by one so that growth of m_records leaves valid the pointers held
    // by the map and by a running update().
    m_records.push_back(std::make_unique<Record>(Record{target, {}}));
    r = m_records.back().get();
    m_byTarget[target] = r;
  }
  // Pauses the whole target, not just this action; passing false does not lift an existing pause.
  if (paused) m_paused.insert(target);
  action->retain();
  r->actions.push_back(action);
  action->startWithTarget(target);
}

void ActionManager::removeAt(Record& r, std::size_t index) {
  Action* a = r.actions[index];
  if (!a) return;
  // The slot is emptied before stop() runs, so a nested removal of the same slot finds null and
  // cannot release the action twice.
  r.actions[index] = nullptr;
  m_needsCompact = true;
  if (a->getTarget()) a->stop();
  a->release();
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (auto& rec : m_records) {
    if (rec->dead) continue;
    auto& list = rec->actions;
    auto it = std::find(list.begin(), list.end(), action);
    if (it != list.end()) {
      removeAt(*rec, static_cast<std::size_t>(it - list.begin()));
      break;
    }
  }
  if (!m_updating) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Record* r = find(target);
  if (!r) return;
  for (std::size_t i = 0; i < r->actions.size(); ++i) {
    if (r->actions[i] && r->actions[i]->getTag() == tag) {
      removeAt(*r, i);
      break;
    }
  }
  // Erasing slots during an update would shift the indexes it walks by, so that update compacts
  // when it ends.
  if (!m_updating) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Record* r = find(target);
  if (!r) return;
  for (std::size_t i = 0; i < r->actions.size(); ++i) removeAt(*r, i);
  if (!m_updating) compact();
}

void ActionManager::removeAllActions() {
  for (auto& rec : m_records)
    for (std::size_t i = 0; i < rec->actions.size(); ++i) removeAt(*rec, i);
  m_paused.clear();
  if (!m_updating) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Record* r = find(target);
  if (!r) return nullptr;
  for (Action* a : r->actions)
    if (a && a->getTag() == tag) return a;
  return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Record* r = find(target);
  if (!r) return 0;
  return static_cast<std::size_t>(
      std::count_if(r->actions.begin(), r->actions.end(), [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(const Node* target) { m_paused.insert(target); }
void ActionManager::resumeTarget(const Node* target) { m_paused.erase(target); }
bool ActionManager::isTargetPaused(const Node* target) const { return m_paused.count(target) != 0; }

void ActionManager::forgetTarget(const Node* target) {
  if (Record* r = find(target)) {
    for (std::size_t i = 0; i < r->actions.size(); ++i) removeAt(*r, i);
    // The node is going away: an update in progress must not touch it again, and a new
    // node at the same address starts a record of its own.
    r->dead = true;
    m_byTarget.erase(target);
    m_needsCompact = true;
    if (!m_updating) compact();
  }
  // Done even without a record, since a target can be paused with no actions; a new node at this
  // address would otherwise start out paused.
  m_paused.erase(target);
}

void ActionManager::update(float dt) {
  bool outer = !m_updating;
  m_updating = true;
  // The count is taken up front, so records added by a step wait for the next update; none are
  // erased meanwhile, as compacting is held off.
  std::size_t recordCount = m_records.size();
  for (std::size_t i = 0; i < recordCount; ++i) {
    Record* r = m_records[i].get();
    if (r->dead || m_paused.count(r->target)) continue;
    std::size_t count = r->actions.size();
    if (count == 0) continue;
    RefPtr<Node> keepTarget(r->target);
    for (std::size_t j = 0; j < count; ++j) {
      // Actions may pause the target or stop each other inside step().
      if (r->dead || m_paused.count(r->target)) break;
      Action* a = r->actions[j];
      if (!a) continue;
      // step() may remove this very action and drop the manager's reference; the slot is compared
      // afterwards so that it is not removed again.
      RefPtr<Action> keep(a);
      a->step(dt);
      if (r->actions[j] == a && a->isDone()) removeAt(*r, j);
    }
  }
  // A nested update() leaves the flag and the compacting to the outermost call, whose loops still
  // use the indexes.
  if (outer) {
    m_updating = false;
    if (m_needsCompact) compact();
  }
}

void ActionManager::compact() {
  for (auto& rec : m_records) {
    auto& list = rec->actions;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    if (list.empty()) rec->dead = true;
  }
  // Map entries go before the records they point to are destroyed. The pointer comparison spares
  // the entry of a newer record made for the same address after forgetTarget().
  for (auto& rec : m_records) {
    auto it = rec->dead ? m_byTarget.find(rec->target) : m_byTarget.end();
    if (it != m_byTarget.end() && it->second == rec.get()) m_byTarget.erase(it);
  }
  m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                 [](const std::unique_ptr<Record>& r) { return r->dead; }),
                  m_records.end());
  m_needsCompact = false;
}

}  // namespace engine
