/*
 * Builds the main menu and routes its buttons, the back key and outside notifications to the game
 * manager. A mode button stores its mode, showNextScreen compares the energy with that mode's
 * cost, and the result is a state switch, a resume question or the out-of-energy layer. Pop-ups
 * and the daily bonus share the flag isCoinPurchaseOn, which silences buttons while something lies
 * over the menu; whatever closes such a layer must clear it. Observers are added in the
 * constructor, before init creates the widgets, and coin changes are only flagged there and shown
 * by the next update.
 */
#include "game/menus/main_menu_layer.h"

#include <algorithm>
#include <string>

#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/text_object.h"
#include "game/assets/asset_names.h"
#include "game/manager/game_manager.h"
#include "game/menus/bubble_component.h"
#include "game/menus/popup_layer.h"
#include "game/menus/screen_parts.h"
#include "game/text_format.h"

namespace {

constexpr const char* kFont = "fonts/Modern Grotesk.ttf";
constexpr const char* kNoteCoinsUpdated = "onCoinsUpdatedByBranchOrBee7";
constexpr const char* kNoteLoginStatus = "isFBLoggedInStatus";
constexpr const char* kNoteRewardCampaign = "onRewardCampaignActive";
constexpr const char* kLoginPicture = "fb/fb_login_button.png";
constexpr const char* kLogoutPicture = "fb/fb_logout_button.png";
// Daily bonus: 25 coins a day of the run, up to the fifth day.
constexpr int kDailyBonusStep = 25;
constexpr int kDailyBonusDays = 5;

engine::NotificationCenter& notes() { return engine::NotificationCenter::shared(); }

// A toggle state of one picture (pressed shows the same picture).
engine::MenuItemImage* stateItem(const char* picture) { return engine::MenuItemImage::create(picture, picture); }

// Anything other than a text object holding exactly "false" counts as true, including null, an
// object of another type and "False".
bool textIsNotFalse(engine::Ref* object) {
  const auto* text = dynamic_cast<engine::TextObject*>(object);
  return !(text && text->getText() == "false");
}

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
  // Registered before init has built anything, which is why the handlers that change a button test
  // its pointer first.
  addObservers();
}

MainMenuLayer::~MainMenuLayer() {
  // The manager's pointer must not outlive the menu (the scene may go after a fade). Read
  // the singleton directly: a destructor must not build a manager that is gone.
  GameManager* g = GameManager::m_mySingleton;
  // The comparison leaves the manager's pointer alone when it already refers to another menu.
  if (g && g->mainMenuLayer == this) g->mainMenuLayer = nullptr;
}

bool MainMenuLayer::init() {
  if (!BaseLayer::init()) return false;
  // The application's first screen shows its first frame with what it builds, and loads the
  // pictures of what can open over it (shop, popups, out-of-energy screen) right after: at
  // start-up, the first frame waits for nothing else. Later entries load everything now.
  if (engine::Director::shared().getRunningScene())
    GameManager::loadScreenPictures(assets::Screen::MainMenu);
  else
    m_framesBeforeLoading = 1;
  isCoinPurchaseOn = false;
  setKeypadEnabled(true);
  setTouchEnabled(true);

  // The drop-down's state is stored as text, so an empty value can mean "nothing stored yet" and
  // is replaced by "false". It has to be read before createMenuLayout, which builds the toggle and
  // the column from isSettingsOpen.
  const std::string settings = gm()->getStringForKey(keys::Settings);
  if (!settings.empty()) {
    isSettingsOpen = settings == "true";
  } else {
    gm()->setStringForKey(keys::Settings.name, "false");
    isSettingsOpen = false;
  }
  gm()->checkMyDateTime();
  createMenuLayout();

  // At most one of three things opens on entry: the daily bonus, the reward screen or the bubble.
  // The bonus flag is set before the panel is built, so later entries skip this branch while the
  // flag stays set. When the bonus wins, the bubble is not lost: hideDailyBonus creates it.
  if (!gm()->getBoolForKey(keys::GDS_IS_DAILY_BONUS_SHOWN)) {
    gm()->_FlurryWithEventParam("MAIN_MENU", "ITEM_SELECTED", "DAILY_BONUS");
    gm()->playEffect("click.mp3", false);
    gm()->setBoolForKey(keys::GDS_IS_DAILY_BONUS_SHOWN.name, true);
    showDailyBonus();
    gm()->_openReward();
    // The reward screen has just been opened, so a pending push request for it is used up here and
    // does not open it again on the next entry.
    if (gm()->getBoolForKey(keys::rewardPushNotification))
      gm()->setBoolForKey(keys::rewardPushNotification.name, false);
  } else if ((gm()->getBoolForKey(keys::rewardPushNotification) || gm()->getBoolForKey(keys::UserIsWinner)) &&
             gm()->getBoolForKey(keys::isRewardOn)) {
    gm()->_openReward();
    gm()->setBoolForKey(keys::rewardPushNotification.name, false);
  } else if (gm()->isBee7Enabled()) {
    createBubble(true);
  }
  scheduleUpdate();
  return true;
}

