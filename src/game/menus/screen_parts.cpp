/*
 * Builds the pieces that the menu screens have in common. Each helper reads the current frame size
 * from GameManager, places its picture and adds it as a child, so a later frame change does not
 * move it.
 */
#include "game/menus/screen_parts.h"

#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/text_format.h"

namespace screenparts {

// A full period of 1800 seconds shows "00:00", one second later 1799 shows "29:59". Minutes never
// roll over into hours: 3725 gives "62:05".
std::string refillCountdownText(long remaining, long period) {
  if (remaining == period) return "00:00";
  return formatText("%.2ld:%.2ld", remaining / 60, remaining % 60);
}

engine::Sprite* addBackdrop(engine::Node* screen) {
  GameManager* gm = GameManager::sharedGameManager();
  engine::Sprite* background = engine::Sprite::create("n_bg_common.jpg");
  background->setPosition(gm->frameSize.width / 2, gm->frameSize.height / 2);
  background->setScaleY(gm->getScaleYFactorFromScaleX(background->getContentSize()));
  screen->addChild(background);
  return background;
}

engine::Sprite* addTopBar(engine::Node* screen) {
  GameManager* gm = GameManager::sharedGameManager();
  engine::Sprite* topBar = engine::Sprite::create("n_bg_top_bar.png");
  // Half the picture's own height is taken off the top: a bar 100 high on a frame 1920 high is
  // placed at 1870.
  topBar->setPosition(gm->frameSize.width / 2, gm->frameSize.height - topBar->getContentSize().height / 2);
  screen->addChild(topBar);
  return topBar;
}

engine::Sprite* addInfoPanel(engine::Node* screen) {
  GameManager* gm = GameManager::sharedGameManager();
  engine::Sprite* panel = engine::Sprite::create("n_bg_info_common.png");
  panel->setPosition(gm->frameSize.width / 2, 0.63f * panel->getContentSize().height);
  screen->addChild(panel);
  return panel;
}

}  // namespace screenparts
