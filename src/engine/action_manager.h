// Runs the actions of every node, frame by frame.
//
// Owns: one reference to each action it runs. The target nodes are not owned; a node
// removes its actions when it is cleaned up or destroyed. While a target's actions
// step, the manager holds a reference to the target, so an action that removes its own
// node from the tree does not free it mid-step.
// Depends on: action.h, node.h.
//
// Order: targets in the order they first got an action, each target's actions in the
// order they were run. Actions added during update() first step in the next frame;
// actions stopped during update() do not step again.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/action.h"

namespace engine {

/// Steps the actions of every node; the director owns the one instance.
class ActionManager {
 public:
  ActionManager();
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  /// Retains `action`, binds it to `target` and runs it from the next update.
  /// `paused` pauses the target (its actions stand still until resumeTarget).
  void addAction(Action* action, Node* target, bool paused);
  /// Steps every action of every unpaused target by `dt`, then retires finished ones.
  void update(float dt);

  /// Stops `action` and releases it, wherever it runs; the removal calls below do the same.
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  /// Drops every action of every target (reset).
  void removeAllActions();
  /// The first running action of `target` with `tag`, or null. Owned by the manager.
  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

  /// Freezes or thaws every action of `target` (the node stays bound).
  void pauseTarget(const Node* target);
  void resumeTarget(const Node* target);
  bool isTargetPaused(const Node* target) const;
  /// Forgets the paused state of a target (it is being destroyed).
  void forgetTarget(const Node* target);

 private:
  struct Record {
    Node* target;
    std::vector<Action*> actions;  // one reference each; null = removed during update
    bool dead = false;
  };
  Record* find(const Node* target) const;
  void removeAt(Record& r, std::size_t index);
  void compact();

  std::vector<std::unique_ptr<Record>> m_records;
  std::unordered_map<const Node*, Record*> m_byTarget;
  std::unordered_set<const Node*> m_paused;
  bool m_updating = false;
  bool m_needsCompact = false;
};

}  // namespace engine