void MainMenuLayer::onExit() {
  if (menu) menu->setEnabled(false);
  BaseLayer::onExit();
}

// Shared by addObservers, createMenuLayout and showDropDown, so the button and its login
// notification depend on the same two settings.
bool MainMenuLayer::fbButtonShown() {
  return gm()->isFBEnabled() && gm()->getBoolForKey(keys::FB_SHOW_BUTTON_IN_SETTINGS);
}

void MainMenuLayer::createMenuLayout() {
  const float W = gm()->frameSize.width;
  const float H = gm()->frameSize.height;

  engine::FileUtils::shared().addSearchPath("greedygame");
  screenparts::addBackdrop(this);

  engine::Sprite* logo = engine::Sprite::create("n_tavrin_logo.png");
  const float logoHeight = logo->getContentSize().height;
  // Leaves a quarter of the logo's height free above it: a logo 200 high is centred 150 below the
  // top edge.
  logo->setPosition(W / 2, H - 0.75f * logoHeight);
  addChild(logo);
  if (gm()->getBoolForKey(keys::isHonorOn)) {
    engine::Sprite* honor = engine::Sprite::create("start_main_honor.png");
    honor->setPosition(W / 3, H - 0.55f * logoHeight);
    addChild(honor);
  }

  // Coins button with the balance.
  engine::MenuItemImage* coins = engine::MenuItemImage::create(
      "n_bg_coins.png", "n_bg_coins_2.png", [this](engine::Ref* s) { showInApp(s); });
  const engine::Size cs = coins->getContentSize();
  coins->setPosition(W - 0.7f * cs.width, H - cs.height);
  coinLabel = engine::Label::create(formatText("%d", gm()->getMyVuduDarav()), kFont, gm()->getScaledY(14),
                                    engine::Size(0.8f * cs.width, 0.43f * cs.height),
                                    engine::TextHAlignment::Left, engine::TextVAlignment::Center);
  coinLabel->setColor(engine::Color3B::BLACK);
  // The label is a child of the coins button, so this position is in the button's own space and
  // moves with it.
  coinLabel->setPosition(0.95f * coinLabel->getContentSize().width, 0.214f * cs.height);
  coins->addChild(coinLabel);

  engine::MenuItemImage* board = engine::MenuItemImage::create(
      "btn_newsboard.png", "btn_newsboard2.png", [this](engine::Ref* s) { cb_msg_board(s); });
  const engine::Size bs = board->getContentSize();
  // Aligns the upper edges of the two buttons. With the coins button at y = 900 and 100 high, the
  // shared edge is 950, and a board 160 high is centred at 870.
  board->setPosition(0.58f * bs.width, coins->getPositionY() + cs.height / 2 - 0.5f * bs.height);

  // The toggle's first state is the one shown: closed shows "btn_settings.png".
  engine::MenuItemImage* closedLook = stateItem("btn_settings.png");
  engine::MenuItemImage* openLook = stateItem("btn_settings_2.png");
  // dropDownSettings flips isSettingsOpen and does not touch the toggle's picture, so the order of
  // the two states has to agree with the flag at the moment of building.
  settingsToggle = isSettingsOpen
                       ? engine::MenuItemToggle::createWithCallback(
                             [this](engine::Ref* s) { dropDownSettings(s); }, openLook, closedLook)
                       : engine::MenuItemToggle::createWithCallback(
                             [this](engine::Ref* s) { dropDownSettings(s); }, closedLook, openLook);
  settingsToggle->setPosition(W - 0.59f * settingsToggle->getContentSize().width, H - 2.2f * cs.height);

  // The drop-down column under the toggle, each member 0.75 of its upper neighbour's
  // height below it.
  soundToggle = engine::MenuItemToggle::createWithCallback([this](engine::Ref* s) { cb_soundToggle(s); },
                                                           stateItem("bn_sound_off.png"),
                                                           stateItem("bn_sound_on.png"));
  soundToggle->setColor(engine::Color3B(255, 0, 0));
  // Index 0 is the "off" picture and 1 the "on" picture; cb_soundToggle relies on the same order.
  soundToggle->setSelectedIndex(gm()->isSoundOn ? 1 : 0);
  const float columnX = W - 0.65f * soundToggle->getContentSize().width;
  auto below = [columnX](engine::Node* member, const engine::Node* upper) {
    member->setPosition(columnX, upper->getPositionY() - 0.75f * upper->getContentSize().height);
  };
  // The calls run from top to bottom because each position is taken from the member above, which
  // must already be placed. A toggle at y = 500 and 80 high puts the sound button at 500 - 60 =
  // 440.
  below(soundToggle, settingsToggle);
  helpButton = engine::MenuItemImage::create("btn_help.png", "btn_help_2.png",
                                             [this](engine::Ref* s) { cb_help(s); });
  below(helpButton, soundToggle);
  editProfileButton = engine::MenuItemImage::create("btn_edit_profile.png", "btn_edit_profile_2.png",
                                                    [this](engine::Ref* s) { cb_edit_profile(s); });
  below(editProfileButton, helpButton);
  if (fbButtonShown()) {
    isFBLoggedIn = gm()->getBoolForKey(keys::isFBLoggedIn);
    // The picture shows what a press will do, not the present state: log out when logged in, log
    // in otherwise.
    const char* picture = isFBLoggedIn ? kLogoutPicture : kLoginPicture;
    fbButton = engine::MenuItemImage::create(picture, picture, [this](engine::Ref* s) { cb_facebook(s); });
    below(fbButton, editProfileButton);
  }
  // Called once the column's members exist, to give them the visibility that matches the stored
  // setting.
  showDropDown();

  // Mode buttons, from the bottom up.
  auto modeButton = [this](const char* normal, const char* selected, int tag) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(
        normal, selected, [this](engine::Ref* s) { cb_play_modes(s); });
    // The tag is how the three buttons share one callback: cb_play_modes reads it back as the
    // selected mode.
    item->setTag(tag);
    return item;
  };
  engine::MenuItemImage* versus = modeButton("btn_main_menu.png", "btn_main_menu_2.png", kVersus);
  const float vh = versus->getContentSize().height;
  // The stack grows upwards from here. With buttons 100 high, versus is centred at 75 and quick
  // play at 75 + 95 = 170, so neighbours overlap by 5; tournament follows at 170 + 95 = 265.
  versus->setPosition(W / 2, 0.75f * vh);
  engine::MenuItemImage* quick = modeButton("btn_main_menu.png", "btn_main_menu_2.png", kQuickPlay);
  quick->setPosition(W / 2, versus->getPositionY() + 0.95f * vh);
  engine::MenuItemImage* tournament = modeButton("btn_tournament_1.png", "btn_tournament_2.png", kTournament);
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
    // The title is drawn twice, first in black one point to the right and down, then in white over
    // it, which gives it a shadow.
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

  engine::MenuItemImage* leaderboard = engine::MenuItemImage::create(
      "btn_mm_leaderboard_1.png", "btn_mm_leaderboard_2.png", [this](engine::Ref* s) { cb_leaderboard(s); });
  leaderboard->setPosition(0.82f * W, 0.99f * tournament->getPositionY());
  // Has to be set before showWinBanner, which hangs the banner on this button and returns without
  // doing anything when the pointer is null.
  leaderboardButton = leaderboard;
  if (gm()->_isRewardCampaignActive()) showWinBanner();

  // One menu holds the screen's buttons, so onExit can switch them off with a single call. With
  // the menu at the origin, the positions given above are screen positions.
  menu = engine::Menu::createWithArray({coins, board, settingsToggle, soundToggle, helpButton,
                                        editProfileButton, tournament, quick, versus, leaderboard,
                                        fbButton});
  menu->setPosition(0, 0);
  addChild(menu, 1);
}

