#include "game/menus/game_settings_layer.h"

#include <cstdio>
#include <string>

#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/manager/game_manager.h"
#include "game/menus/screen_parts.h"
#include "game/text_format.h"

namespace {

constexpr const char* kFont = "fonts/Modern Grotesk.ttf";
constexpr const char* kNoteFriendList = "cppAfterFrndList";
constexpr const char* kNoteFriendList2 = "cppAfterFrndList2";
constexpr const char* kNoteCoinsUpdated = "onCoinsUpdatedByBranchOrBee7";

GameManager* gm() { return GameManager::sharedGameManager(); }
engine::NotificationCenter& notes() { return engine::NotificationCenter::shared(); }

}  // namespace

engine::Scene* GameSettingsLayer::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (GameSettingsLayer* layer = create()) scene->addChild(layer);
  return scene;
}

GameSettingsLayer* GameSettingsLayer::create() { return engine::createAutoreleased<GameSettingsLayer>(); }

GameSettingsLayer::GameSettingsLayer() {
  notes().addObserver(this, [this](engine::Ref* o) { cppAfterFrndList(o); }, kNoteFriendList);
  notes().addObserver(this, [this](engine::Ref* o) { cppAfterFrndList2(o); }, kNoteFriendList2);
  addObservers();
}

GameSettingsLayer::~GameSettingsLayer() {
  notes().removeObserver(this, kNoteFriendList);
  notes().removeObserver(this, kNoteFriendList2);
}

bool GameSettingsLayer::init() {
  if (!BaseLayer::init()) return false;
  gm()->checkMyDateTime();
  isCoinPurchaseOn = false;
  buildScreen();
  return true;
}

void GameSettingsLayer::onExit() {
  if (menu) menu->setEnabled(false);
  BaseLayer::onExit();
}

