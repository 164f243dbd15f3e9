// The root of a screen's node tree: what the director runs, draws and replaces.
//
// Owns: its children (as any node). Depends on: node.h.
// A scene covers the design size (getWinSize) with its origin at the bottom-left;
// its position places that origin, whatever its anchor point.
#pragma once

#include "engine/node.h"

namespace engine {

/// A scene: the root node the director runs.
class Scene : public Node {
 public:
  /// A scene the size of the design resolution. Autoreleased.
  static Scene* create();
  bool init() override;
};

}  // namespace engine