void MainMenuLayer::showDropDown() {
  for (engine::Node* member : {static_cast<engine::Node*>(soundToggle), static_cast<engine::Node*>(helpButton),
                               static_cast<engine::Node*>(editProfileButton)})
    if (member) member->setVisible(isSettingsOpen);
  if (fbButton && fbButtonShown()) fbButton->setVisible(isSettingsOpen);
}

// True when a press should be ignored: another state is current, something lies over the menu, or
// the bubble is animating. Despite its name, isCoinPurchaseOn is also set by openPopup and
// showDailyBonus, so it stands for more than a purchase.
bool MainMenuLayer::buttonsQuiet() {
  return gm()->currentState != STATE_MAIN_MENU || isCoinPurchaseOn || isBee7BubbleAnimationOn();
}

// cb_soundToggle checks the state but not isCoinPurchaseOn, so code that opens a layer over the
// menu disables the toggle itself and enables it again on closing.
void MainMenuLayer::enableSoundToggle(bool on) {
  if (soundToggle) soundToggle->setEnabled(on);
}

void MainMenuLayer::update(float) {
  // Counts down once and then stays idle. Starting from 1, the first update lowers it to 0, the
  // second finds 0, loads the pictures and leaves -1, and from then on the first test fails. That
  // lets a frame be shown before the loading begins.
  if (m_framesBeforeLoading >= 0 && m_framesBeforeLoading-- == 0)
    GameManager::loadScreenPictures(assets::Screen::MainMenu);
  // onCoinsUpdatedByBranchOrBee7 merely raises this flag, so several notifications within one
  // frame lead to a single label update. It is cleared before the call, so a request raised during
  // the update is kept for the next frame.
  if (gm()->isCoinsUpdated) {
    gm()->isCoinsUpdated = false;
    callUpdateCoinsLabel(2);
  }
}