void GameSettingsLayer::buildScreen() {
  const float W = gm()->frameSize.width;
  const bool versus = gm()->isVersusSelected;

  screenparts::addBackdrop(this);
  engine::Sprite* topBar = screenparts::addTopBar(this);
  const float barHeight = topBar->getContentSize().height;
  engine::Sprite* panel = screenparts::addInfoPanel(this);
  const engine::Size ps = panel->getContentSize();
  const float panelLeft = W / 2 - ps.width / 2;
  const float panelRight = W / 2 + ps.width / 2;
  const float panelBottom = panel->getPositionY() - ps.height / 2;

  engine::Label* energy = engine::Label::create("Total Entrgy:", kFont, gm()->getScaledY(25));
  energy->setPosition(0.51f * W, panel->getPositionY() + 0.2f * ps.height);
  addChild(energy, 1, kEnergyLabelTag);

  const char* title;
  int cost;
  const char* description;
  if (versus) {
    title = "VERSUS";
    cost = gm()->GET_ENERGY_PER_LIFE_CH();
    description = "PLAY WITH CRICKET FANS WORLDWIDE AND YOUR FRIENDS!";
  } else if (gm()->playType == 0) {
    title = "QUICK PLAY";
    cost = gm()->GET_ENERGY_PER_LIFE_QP();
    description = "BEAT THE TARGET CHALLENGE";
  } else {
    title = "TOURNAMENT";
    cost = gm()->GET_ENERGY_PER_LIFE_TR();
    description = "PLAY WITH A GOOD STRIKE TO GET MAXIMUM COINS";
  }
  gm()->addTitleToNodeYS(topBar, title, engine::Color3B::WHITE, 0.35f * barHeight, 0.3f * barHeight);

  engine::Label* costLabel = engine::Label::create(
      std::string("NEW MATCH WILL CONSUME\n") + formatText("%d%% ENERGY", cost), kFont,
      gm()->getScaledY(25), engine::Size(W, 200), engine::TextHAlignment::Center,
      engine::TextVAlignment::Center);
  costLabel->setPosition(ps.width / 2, ps.height / 2 - 0.1f * ps.height);
  panel->addChild(costLabel);
  engine::Label* descriptionLabel = engine::Label::create(
      description, kFont, gm()->getScaledY(25), engine::Size(ps.width, 200),
      engine::TextHAlignment::Center, engine::TextVAlignment::Center);
  descriptionLabel->setColor(engine::Color3B::WHITE);
  descriptionLabel->setPosition(ps.width / 2, 0.15f * ps.height);
  panel->addChild(descriptionLabel);

  engine::MenuItemImage* back = engine::MenuItemImage::create(
      "n_btn_back.png", "n_btn_back_2.png", [this](engine::Ref* s) { cb_back(s); });
  const engine::Size bs = back->getContentSize();
  back->setPosition(0.7f * bs.width, topBar->getPositionY());
  gm()->addTitleToNodeYS(back, "BACK", engine::Color3B::WHITE, 0.7f * bs.height, 0.5f * bs.height);

  engine::MenuItemImage* counter = engine::MenuItemImage::create(
      "n_bg_coins.png", "n_bg_coins_2.png", [this](engine::Ref* s) { showInApp(s); });
  const engine::Size cs = counter->getContentSize();
  counter->setPosition(W - 0.7f * cs.width, topBar->getPositionY());
  coinLabel = engine::Label::create(formatText("%d", gm()->getMyVuduDarav()), kFont,
                                    gm()->getScaledY(14), engine::Size(0.8f * cs.width, 0.43f * cs.height),
                                    engine::TextHAlignment::Left, engine::TextVAlignment::Center);
  coinLabel->setColor(engine::Color3B::BLACK);
  coinLabel->setPosition(0.99f * coinLabel->getContentSize().width, 0.214f * cs.height);
  counter->addChild(coinLabel);

  auto smallButton = [this](const char* caption, std::function<void(engine::Ref*)> fn) {
    engine::MenuItemImage* item =
        engine::MenuItemImage::create("n_btn_small.png", "n_btn_small_2.png", std::move(fn));
    gm()->addTitleToNode(item, caption, engine::Color3B::WHITE);
    return item;
  };

  std::vector<engine::MenuItem*> items{counter, back};
  if (versus) {
    friendsButton = smallButton("FRIENDS", [this](engine::Ref* s) { cb_friends(s); });
    randomButton = smallButton("RANDOM", [this](engine::Ref* s) { cb_random(s); });
    const float bw = friendsButton->getContentSize().width;
    friendsButton->setPosition(panelLeft + bw / 2, panelBottom / 2);
    randomButton->setPosition(panelRight - bw / 2, panelBottom / 2);
    items.push_back(friendsButton);
    items.push_back(randomButton);
  } else {
    startButton = smallButton("START", [this](engine::Ref* s) { cb_start(s); });
    const float bw = startButton->getContentSize().width;
    if (gm()->playType == 1 && GameManager::IsTournamentSaved()) {
      resumeButton = smallButton("RESUME", [this](engine::Ref* s) { cb_resume_tournament(s); });
      resumeButton->setTag(kResumeTag);
      resumeButton->setPosition(panelRight - 0.6f * bw, panelBottom / 2);
      startButton->setPosition(panelLeft + 0.6f * bw, panelBottom / 2);
      items.push_back(resumeButton);
    } else {
      startButton->setPosition(W / 2, panelBottom / 2);
    }
    items.push_back(startButton);
  }
  menu = engine::Menu::createWithArray(items);
  menu->setPosition(0, 0);
  addChild(menu, 2);

  refreshLifeTimer(0);
  if (gm()->isBee7Enabled()) createBubble(true);
  if (!versus) scheduleUpdate();
}

void GameSettingsLayer::refreshLifeTimer(int) {
  int energy = gm()->getIntegerForKey(keys::GDS_TR_LIVES2V19);
  if (energy > gm()->GET_MAX_LIVES()) {
    energy = gm()->GET_MAX_LIVES();
    gm()->setIntegerForKey(keys::GDS_TR_LIVES2V19.name, energy);
  }
  if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kEnergyLabelTag)))
    label->setString(formatText("%d%%", energy));
  if (!gm()->isVersusSelected && startButton) startButton->setVisible(energy != 0);
}

void GameSettingsLayer::update(float) {
  if (gm()->isCoinsUpdated) {
    gm()->isCoinsUpdated = false;
    callUpdateCoinsLabel(2);
  }
}

void GameSettingsLayer::addObservers() {
  if (gm()->isBee7Enabled()) {
    gm()->isCoinsUpdated = false;
    notes().addObserver(this, [this](engine::Ref* o) { onCoinsUpdatedByBranchOrBee7(o); },
                        kNoteCoinsUpdated);
  }
}

void GameSettingsLayer::removeObservers() { notes().removeObserver(this, kNoteCoinsUpdated); }

