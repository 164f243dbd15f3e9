#include "menus/help_layer.h"

engine::Scene* HelpLayer::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (HelpLayer* layer = create()) scene->addChild(layer);
  return scene;
}

HelpLayer* HelpLayer::create() { return engine::createAutoreleased<HelpLayer>(); }

bool HelpLayer::init() { return engine::Layer::init(); }