// The settings are read once, at construction: a feature switched on later gets no observer until
// a new menu is made.
void MainMenuLayer::addObservers() {
  if (fbButtonShown())
    notes().addObserver(this, [this](engine::Ref* o) { onIsFBLoggedInStatusChange(o); }, kNoteLoginStatus);
  if (gm()->isBee7Enabled()) {
    // Drops a request left over from earlier; the label is built with the current balance anyway.
    gm()->isCoinsUpdated = false;
    notes().addObserver(this, [this](engine::Ref* o) { onCoinsUpdatedByBranchOrBee7(o); }, kNoteCoinsUpdated);
  }
  if (gm()->getBoolForKey(keys::isRewardOn))
    notes().addObserver(this, [this](engine::Ref* o) { onRewardCampaignActive(o); }, kNoteRewardCampaign);
}

void MainMenuLayer::removeObservers() {
  if (gm()->isBee7Enabled()) notes().removeObserver(this, kNoteOffersAvailable);
}

void MainMenuLayer::onCoinsUpdatedByBranchOrBee7(engine::Ref*) { gm()->isCoinsUpdated = true; }

void MainMenuLayer::onRewardCampaignActive(engine::Ref*) {
  runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                     engine::CallFunc::create([this] { showWinBanner(); })));
}

void MainMenuLayer::showWinBanner() {
  // Both createMenuLayout and a campaign notification can ask for the banner, and the tag lookup
  // keeps a second one from being stacked on the first.
  if (!leaderboardButton || leaderboardButton->getChildByTag(kWinBannerTag)) return;
  engine::Sprite* banner = engine::Sprite::create("btn_mm_leaderboard_win.png");
  const engine::Size ls = leaderboardButton->getContentSize();
  banner->setPosition(ls.width / 2, ls.height / 2);
  leaderboardButton->addChild(banner, 1, kWinBannerTag);
}

// ---- Buttons ---------------------------------------------------------------------------

void MainMenuLayer::cb_play_modes(engine::Ref* sender) {
  if (buttonsQuiet()) return;
  auto* node = dynamic_cast<engine::Node*>(sender);
  if (!node) return;
  // The choice is kept in a member because showNextScreen may run again later, after the
  // out-of-energy layer has closed.
  selectedMode = node->getTag();
  showNextScreen();
}

void MainMenuLayer::showInApp(engine::Ref*) {
  if (gm()->currentState != STATE_MAIN_MENU || isCoinPurchaseOn) return;
  gm()->_FlurryWithEventParam("MAIN_MENU", "ITEM_SELECTED", "INAPP");
  enableSoundToggle(false);
  createCoinInAppLayer();
}

void MainMenuLayer::onCoinsInAppLayerRemoved(engine::Ref* object) {
  BaseLayer::onCoinsInAppLayerRemoved(object);
  // Undoes the disabling done in showInApp, after the base class has dealt with the removed layer.
  enableSoundToggle(true);
}

void MainMenuLayer::cb_msg_board(engine::Ref*) {
  if (buttonsQuiet()) return;
  gm()->playEffect("click.mp3", false);
  gm()->_flurryLogEvent("BTN_MSG_BOARD");
  gm()->_FlurryWithEventParam("MAIN_MENU", "ITEM_SELECTED", "MSG_BOARD");
  gm()->_showMessages();
}