void GameSettingsLayer::onCoinsUpdatedByBranchOrBee7(engine::Ref*) { gm()->isCoinsUpdated = true; }

bool GameSettingsLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
  if (gm()->currentState == STATE_GAME_SETTINGS) BaseLayer::onTouchBegan(touch, event);
  return true;
}

void GameSettingsLayer::SwitchToOther(int state) {
  notes().removeObserver(this, kNoteFriendList);
  notes().removeObserver(this, kNoteFriendList2);
  gm()->SwitchState(state);
}

void GameSettingsLayer::cb_back(engine::Ref*) {
  if (gm()->currentState != STATE_GAME_SETTINGS || isBee7BubbleAnimationOn()) return;
  gm()->playEffect("click.mp3", false);
  SwitchToOther(STATE_MAIN_MENU);
}

void GameSettingsLayer::cb_start(engine::Ref*) {
  if (gm()->currentState != STATE_GAME_SETTINGS || isBee7BubbleAnimationOn()) return;
  if (gm()->playType != 0) {
    gm()->setTournamentFlagData(false);
    if (gm()->getIntegerForKey(keys::GDS_TR_LIVES2V19) <= 0) return;
    gm()->setTournamentPreset();
  } else {
    gm()->setQuickPlayPreset();
  }
  gm()->updateMatchRecords(0, 1);
  gm()->isChallengeWithFriend = false;
  SwitchToOther(STATE_INTRO_ANIM);
}

void GameSettingsLayer::cb_resume_tournament(engine::Ref*) {
  if (gm()->currentState != STATE_GAME_SETTINGS || isBee7BubbleAnimationOn()) return;
  gm()->setTournamentPreset();
  SwitchToOther(STATE_IN_GAME);
}

void GameSettingsLayer::disableVersusButtons() {
  if (!friendsButton || !randomButton) return;
  if (!friendsButton->isEnabled() && !randomButton->isEnabled()) return;
  friendsButton->setEnabled(false);
  randomButton->setEnabled(false);
  runAction(engine::Sequence::create(engine::DelayTime::create(2),
                                     engine::CallFunc::create([this] { enableVersusButtons(); })));
}

void GameSettingsLayer::enableVersusButtons() {
  if (friendsButton) friendsButton->setEnabled(true);
  if (randomButton) randomButton->setEnabled(true);
}

void GameSettingsLayer::cb_friends(engine::Ref*) {
  if (gm()->currentState != STATE_GAME_SETTINGS) return;
  disableVersusButtons();
  gm()->playEffect("click.mp3", false);
  gm()->_showInvRefTab();
  gm()->_flurryLogEvent("BTN_CHALLENGE_FRIENDS");
}

void GameSettingsLayer::cb_random(engine::Ref*) {
  if (gm()->currentState != STATE_GAME_SETTINGS) return;
  disableVersusButtons();
  gm()->playEffect("click.mp3", false);
  gm()->_flurryLogEvent("BTN_PLAY_RANDOM");
  gm()->_getRandomBuddy();
}

void GameSettingsLayer::cppAfterFrndList(engine::Ref*) {
  if (gm()->currentState != STATE_GAME_SETTINGS || gm()->isChallengeWithFriend) return;
  gm()->setVersusFirstTurnPreset();
  SwitchToOther(STATE_INTRO_ANIM);
}

void GameSettingsLayer::cppAfterFrndList2(engine::Ref*) {
  if (gm()->currentState != STATE_GAME_SETTINGS) return;
  gm()->setVersusChasePreset(gm()->getIntegerForKey(keys::FRND2_CH_DATA_SCORE));
  SwitchToOther(STATE_INTRO_ANIM);
}

void GameSettingsLayer::showInApp(engine::Ref*) {
  if (gm()->currentState != STATE_GAME_SETTINGS || isCoinPurchaseOn) return;
  gm()->playEffect("click.mp3", false);
  createCoinInAppLayer();
}

void GameSettingsLayer::onKeyReleased(engine::KeyCode code, engine::Event* event) {
  if (code != engine::KeyCode::Back || isBee7BubbleAnimationOn()) return;
  if (gm()->isBee7Enabled() && gm()->getBoolForKey(keys::isBee7WallVisible)) {
    gm()->_closeBee7OnBackButton();
    return;
  }
  BaseLayer::onKeyReleased(code, event);
  if (!isPopOn && gm()->currentState == STATE_GAME_SETTINGS) cb_back(this);
}
