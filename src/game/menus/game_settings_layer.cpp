#include "menus/game_settings_layer.h"

engine::Scene* GameSettingsLayer::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (GameSettingsLayer* layer = create()) scene->addChild(layer);
  return scene;
}

GameSettingsLayer* GameSettingsLayer::create() { return engine::createAutoreleased<GameSettingsLayer>(); }

bool GameSettingsLayer::init() { return engine::Layer::init(); }