void MainMenuLayer::dropDownSettings(engine::Ref*) {
  if (gm()->currentState != STATE_MAIN_MENU) return;
  isSettingsOpen = !isSettingsOpen;
  // Saved as the same "true" or "false" text that init reads, so the column is open or closed as
  // before on the next visit.
  gm()->setStringForKey(keys::Settings.name, isSettingsOpen ? "true" : "false");
  showDropDown();
}

void MainMenuLayer::cb_soundToggle(engine::Ref*) {
  if (gm()->currentState != STATE_MAIN_MENU) return;
  GameManager* g = gm();
  g->isSoundOn = !g->isSoundOn;
  if (g->isSoundOn) {
    // The index is set from isSoundOn rather than left to the toggle, so picture and flag agree
    // whatever the press did to the toggle itself.
    soundToggle->setSelectedIndex(1);
    g->playBackgroundMusic("theme_music_64.mp3", true);
  } else {
    soundToggle->setSelectedIndex(0);
    g->stopBackgroundMusic();
  }
  g->saveGameData();
}

void MainMenuLayer::cb_help(engine::Ref*) {
  if (buttonsQuiet()) return;
  gm()->playEffect("click.mp3", false);
  gm()->_flurryLogEvent("BTN_HELP");
  gm()->_FlurryWithEventParam("MAIN_MENU", "ITEM_SELECTED", "HELP");
  gm()->SwitchState(STATE_HELP);
}

void MainMenuLayer::cb_edit_profile(engine::Ref*) {
  if (buttonsQuiet()) return;
  gm()->playEffect("click.mp3", false);
  gm()->_flurryLogEvent("BTN_EDIT_PROFILE");
  gm()->_FlurryWithEventParam("MAIN_MENU", "ITEM_SELECTED", "EDIT_PROFILE");
  gm()->_editProfile();
}

void MainMenuLayer::cb_facebook(engine::Ref*) {
  if (buttonsQuiet() || !gm()->isFBEnabled()) return;
  gm()->playEffect("click.mp3", false);
  gm()->_FlurryWithEventParam("FB_MAINMENU", "EVENT", isFBLoggedIn ? "LOGOUT_BTN_PRESSED" : "LOGIN_BTN_PRESSED");
  // Logging out asks for confirmation first, while logging in starts at once. The new status comes
  // back through onIsFBLoggedInStatusChange.
  if (isFBLoggedIn)
    showFBLogOutMsg();
  else
    gm()->_fbLoginButtonPressed();
}

void MainMenuLayer::cb_leaderboard(engine::Ref*) {
  if (gm()->currentState != STATE_MAIN_MENU || isBee7BubbleAnimationOn()) return;
  gm()->playEffect("click.mp3", false);
  gm()->_flurryLogEvent("BTN_MM_LEADERBOARD");
  gm()->showLeaderBoard(-1);
}

// ---- Choosing a mode -------------------------------------------------------------------

void MainMenuLayer::showNextScreen() {
  const int energy = gm()->getIntegerForKey(keys::GDS_TR_LIVES2V19);
  // The tournament's cost is the starting value; the two tests below replace it for the other
  // modes.
  int cost = gm()->GET_ENERGY_PER_LIFE_TR();
  if (selectedMode == kQuickPlay) cost = gm()->GET_ENERGY_PER_LIFE_QP();
  if (selectedMode == kVersus) cost = gm()->GET_ENERGY_PER_LIFE_CH();
  // Energy equal to the cost is enough. With 3 energy and a cost of 3 the mode starts; with 2 a
  // saved tournament offers its resume question, and otherwise the out-of-energy layer opens.
  if (energy >= cost) {
    showEnergyConsumptionScreen();
  } else if (selectedMode == kTournament && GameManager::IsTournamentSaved()) {
    showTournamentResume();
  } else {
    createOutOfEnergyLayer();
  }
}

void MainMenuLayer::showEnergyConsumptionScreen() {
  // Reset first so that an earlier versus choice does not carry over into another mode; cb_versus
  // sets it again.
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
  // Tournament is 1 and quick play 0, set before the switch so that the value is in place when the
  // settings state is entered.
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
  // Versus is marked by this flag and leaves playType as it was.
  gm()->isVersusSelected = true;
  gm()->SwitchState(STATE_GAME_SETTINGS);
}

// ---- Pop-ups ---------------------------------------------------------------------------

