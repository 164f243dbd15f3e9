#include "game/menus/main_menu_layer.h"

#include <cstdio>
#include <string>

#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/log.h"
#include "game/manager/game_manager.h"
#include "game/menus/screen_parts.h"
#include "game/menus/bubble_component.h"
#include "game/menus/popup_layer.h"

namespace {

constexpr const char* kFont = "fonts/Modern Grotesk.ttf";
constexpr const char* kNoteCoinsUpdated = "onCoinsUpdatedByBranchOrBee7";

GameManager* gm() { return GameManager::sharedGameManager(); }

}  // namespace

engine::Scene* MainMenuLayer::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (MainMenuLayer* layer = create()) scene->addChild(layer);
  return scene;
}

MainMenuLayer* MainMenuLayer::create() { return engine::createAutoreleased<MainMenuLayer>(); }

MainMenuLayer::MainMenuLayer() {
  gm()->_giveFTB();
  bubble = nullptr;
  addObservers();
}

MainMenuLayer::~MainMenuLayer() {
  // The manager's pointer must not outlive the menu (the scene may go after a fade). Read
  // the singleton directly: a destructor must not build a manager that is gone.
  GameManager* g = GameManager::m_mySingleton;
  if (g && g->mainMenuLayer == this) g->mainMenuLayer = nullptr;
}

bool MainMenuLayer::init() {
  if (!BaseLayer::init()) return false;
  isCoinPurchaseOn = false;
  setKeypadEnabled(true);
  setTouchEnabled(true);
  gm()->checkMyDateTime();
  createMenuLayout();
  if (gm()->isBee7Enabled()) createBubble(true);
  scheduleUpdate();
  return true;
}

void MainMenuLayer::onExit() {
  if (menu) menu->setEnabled(false);
  BaseLayer::onExit();
}

void MainMenuLayer::createMenuLayout() {
  const float W = gm()->frameSize.width;
  const float H = gm()->frameSize.height;

  screenparts::addBackdrop(this);

  engine::Sprite* logo = engine::Sprite::create("n_tavrin_logo.png");
  logo->setPosition(W / 2, H - 0.75f * logo->getContentSize().height);
  addChild(logo);

  // Coins button with the balance.
  engine::MenuItemImage* coins = engine::MenuItemImage::create(
      "n_bg_coins.png", "n_bg_coins_2.png", [this](engine::Ref* s) { showInApp(s); });
  const engine::Size cs = coins->getContentSize();
  coins->setPosition(W - 0.7f * cs.width, H - cs.height);
  char balance[16];
  std::snprintf(balance, sizeof balance, "%d", gm()->getMyVuduDarav());
  coinLabel = engine::Label::create(balance, kFont, gm()->getScaledY(14),
                                    engine::Size(0.8f * cs.width, 0.43f * cs.height),
                                    engine::TextHAlignment::Left, engine::TextVAlignment::Center);
  coinLabel->setColor(engine::Color3B::BLACK);
  coinLabel->setPosition(0.95f * coinLabel->getContentSize().width, 0.214f * cs.height);
  coins->addChild(coinLabel);

  // Mode buttons, from the bottom up.
  auto modeButton = [this](const char* normal, const char* selected, int tag) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(
        normal, selected, [this](engine::Ref* s) { cb_play_modes(s); });
    item->setTag(tag);
    return item;
  };
  engine::MenuItemImage* versus = modeButton("btn_main_menu.png", "btn_main_menu_2.png", kVersus);
  const float bh = versus->getContentSize().height;
  versus->setPosition(W / 2, 0.75f * bh);
  engine::MenuItemImage* quick = modeButton("btn_main_menu.png", "btn_main_menu_2.png", kQuickPlay);
  quick->setPosition(W / 2, versus->getPositionY() + 0.95f * bh);
  engine::MenuItemImage* tournament =
      modeButton("btn_tournament_1.png", "btn_tournament_2.png", kTournament);
  tournament->setPosition(0.4f * W, quick->getPositionY() + 0.95f * quick->getContentSize().height);
  const struct {
    engine::MenuItemImage* button;
    const char* title;
    const char* line;
    const char* icon;
  } captions[] = {{versus, "VERSUS", "CHALLENGE OTHER PLAYERS", "icon_ch_to_friends.png"},
                  {quick, "QUICK PLAY", "TARGET PRACTICE", "icon_quick_play.png"}};
  for (const auto& c : captions) {
    const engine::Size s = c.button->getContentSize();
    for (int shadow = 1; shadow >= 0; --shadow) {
      engine::Label* title = engine::Label::create(c.title, kFont, 0.25f * s.height,
                                                   engine::Size(0.7f * s.width, s.height),
                                                   engine::TextHAlignment::Left,
                                                   engine::TextVAlignment::Center);
      title->setColor(shadow ? engine::Color3B::BLACK : engine::Color3B::WHITE);
      title->setPosition(0.6f * s.width + shadow, 0.62f * s.height - shadow);
      c.button->addChild(title);
    }
    engine::Label* line = engine::Label::create(c.line, kFont, 0.16f * s.height,
                                                engine::Size(0.7f * s.width, s.height),
                                                engine::TextHAlignment::Left,
                                                engine::TextVAlignment::Center);
    line->setColor(engine::Color3B(9, 29, 80));
    line->setPosition(0.6f * s.width + 1, 0.4f * s.height - 1);
    c.button->addChild(line);
    engine::Sprite* icon = engine::Sprite::create(c.icon);
    icon->setPosition(0.95f * icon->getContentSize().width, 0.57f * s.height);
    c.button->addChild(icon);
  }

  engine::MenuItemImage* help = engine::MenuItemImage::create(
      "btn_help.png", "btn_help_2.png", [this](engine::Ref* s) { cb_help(s); });
  help->setPosition(W - 0.65f * help->getContentSize().width, H - 2.2f * cs.height);

  menu = engine::Menu::create(coins, help, tournament, quick, versus);
  menu->setPosition(0, 0);
  addChild(menu, 1);
}

