#include "match/game_layer_cric.h"

#include <cstdio>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "manager/game_manager.h"

namespace {
constexpr const char* kFont = "fonts/Modern Grotesk.ttf";
}

engine::Scene* GameLayer_Cric::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (GameLayer_Cric* layer = create()) scene->addChild(layer);
  return scene;
}

GameLayer_Cric* GameLayer_Cric::create() { return engine::createAutoreleased<GameLayer_Cric>(); }

bool GameLayer_Cric::init() {
  if (!BaseLayer::init()) return false;
  GameManager* gm = GameManager::sharedGameManager();
  gm->isFBInviteInProgress = false;
  const float W = gm->frameSize.width;
  const float H = gm->frameSize.height;

  engine::Sprite* background = engine::Sprite::create("n_bg_common.jpg");
  background->setPosition(W / 2, H / 2);
  background->setScaleY(gm->getScaleYFactorFromScaleX(background->getContentSize()));
  addChild(background);

  char text[128];
  const char* mode = gm->isChallengeWithFriend ? "VERSUS"
                     : gm->playType == 1       ? "TOURNAMENT"
                                               : "QUICK PLAY";
  if (gm->targetRuns < 0)
    std::snprintf(text, sizeof text, "%s\n%d OVERS, %d WICKETS", mode, gm->totalOvers,
                  gm->totalWickets);
  else
    std::snprintf(text, sizeof text, "%s\nTARGET %d IN %d OVERS, %d WICKETS", mode, gm->targetRuns,
                  gm->totalOvers, gm->totalWickets);
  engine::Label* title = engine::Label::create(text, kFont, gm->getScaledY(32), engine::Size(),
                                               engine::TextHAlignment::Center,
                                               engine::TextVAlignment::Top);
  title->setPosition(W / 2, 0.6f * H);
  addChild(title, 1);

  engine::MenuItemImage* leave = engine::MenuItemImage::create(
      "n_btn_small.png", "n_btn_small_2.png", [this](engine::Ref* s) { cb_menu(s); });
  leave->setPosition(W / 2, 0.3f * H);
  gm->addTitleToNode(leave, "MENU", engine::Color3B::WHITE);
  menu = engine::Menu::create(leave);
  menu->setPosition(0, 0);
  addChild(menu, 2);
  return true;
}

void GameLayer_Cric::onExit() {
  if (menu) menu->setEnabled(false);
  BaseLayer::onExit();
}

void GameLayer_Cric::onKeyReleased(engine::KeyCode code, engine::Event* event) {
  BaseLayer::onKeyReleased(code, event);
  if (code == engine::KeyCode::Back && !isPopOn) cb_menu(this);
}

void GameLayer_Cric::cb_menu(engine::Ref*) {
  GameManager* gm = GameManager::sharedGameManager();
  if (gm->currentState != STATE_IN_GAME || isCoinPurchaseOn) return;
  gm->playEffect("click.mp3", false);
  gm->SwitchState(STATE_MAIN_MENU);
}