void MainMenuLayer::openPopup(int tag, const char* title, const char* text, const char* first,
                              const char* second, void (MainMenuLayer::*answer)(engine::Node*)) {
  enableBubbleTouch(false);
  PopupLayer* popup = PopupLayer::create("bg_minipopup.png");
  if (!popup) return;
  popup->setTitle(title, gm()->getScaledY(26));
  popup->setContentText(text, gm()->getScaledY(26), 50, 100);
  // The last argument becomes the button's tag: 0 for the first button and 1 for the second. The
  // answer methods tell the choice apart by these values.
  popup->addButton("n_btn_small.png", "n_btn_small_2.png", first, 0);
  popup->addButton("n_btn_small.png", "n_btn_small_2.png", second, 1);
  popup->setCallbackFunc(this, answer);
  // Order 400 puts the pop-up above the daily bonus panel at 350. The tag is how onKeyReleased
  // finds out which pop-up is open.
  addChild(popup, 400, tag);
  // Set once the pop-up really exists; if creation fails, the early return above leaves the menu's
  // buttons working.
  isCoinPurchaseOn = true;
  enableSoundToggle(false);
}

void MainMenuLayer::showTournamentResume() {
  if (gm()->currentState != STATE_MAIN_MENU || isCoinPurchaseOn) return;
  openPopup(kResumePopupTag, "Tournament", "A tournament\nis already on", "Resume", "Restart",
            &MainMenuLayer::cb_tr_resume);
}

void MainMenuLayer::cb_tr_resume(engine::Node* button) {
  const int tag = button ? button->getTag() : -1;
  engine::log("mytouch tag: %d", tag);
  // Must be cleared before the answer is handled, because cb_tournament_play returns at once while
  // the flag is set.
  isCoinPurchaseOn = false;
  enableSoundToggle(true);
  if (tag == 0) {
    gm()->playEffect("click.mp3", false);
    // Resuming goes straight into the match with the saved tournament, without an energy check and
    // without passing the settings state.
    gm()->setTournamentPreset();
    gm()->SwitchState(STATE_IN_GAME);
  } else if (tag == 1) {
    // This question appears when the energy was too low, so it is compared again before a restart:
    // unless it has risen meanwhile, the saved tournament stays untouched and the out-of-energy
    // layer opens. The saved flag is cleared only when a new tournament can be paid for.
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
  openPopup(kExitPopupTag, "Information", "Exit the game?", "EXIT", "CANCEL", &MainMenuLayer::popupSelector);
}

void MainMenuLayer::popupSelector(engine::Node* button) {
  const int tag = button ? button->getTag() : -1;
  engine::log("mytouch tag: %d", tag);
  // EXIT leaves the menu blocked, since the game is closing. CANCEL undoes what openPopup did:
  // bubble touch, the blocking flag and the sound toggle.
  if (tag == 0) {
    cb_exit();
  } else if (tag == 1) {
    enableBubbleTouch(true);
    gm()->playEffect("click.mp3", false);
    isCoinPurchaseOn = false;
    enableSoundToggle(true);
  }
}

void MainMenuLayer::cb_exit() {
  gm()->_flurryLogEvent("BTN_EXIT");
  gm()->playEffect("click.mp3", false);
  gm()->ExitGame();
}

void MainMenuLayer::showFBLogOutMsg() {
  if (gm()->currentState != STATE_MAIN_MENU || isCoinPurchaseOn) return;
  openPopup(kLogoutPopupTag, "Information", "Log out from Facebook?", "YES", "NO",
            &MainMenuLayer::fbLogOutMsgButtonClick);
  gm()->_FlurryWithEventParam("FB_MAINMENU", "EVENT", "LOGOUT_POPUP_SHOW");
}

void MainMenuLayer::fbLogOutMsgButtonClick(engine::Node* button) {
  const int tag = button ? button->getTag() : -1;
  // The pop-up removes itself after this answer; the menu's buttons act again.
  enableBubbleTouch(true);
  gm()->playEffect("click.mp3", false);
  isCoinPurchaseOn = false;
  enableSoundToggle(true);
  if (tag == 0) {
    gm()->_FlurryWithEventParam("FB_MAINMENU", "EVENT", "LOGOUT_YES_BTN_PRESSED");
    gm()->_fbLogOutButtonPressed();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                       engine::CallFunc::create([this] { changeFBButtonImage(); })));
  } else if (tag == 1) {
    gm()->_FlurryWithEventParam("FB_MAINMENU", "EVENT", "LOGOUT_CANCEL_BTN_PRESSED");
  }
}