bool MainMenuLayer::buttonsQuiet() {
  return gm()->currentState != STATE_MAIN_MENU || isCoinPurchaseOn || isBee7BubbleAnimationOn();
}

void MainMenuLayer::update(float) {
  if (gm()->isCoinsUpdated) {
    gm()->isCoinsUpdated = false;
    callUpdateCoinsLabel(2);
  }
}

void MainMenuLayer::addObservers() {
  if (gm()->isBee7Enabled()) {
    gm()->isCoinsUpdated = false;
    engine::NotificationCenter::shared().addObserver(
        this, [this](engine::Ref* o) { onCoinsUpdatedByBranchOrBee7(o); }, kNoteCoinsUpdated);
  }
}

void MainMenuLayer::removeObservers() {
  if (gm()->isBee7Enabled())
    engine::NotificationCenter::shared().removeObserver(this, kNoteOffersAvailable);
}

void MainMenuLayer::onCoinsUpdatedByBranchOrBee7(engine::Ref*) { gm()->isCoinsUpdated = true; }

void MainMenuLayer::cb_play_modes(engine::Ref* sender) {
  if (buttonsQuiet()) return;
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (!node) return;
  selectedMode = node->getTag();
  showNextScreen();
}

void MainMenuLayer::showInApp(engine::Ref*) {
  if (gm()->currentState != STATE_MAIN_MENU || isCoinPurchaseOn) return;
  gm()->_FlurryWithEventParam("MAIN_MENU", "ITEM_SELECTED", "INAPP");
  createCoinInAppLayer();
}

void MainMenuLayer::cb_help(engine::Ref*) {
  if (buttonsQuiet()) return;
  gm()->playEffect("click.mp3", false);
  gm()->_flurryLogEvent("BTN_HELP");
  gm()->_FlurryWithEventParam("MAIN_MENU", "ITEM_SELECTED", "HELP");
  gm()->SwitchState(STATE_HELP);
}

void MainMenuLayer::showNextScreen() {
  const int energy = gm()->getIntegerForKey(keys::GDS_TR_LIVES2V19);
  int cost = gm()->GET_ENERGY_PER_LIFE_TR();
  if (selectedMode == kQuickPlay) cost = gm()->GET_ENERGY_PER_LIFE_QP();
  if (selectedMode == kVersus) cost = gm()->GET_ENERGY_PER_LIFE_CH();
  if (energy >= cost) {
    showEnergyConsumptionScreen();
  } else if (selectedMode == kTournament && GameManager::IsTournamentSaved()) {
    showTournamentResume();
  } else {
    createOutOfEnergyLayer();
  }
}

void MainMenuLayer::showEnergyConsumptionScreen() {
  gm()->isVersusSelected = false;
  if (selectedMode == kQuickPlay) {
    cb_quick_play();
    gm()->_FlurryWithEventParam("MAIN_MENU", "GAME_MODE", "QUICK_PLAY");
  } else if (selectedMode == kVersus) {
    cb_versus();
    gm()->_FlurryWithEventParam("MAIN_MENU", "GAME_MODE", "VERSUS");
  } else if (selectedMode == kTournament) {
    cb_tournament_play();
  }
}

void MainMenuLayer::cb_tournament_play() {
  if (gm()->currentState != STATE_MAIN_MENU || isCoinPurchaseOn) return;
  gm()->playEffect("click.mp3", false);
  gm()->_FlurryWithEventParam("MAIN_MENU", "GAME_MODE", "TOURNAMENT");
  gm()->_flurryLogEvent("BTN_TOURNAMENT");
  gm()->playType = 1;
  gm()->SwitchState(STATE_GAME_SETTINGS);
}

void MainMenuLayer::cb_quick_play() {
  if (gm()->currentState != STATE_MAIN_MENU || isCoinPurchaseOn) return;
  gm()->_flurryLogEvent("BTN_QUICKPLAY");
  gm()->playEffect("click.mp3", false);
  gm()->playType = 0;
  gm()->SwitchState(STATE_GAME_SETTINGS);
}

