/*
 * Sizes each new scene from the director as it initialises.
 */
#include "engine/scene.h"

#include "engine/director.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
  // On false, createAutoreleased deletes the scene and create() returns null.
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Director::shared().getWinSize());
  return true;
}

}  // namespace engine