// The back key's way of declining. No pop-up button was pressed, so the pop-up is removed by hand
// here and the menu is released with the same steps as in fbLogOutMsgButtonClick.
void MainMenuLayer::removeFBLogOutPopup() {
  engine::Node* popup = getChildByTag(kLogoutPopupTag);
  if (!popup) return;
  enableBubbleTouch(true);
  popup->removeFromParent();
  gm()->playEffect("click.mp3", false);
  isCoinPurchaseOn = false;
  enableSoundToggle(true);
}

void MainMenuLayer::onIsFBLoggedInStatusChange(engine::Ref* text) {
  // A notification without a text object counts as a login, by the rule of textIsNotFalse. The
  // status is saved before the button changes, so a menu built later starts with the right
  // picture.
  isFBLoggedIn = textIsNotFalse(text);
  gm()->setBoolForKey(keys::isFBLoggedIn.name, isFBLoggedIn);
  gm()->_FlurryWithEventParam("FB_MAINMENU", "EVENT", isFBLoggedIn ? "LOGIN_SUCCESS" : "LOGOUT_SUCCESS");
  runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                     engine::CallFunc::create([this] { changeFBButtonImage(); })));
}

void MainMenuLayer::changeFBButtonImage() {
  // There is no button when fbButtonShown was false while the layout was built.
  if (!fbButton) return;
  if (isFBLoggedIn) {
    gm()->showAlert(this, "LOG IN SUCCESS", true);
    fbButton->setNormalImage(std::string(kLogoutPicture));
    fbButton->setSelectedImage(std::string(kLogoutPicture));
  } else {
    gm()->showAlert(this, "LOG OUT SUCCESS", true);
    fbButton->setNormalImage(std::string(kLoginPicture));
    fbButton->setSelectedImage(std::string(kLoginPicture));
  }
}

// ---- Daily bonus -----------------------------------------------------------------------

void MainMenuLayer::showDailyBonus() {
  if (gm()->currentState != STATE_MAIN_MENU || isCoinPurchaseOn) return;
  GameManager* g = gm();
  const float W = g->frameSize.width;
  const float H = g->frameSize.height;
  // Blocks the mode buttons and the other guarded ones until hideDailyBonus or the back key clears
  // it.
  isCoinPurchaseOn = true;
  enableSoundToggle(false);

  engine::Layer* panel = engine::Layer::create();
  if (!panel) return;
  for (const char* picture : {"bg_alpha.png", "bg_celeb.png"}) {
    engine::Sprite* s = engine::Sprite::create(picture);
    const engine::Size ss = s->getContentSize();
    s->setPosition(ss.width / 2, ss.height / 2);
    s->setScaleY(g->getScaleYFactorFromScaleX(ss));
    panel->addChild(s);
  }
  engine::Sprite* plate = engine::Sprite::create("n_bg_runs_combined.png");
  plate->setPosition(W / 2, H / 2);
  plate->setScale(1.5f);
  panel->addChild(plate);
  engine::Sprite* heading = engine::Sprite::create("n_text_daily_bonus.png");
  heading->setPosition(W / 2, H / 2);
  panel->addChild(heading);
  const engine::Rect hb = heading->getBoundingBox();

  const int index = g->getIntegerForKey(keys::GDS_DAILY_BONUS_INDEX);
  engine::Sprite* calendar = engine::Sprite::create("icon_cal.png");
  const float calHeight = calendar->getContentSize().height;
  // Placed from the heading's box: with its upper edge at 330 and a calendar 100 high, the centre
  // is at 400 and a gap of 20 remains between them. The coins below are placed from the lower edge
  // in the same way.
  calendar->setPosition(W / 2, hb.getMaxY() + 0.7f * calHeight);
  g->addTitleToNodeYS(calendar, formatText("DAY\n%d", index), engine::Color3B::BLACK, 0.24f * calHeight,
                      0.5f * calHeight);
  panel->addChild(calendar);

  // Day 3 gives 3 * 25 = 75; day 5 gives 125, and so does day 9, because the day is capped at
  // five. The calendar above still shows the uncapped day.
  const int amount = std::min(index, kDailyBonusDays) * kDailyBonusStep;
  engine::Sprite* coinPicture = engine::Sprite::create("img_cric_coins.png");
  const engine::Size cps = coinPicture->getContentSize();
  coinPicture->setPosition(W / 2 - 0.7f * cps.width, hb.getMinY() - 0.6f * cps.height);
  panel->addChild(coinPicture);
  engine::Label* amountLabel = engine::Label::create(formatText(" %d", amount), kFont, g->getScaledY(50));
  amountLabel->setColor(engine::Color3B::YELLOW);
  amountLabel->setPosition(W / 2 + 0.7f * cps.width, coinPicture->getPositionY());
  panel->addChild(amountLabel);

  engine::MenuItemImage* proceed = engine::MenuItemImage::create(
      "n_btn_small.png", "n_btn_small_2.png", [this](engine::Ref* s) { hideDailyBonus(s); });
  // The bounding box includes the plate's 1.5 scale, so the button is centred on the lower edge as
  // it appears on screen.
  proceed->setPosition(W / 2, plate->getBoundingBox().getMinY());
  g->addTitleToNode(proceed, "CONTINUE", engine::Color3B::WHITE);
  engine::Menu* panelMenu = engine::Menu::create(proceed);
  panelMenu->setPosition(0, 0);
  panel->addChild(panelMenu, 1, kDailyBonusMenuTag);

  // The coins are credited when the panel opens, not on CONTINUE, so closing it with the back key
  // does not lose them.
  g->updateMyVuduDaravBy(this, amount);
  g->_FlurryWithEventParam("CC_ECONOMY", "CC_EARN", formatText("DAILY_BONUS_%d", amount));
  updateCoinLabel();
  g->setIntegerForKey(keys::GDS_DAILY_BONUS.name, amount);
  // Kept so that hideDailyBonus and the back key can remove the panel; both set it to null
  // afterwards, as the parent may have held the last reference.
  overlayLayer = panel;
  addChild(panel, 350);
}

