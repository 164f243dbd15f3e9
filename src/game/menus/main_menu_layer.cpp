#include "menus/main_menu_layer.h"

engine::Scene* MainMenuLayer::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (MainMenuLayer* layer = create()) scene->addChild(layer);
  return scene;
}

MainMenuLayer* MainMenuLayer::create() { return engine::createAutoreleased<MainMenuLayer>(); }

bool MainMenuLayer::init() { return engine::Layer::init(); }