void MainMenuLayer::cb_versus() {
  if (gm()->currentState != STATE_MAIN_MENU || isCoinPurchaseOn) return;
  gm()->playEffect("click.mp3", false);
  gm()->_flurryLogEvent("BTN_VERSUS");
  gm()->isVersusSelected = true;
  gm()->SwitchState(STATE_GAME_SETTINGS);
}

void MainMenuLayer::showTournamentResume() {
  if (gm()->currentState != STATE_MAIN_MENU || isCoinPurchaseOn) return;
  enableBubbleTouch(false);
  PopupLayer* popup = PopupLayer::create("bg_minipopup.png");
  if (!popup) return;
  popup->setTitle("Tournament", gm()->getScaledY(26));
  popup->setContentText("A tournament\nis already on", gm()->getScaledY(26), 50, 100);
  popup->addButton("n_btn_small.png", "n_btn_small.png", "Resume", 0);
  popup->addButton("n_btn_small.png", "n_btn_small.png", "Restart", 1);
  popup->setCallbackFunc(this, &MainMenuLayer::cb_tr_resume);
  addChild(popup, 400, kResumePopupTag);
  isCoinPurchaseOn = true;
}

void MainMenuLayer::cb_tr_resume(engine::Node* button) {
  const int tag = button ? button->getTag() : -1;
  engine::log("mytouch tag: %d", tag);
  isCoinPurchaseOn = false;
  if (tag == 0) {
    gm()->playEffect("click.mp3", false);
    gm()->setTournamentPreset();
    gm()->SwitchState(STATE_IN_GAME);
  } else if (tag == 1) {
    if (gm()->getIntegerForKey(keys::GDS_TR_LIVES2V19) < gm()->GET_ENERGY_PER_LIFE_TR()) {
      createOutOfEnergyLayer();
    } else {
      gm()->setTournamentFlagData(false);
      cb_tournament_play();
    }
  }
}

void MainMenuLayer::showExitConfMsg() {
  if (gm()->currentState != STATE_MAIN_MENU || isCoinPurchaseOn) return;
  enableBubbleTouch(false);
  PopupLayer* popup = PopupLayer::create("bg_minipopup.png");
  if (!popup) return;
  popup->setTitle("Information", gm()->getScaledY(26));
  popup->setContentText("Exit the game?", gm()->getScaledY(26), 50, 100);
  popup->addButton("n_btn_small.png", "n_btn_small.png", "EXIT", 0);
  popup->addButton("n_btn_small.png", "n_btn_small.png", "CANCEL", 1);
  popup->setCallbackFunc(this, &MainMenuLayer::popupSelector);
  addChild(popup, 400, kExitPopupTag);
  isCoinPurchaseOn = true;
}

void MainMenuLayer::popupSelector(engine::Node* button) {
  const int tag = button ? button->getTag() : -1;
  engine::log("mytouch tag: %d", tag);
  if (tag == 0) {
    cb_exit();
  } else if (tag == 1) {
    enableBubbleTouch(true);
    gm()->playEffect("click.mp3", false);
    isCoinPurchaseOn = false;
  }
}

void MainMenuLayer::cb_exit() {
  gm()->_flurryLogEvent("BTN_EXIT");
  gm()->playEffect("click.mp3", false);
  gm()->ExitGame();
}

void MainMenuLayer::onKeyReleased(engine::KeyCode code, engine::Event* event) {
  if (code != engine::KeyCode::Back || isBee7BubbleAnimationOn()) return;
  BaseLayer::onKeyReleased(code, event);
  if (isPopOn) return;
  if (gm()->currentState != STATE_MAIN_MENU) return;
  if (gm()->isBee7Enabled() && gm()->getBoolForKey(keys::isBee7WallVisible)) {
    gm()->_closeBee7OnBackButton();
  } else if (!isCoinPurchaseOn) {
    showExitConfMsg();
  } else {
    isCoinPurchaseOn = false;
    if (engine::Node* exitPopup = getChildByTag(kExitPopupTag)) {
      enableBubbleTouch(true);
      exitPopup->removeFromParent();
      gm()->playEffect("click.mp3", false);
    } else if (engine::Node* resume = getChildByTag(kResumePopupTag)) {
      resume->removeFromParent();
    }
  }
}

void MainMenuLayer::onOutOfEnergyRemoved(engine::Ref* object) {
  CustomCCLayer::onOutOfEnergyRemoved(object);
  if (gm()->isBee7Enabled() && bubble && !bubble->isVisible()) enableBubble(true);
  if (!(callBackObject && callBackObject->isCancelled)) showNextScreen();
}

void MainMenuLayer::onInterstitialDismiss(engine::Ref*) {
  runAction(engine::Sequence::create(engine::DelayTime::create(2),
                                     engine::CallFunc::create([this] { playBgMusic(); })));
}

void MainMenuLayer::playBgMusic() { gm()->playBackgroundMusic("theme_music_64.mp3", true); }