void MainMenuLayer::hideDailyBonus(engine::Ref*) {
  if (gm()->currentState != STATE_MAIN_MENU) return;
  gm()->playEffect("click.mp3", false);
  isCoinPurchaseOn = false;
  if (overlayLayer) {
    overlayLayer->removeFromParent();
    overlayLayer = nullptr;
  }
  enableSoundToggle(true);
  // Creates the bubble that init left out because the daily bonus was shown first.
  if (gm()->isBee7Enabled()) createBubble(true);
}

// ---- Back key and child layers ---------------------------------------------------------

void MainMenuLayer::onKeyReleased(engine::KeyCode code, engine::Event* event) {
  // While the bubble animates, the back key is dropped before even the base class sees it.
  if (code != engine::KeyCode::Back || isBee7BubbleAnimationOn()) return;
  BaseLayer::onKeyReleased(code, event);
  if (isPopOn) return;
  if (gm()->currentState != STATE_MAIN_MENU) return;
  // The logout pop-up is tested first because it also sets isCoinPurchaseOn. Left to the last
  // branch, the flag would be cleared while the pop-up stayed on screen.
  if (gm()->isFBEnabled() && getChildByTag(kLogoutPopupTag)) {
    removeFBLogOutPopup();
  } else if (gm()->isBee7Enabled() && gm()->getBoolForKey(keys::isBee7WallVisible)) {
    gm()->_closeBee7OnBackButton();
  } else if (!isCoinPurchaseOn) {
    // With nothing open over the menu, the back key asks whether to leave the game; a second press
    // then finds the exit pop-up below and closes it.
    showExitConfMsg();
  } else {
    isCoinPurchaseOn = false;
    if (engine::Node* exitPopup = getChildByTag(kExitPopupTag)) {
      enableBubbleTouch(true);
      exitPopup->removeFromParent();
      gm()->playEffect("click.mp3", false);
      enableSoundToggle(true);
    } else {
      if (overlayLayer) {
        overlayLayer->removeFromParent();
        overlayLayer = nullptr;
        enableSoundToggle(true);
      }
      if (engine::Node* resume = getChildByTag(kResumePopupTag)) resume->removeFromParent();
    }
  }
}

void MainMenuLayer::onOutOfEnergyRemoved(engine::Ref* object) {
  CustomCCLayer::onOutOfEnergyRemoved(object);
  if (gm()->isBee7Enabled() && bubble && !bubble->isVisible()) enableBubble(true);
  // Tries the remembered mode again unless the player cancelled; a missing callBackObject counts
  // as not cancelled. The energy is compared afresh, so if it is still too low the same layer can
  // open once more.
  if (!(callBackObject && callBackObject->isCancelled)) showNextScreen();
}

void MainMenuLayer::onInterstitialDismiss(engine::Ref*) {
  // The theme comes back two seconds after the interstitial closes. The wait is an action of this
  // layer, so it ends with the layer.
  runAction(engine::Sequence::create(engine::DelayTime::create(2),
                                     engine::CallFunc::create([this] { playBgMusic(); })));
}

void MainMenuLayer::playBgMusic() { gm()->playBackgroundMusic("theme_music_64.mp3", true); }
