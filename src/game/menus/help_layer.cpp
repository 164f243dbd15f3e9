#include "game/menus/help_layer.h"

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/menus/screen_parts.h"

engine::Scene* HelpLayer::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (HelpLayer* layer = create()) scene->addChild(layer);
  return scene;
}

HelpLayer* HelpLayer::create() { return engine::createAutoreleased<HelpLayer>(); }

bool HelpLayer::init() {
  if (!engine::Layer::init()) return false;
  GameManager* gm = GameManager::sharedGameManager();
  screenparts::addBackdrop(this);
  engine::Sprite* topBar = screenparts::addTopBar(this);
  const float barHeight = topBar->getContentSize().height;
  gm->addTitleToNodeYS(topBar, "HELP", engine::Color3B::WHITE, 0.35f * barHeight, 0.3f * barHeight);

  engine::MenuItemImage* back = engine::MenuItemImage::create(
      "n_btn_back.png", "n_btn_back_2.png", [this](engine::Ref* s) { cb_back(s); });
  const engine::Size bs = back->getContentSize();
  back->setPosition(0.7f * bs.width, topBar->getPositionY());
  gm->addTitleToNodeYS(back, "BACK", engine::Color3B::WHITE, 0.7f * bs.height, 0.5f * bs.height);
  menu = engine::Menu::create(back);
  menu->setPosition(0, 0);
  addChild(menu, 1);

  setKeypadEnabled(true);
  return true;
}

void HelpLayer::onExit() {
  if (menu) menu->setEnabled(false);
  setKeypadEnabled(false);
  engine::Layer::onExit();
}

void HelpLayer::onKeyReleased(engine::KeyCode code, engine::Event*) {
  if (code == engine::KeyCode::Back) cb_back(this);
}

void HelpLayer::cb_back(engine::Ref*) {
  GameManager* gm = GameManager::sharedGameManager();
  if (gm->currentState != STATE_HELP) return;
  gm->playEffect("click.mp3", false);
  gm->SwitchState(STATE_MAIN_MENU);
}
