/*
 * Builds the mode screen once from the mode held in GameManager, then reacts to button taps, host
 * notifications and a per-frame countdown. init brings the energy up to date before buildScreen
 * lays out the panel, labels and one menu; refreshLifeTimer then derives the energy text, the
 * countdown's visibility and START from the stored energy. The timer repeats that refresh after
 * each refill and stops itself once the energy is full. Buttons and host answers check that this
 * screen's state is current, write a preset where a match follows, and leave through
 * SwitchToOther.
 */
#include "game/menus/game_settings_layer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/bounded.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "game/assets/asset_names.h"
#include "game/manager/game_manager.h"
#include "game/match/match_codes.h"
#include "game/menus/screen_parts.h"
#include "game/text_format.h"

namespace {

constexpr const char* kFont = "fonts/Modern Grotesk.ttf";
constexpr const char* kNoteFriendList = "cppAfterFrndList";
constexpr const char* kNoteFriendList2 = "cppAfterFrndList2";
constexpr const char* kNoteCoinsUpdated = "onCoinsUpdatedByBranchOrBee7";
constexpr const char* kTimerKey = "timer";

engine::NotificationCenter& notes() { return engine::NotificationCenter::shared(); }

}  // namespace

engine::Scene* GameSettingsLayer::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (!scene) return nullptr;
  if (GameSettingsLayer* layer = create()) scene->addChild(layer);
  return scene;
}

GameSettingsLayer* GameSettingsLayer::create() { return engine::createAutoreleased<GameSettingsLayer>(); }

// Registration happens before init, so a host answer can arrive as soon as the object exists. The
// virtual addObservers called from a constructor resolves to this class's version, even if a
// subclass overrides it.
GameSettingsLayer::GameSettingsLayer() {
  notes().addObserver(this, [this](engine::Ref* o) { cppAfterFrndList(o); }, kNoteFriendList);
  notes().addObserver(this, [this](engine::Ref* o) { cppAfterFrndList2(o); }, kNoteFriendList2);
  addObservers();
}

// SwitchToOther has already removed these two observers on a normal exit. Repeating it here covers
// a layer destroyed in another way, whose lambdas would otherwise keep a dangling this.
GameSettingsLayer::~GameSettingsLayer() {
  notes().removeObserver(this, kNoteFriendList);
  notes().removeObserver(this, kNoteFriendList2);
}

bool GameSettingsLayer::init() {
  if (!BaseLayer::init()) return false;
  GameManager::loadScreenPictures(assets::Screen::ModeSelection);
  // Must come before buildScreen, which reads the stored energy for the label, for START and for
  // the decision to run the countdown.
  gm()->checkMyDateTime();
  isCoinPurchaseOn = false;
  buildScreen();
  return true;
}

void GameSettingsLayer::onExit() {
  // menu is still null if the layer was never fully built, hence the test.
  if (menu) menu->setEnabled(false);
  BaseLayer::onExit();
}

void GameSettingsLayer::buildScreen() {
  GameManager* g = gm();
  const float W = g->frameSize.width;
  const bool versus = g->isVersusSelected;
  const float labelSize = g->getScaledY(25);

  screenparts::addBackdrop(this);
  engine::Sprite* topBar = screenparts::addTopBar(this);
  const float barHeight = topBar->getContentSize().height;
  engine::Sprite* panel = screenparts::addInfoPanel(this);
  const engine::Size ps = panel->getContentSize();
  // The panel's edges in the layer's coordinates. The buttons belong to the menu, not to the
  // panel, and the menu sits at 0,0, so these values can be used for them directly.
  const float panelLeft = panel->getPositionX() - ps.width / 2;
  const float panelRight = panel->getPositionX() + ps.width / 2;
  const float panelBottom = panel->getPositionY() - ps.height / 2;
  const float panelTop = panel->getPositionY() + ps.height / 2;

  // The energy: an icon on the panel with the value under its middle.
  engine::Sprite* icon = engine::Sprite::create("energy_icon.png");
  const float iconHeight = icon->getContentSize().height;
  icon->setPosition(ps.width / 2, ps.height / 2 + iconHeight);
  icon->setScale(1.25f);
  panel->addChild(icon);
  // The icon is a child of the panel but the energy label is a child of the layer, so the icon's
  // height has to be converted before the label can be placed against it.
  const float iconWorldY = panel->convertToWorldSpace(icon->getPosition()).y;
  engine::Label* energy = engine::Label::create("Total Entrgy:", kFont, labelSize,
                                                engine::Size(0.95f * ps.width, 0.95f * ps.height),
                                                engine::TextHAlignment::Center, engine::TextVAlignment::Center);
  energy->setPosition(0.51f * W, iconWorldY - 0.25f * iconHeight);
  addChild(energy, 1, kEnergyLabelTag);

  // The countdown to the next refill, shown below the maximum.
  engine::Sprite* plate = engine::Sprite::create("energy_timer.png");
  const engine::Size plateSize = plate->getContentSize();
  plate->setPosition(ps.width / 2, icon->getPositionY() - plateSize.height);
  plate->setVisible(false);
  addChild(plate, 1, kTimerPlateTag);
  engine::Label* nextRefill = engine::Label::create(
      formatText("Next %d%s energy", g->GET_ENERGY_PER_REFILL(), "%"), kFont, g->getScaledY(22),
      engine::Size(0.95f * ps.width, 0.95f * ps.height), engine::TextHAlignment::Center,
      engine::TextVAlignment::Center);
  nextRefill->setPosition(W / 2, plate->getPositionY() + plateSize.height / 2 + g->getScaledY(14));
  // The countdown nodes start hidden; refreshLifeTimer, called once the screen is complete,
  // decides whether they show.
  nextRefill->setVisible(false);
  addChild(nextRefill, 1, kNextRefillLabelTag);
  engine::Label* countdown = engine::Label::create("88:88", kFont, g->getScaledY(24));
  countdown->setColor(engine::Color3B::WHITE);
  countdown->setPosition(plate->getPositionX() + 0.25f * plateSize.width,
                         plate->getPositionY() - 0.05f * plateSize.height);
  countdown->setVisible(false);
  addChild(countdown, 2, kCountdownLabelTag);

  const char* title;
  int cost;
  const char* description;
  // Versus is tested first because playType does not matter there. Outside versus, 0 is quick play
  // and any other value is treated as a tournament.
  if (versus) {
    title = "VERSUS";
    cost = g->GET_ENERGY_PER_LIFE_CH();
    description = "PLAY WITH CRICKET FANS WORLDWIDE AND YOUR FRIENDS!";
  } else if (g->playType == 0) {
    title = "QUICK PLAY";
    cost = g->GET_ENERGY_PER_LIFE_QP();
    description = "BEAT THE TARGET CHALLENGE";
  } else {
    title = "TOURNAMENT";
    cost = g->GET_ENERGY_PER_LIFE_TR();
    description = "PLAY WITH A GOOD STRIKE TO GET MAXIMUM COINS";
  }

  engine::Label* costLabel = engine::Label::create(
      std::string("NEW MATCH WILL CONSUME\n") + formatText("%d%s ENERGY", cost, "%"), kFont, labelSize,
      engine::Size(W, 200), engine::TextHAlignment::Center, engine::TextVAlignment::Center);
  // Its place on the panel, unless that is under the countdown plate: then just below it.
  const float plateBottomOnPanel = plate->getPositionY() - plateSize.height / 2 - panelBottom;
  // Half the text's height, counting 1.2 times the font size per line: two lines at size 25 give
  // 0.6 * 2 * 25 = 30. The label's own box is fixed at 200 high, so its content size would not
  // tell how tall the text is.
  const float costTextHalf = 0.6f * static_cast<float>(costLabel->getLineCount()) * labelSize;
  // Heights grow upwards, so the smaller value is the lower place. With a panel 400 high, a plate
  // 50 high whose bottom is at 150, a half text of 30 and a gap of 8, the choice is between 140
  // and 112, and 112 wins.
  const float costY = std::min(ps.height / 2 - 1.2f * plateSize.height,
                               plateBottomOnPanel - costTextHalf - g->getScaledY(8));
  costLabel->setPosition(ps.width / 2, costY);
  panel->addChild(costLabel);

  engine::Sprite* prizes = engine::Sprite::create("bg_real_prizes.png");
  const engine::Size prizeSize = prizes->getContentSize();
  prizes->setPosition(ps.width / 2, prizeSize.height / 2);
  panel->addChild(prizes);
  engine::Label* descriptionLabel = engine::Label::create(
      description, kFont, labelSize, engine::Size(prizeSize.width, 200), engine::TextHAlignment::Center,
      engine::TextVAlignment::Center);
  descriptionLabel->setColor(engine::Color3B::WHITE);
  descriptionLabel->setPosition(prizeSize.width / 2, prizeSize.height / 2);
  prizes->addChild(descriptionLabel);

  engine::MenuItemImage* back = engine::MenuItemImage::create(
      "n_btn_back.png", "n_btn_back_2.png", [this](engine::Ref* s) { cb_back(s); });
  const engine::Size bs = back->getContentSize();
  back->setPosition(0.7f * bs.width, topBar->getPositionY());
  g->addTitleToNodeYS(back, "BACK", engine::Color3B::WHITE, 0.7f * bs.height, 0.5f * bs.height);

  engine::MenuItemImage* counter = engine::MenuItemImage::create(
      "n_bg_coins.png", "n_bg_coins_2.png", [this](engine::Ref* s) { showInApp(s); });
  const engine::Size cs = counter->getContentSize();
  counter->setPosition(W - 0.7f * cs.width, topBar->getPositionY());
  coinLabel = engine::Label::create(formatText("%d", g->getMyVuduDarav()), kFont, g->getScaledY(14),
                                    engine::Size(0.8f * cs.width, 0.43f * cs.height),
                                    engine::TextHAlignment::Left, engine::TextVAlignment::Center);
  coinLabel->setColor(engine::Color3B::BLACK);
  coinLabel->setPosition(0.99f * coinLabel->getContentSize().width, 0.214f * cs.height);
  counter->addChild(coinLabel);

  auto smallButton = [g](const char* caption, std::function<void(engine::Ref*)> fn) {
    engine::MenuItemImage* item =
        engine::MenuItemImage::create("n_btn_small.png", "n_btn_small_2.png", std::move(fn));
    g->addTitleToNode(item, caption, engine::Color3B::WHITE);
    return item;
  };

  // The menu is created from this list at the end, so a button that is not pushed here is never
  // shown and takes no taps.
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
    // With a saved tournament START moves left to make room for RESUME on the right; otherwise
    // START is centred and resumeButton stays null.
    if (g->playType == 1 && GameManager::IsTournamentSaved()) {
      resumeButton = smallButton("RESUME", [this](engine::Ref* s) { cb_resume_tournament(s); });
      resumeButton->setTag(kResumeTag);
      resumeButton->setPosition(panelRight - 0.6f * bw, panelBottom / 2);
      startButton->setPosition(panelLeft + 0.6f * bw, panelBottom / 2);
      items.push_back(resumeButton);
    } else {
      startButton->setPosition(W / 2, panelBottom / 2);
    }
    items.push_back(startButton);

    // The tournament's extras along the panel's top.
    auto extra = [g](const char* normal, const char* selected, const char* caption,
                     std::function<void(engine::Ref*)> fn) {
      engine::MenuItemImage* item = engine::MenuItemImage::create(normal, selected, std::move(fn));
      const float h = item->getContentSize().height;
      g->addTitleToNodeYS(item, caption, engine::Color3B::WHITE, 0.3f * h, 0.55f * h);
      return item;
    };
    leaderboardButton = extra("btn_lbd_winners.png", "btn_lbd_winners_2.png", "LEADERBOARD",
                              [this](engine::Ref* s) { cb_t_leaderboard(s); });
    const engine::Size ls = leaderboardButton->getContentSize();
    const float extrasY = panelTop - ls.height;
    leaderboardButton->setPosition(ps.width / 2, extrasY);
    // The extras are created in quick play too and only hidden. The leaderboard depends on the
    // play type, while terms and winners follow the stored tournament_available flag, whichever of
    // the two modes is on.
    leaderboardButton->setVisible(g->playType == 1);
    tncButton = extra("btn_lbd_winners.png", "btn_lbd_winners.png", "TERMS &\nCONDITIONS",
                      [this](engine::Ref* s) { cb_t_tnc(s); });
    tncButton->setPosition(W / 2 - ls.width, extrasY);
    winnersButton = extra("btn_lbd_winners.png", "btn_lbd_winners.png", "WINNERS",
                          [this](engine::Ref* s) { cb_t_winners(s); });
    winnersButton->setPosition(W / 2 + ls.width, extrasY);
    const bool tournamentOn = g->getBoolForKey(keys::tournament_available);
    tncButton->setVisible(tournamentOn);
    winnersButton->setVisible(tournamentOn);
    items.push_back(leaderboardButton);
    items.push_back(winnersButton);
    items.push_back(tncButton);
  }
  menu = engine::Menu::createWithArray(items);
  menu->setPosition(0, 0);
  addChild(menu, 2);

  // Needs the tagged labels and startButton to exist already, so it comes after the whole layout.
  // It also clamps the stored energy that the next test reads.
  refreshLifeTimer(0);
  // At full energy no timer is scheduled at all. The key lets timer unschedule itself later.
  if (g->getIntegerForKey(keys::GDS_TR_LIVES2V19) < g->GET_MAX_LIVES())
    schedule([this](float dt) { timer(dt); }, kTimerKey);
  if (g->isBee7Enabled()) createBubble(true);
  gm()->addTitleToNodeYS(topBar, title, engine::Color3B::WHITE, 0.35f * barHeight, 0.3f * barHeight);
  if (!versus) scheduleUpdate();
}

void GameSettingsLayer::showCountdown(bool shown) {
  // The nodes are looked up by tag, and one that is missing is skipped.
  for (int tag : {kTimerPlateTag, kNextRefillLabelTag, kCountdownLabelTag})
    if (engine::Node* node = getChildByTag(tag)) node->setVisible(shown);
}

// With a maximum of 100, a stored 120 is written back as 100, shown as "100%" and the countdown is
// hidden; a stored 40 shows "40%" with the countdown, provided a refill period is set. The
// argument is ignored.
void GameSettingsLayer::refreshLifeTimer(int) {
  GameManager* g = gm();
  int energy = g->getIntegerForKey(keys::GDS_TR_LIVES2V19);
  const int maxLives = g->GET_MAX_LIVES();
  if (energy > maxLives) {
    energy = maxLives;
    g->setIntegerForKey(keys::GDS_TR_LIVES2V19.name, energy);
  }
  auto* label = dynamic_cast<engine::Label*>(getChildByTag(kEnergyLabelTag));
  if (energy == maxLives) {
    if (label) label->setString(formatText("%d%s", maxLives, "%"));
    showCountdown(false);
  } else {
    if (label) label->setString(formatText("%d%s", energy, "%"));
    // Without a refill period there is nothing to count down.
    showCountdown(energy < maxLives && g->GET_TIME_FOR_ONE_ENERGY_REFILL() > 0);
  }
  // RESUME is left alone here: continuing a saved match stays possible with no energy. startButton
  // is null in versus.
  if (!g->isVersusSelected && startButton) startButton->setVisible(energy != 0);
}

void GameSettingsLayer::timer(float) {
  GameManager* g = gm();
  // While another state is current the countdown neither refills nor redraws, but it stays
  // scheduled.
  if (g->currentState != STATE_GAME_SETTINGS) return;
  if (g->isBackFromBackground) {
    // Cleared before the work, so the energy is brought up to date once per return and not on each
    // following frame.
    g->isBackFromBackground = false;
    g->checkMyDateTime();
    refreshLifeTimer(0);
  }
  const long period = g->GET_TIME_FOR_ONE_ENERGY_REFILL();
  if (period <= 0) {
    // No refill period configured: no countdown, and no refill on every frame.
    unschedule(kTimerKey);
    return;
  }
  const long now = GameManager::getServerTimeStamp();
  const long start = g->getTimeForKey(keys::GDS_START_NEW_TIMERV19.name);
  // Saturating: a stored start at the edge of a 32-bit long must not wrap.
  const long remaining = engine::saturatingAddLong(engine::saturatingAddLong(period, start), -now);
  auto* energyLabel = dynamic_cast<engine::Label*>(getChildByTag(kEnergyLabelTag));
  auto* countdown = dynamic_cast<engine::Label*>(getChildByTag(kCountdownLabelTag));
  if (remaining < 1) {
    // One pass makes one updateEnergy call, however long ago the period ended. The energy is then
    // read back from the store to choose between another round and stopping.
    g->updateEnergy(g->GET_ENERGY_PER_REFILL());
    const int energy = g->getIntegerForKey(keys::GDS_TR_LIVES2V19);
    if (energy < g->GET_MAX_LIVES()) {
      // The next period counts from now, not from the end of the last one: if 650 seconds of a 600
      // second period have passed, the extra 50 are not carried over. Without a new start the next
      // frame would refill again.
      g->setTimeForKey(keys::GDS_START_NEW_TIMERV19.name, now);
      if (energyLabel) energyLabel->setString("");
      refreshLifeTimer(0);
    } else {
      // Caps a refill that went past the maximum.
      g->setIntegerForKey(keys::GDS_TR_LIVES2V19.name, g->GET_MAX_LIVES());
      if (countdown) countdown->setString("");
      if (energyLabel) energyLabel->setString("");
      refreshLifeTimer(0);
      // Nothing else in this layer schedules the timer again, so after this the countdown runs
      // only on a newly built screen.
      unschedule(kTimerKey);
    }
    return;
  }
  if (countdown) countdown->setString(screenparts::refillCountdownText(remaining, period));
}

void GameSettingsLayer::update(float) {
  if (gm()->isCoinsUpdated) {
    // Cleared before the label is refreshed, so a grant flagged during the refresh is kept for the
    // next frame.
    gm()->isCoinsUpdated = false;
    callUpdateCoinsLabel(2);
  }
}

void GameSettingsLayer::addObservers() {
  if (gm()->isBee7Enabled()) {
    // Drops a flag left from before the observer existed, so update reacts only to grants
    // announced from here on.
    gm()->isCoinsUpdated = false;
    notes().addObserver(this, [this](engine::Ref* o) { onCoinsUpdatedByBranchOrBee7(o); },
                        kNoteCoinsUpdated);
  }
}

void GameSettingsLayer::removeObservers() { notes().removeObserver(this, kNoteCoinsUpdated); }

// Only raises the flag; update does the drawing. Several grants within one frame therefore cost a
// single refresh.
void GameSettingsLayer::onCoinsUpdatedByBranchOrBee7(engine::Ref*) { gm()->isCoinsUpdated = true; }

bool GameSettingsLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
  if (gm()->currentState == STATE_GAME_SETTINGS) BaseLayer::onTouchBegan(touch, event);
  return true;
}

// The observers go before the switch, so a late host answer cannot start a second switch while
// this layer is still alive.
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
    // Only the tournament tests the energy here; quick play relies on START being hidden at zero.
    // Returning at this point also keeps the attempt out of the match records.
    if (gm()->getIntegerForKey(keys::GDS_TR_LIVES2V19) <= 0) return;
    gm()->setTournamentPreset();
  } else {
    gm()->setQuickPlayPreset();
  }
  gm()->updateMatchRecords(MR_MATCHES_STARTED, 1);
  // Clears a value left by an earlier challenge, so this match does not start marked as one
  // against a friend.
  gm()->isChallengeWithFriend = false;
  SwitchToOther(STATE_INTRO_ANIM);
}

// Continues an existing match, so unlike cb_start it checks no energy, counts no match start and
// leaves the saved tournament's flag untouched.
void GameSettingsLayer::cb_resume_tournament(engine::Ref*) {
  if (gm()->currentState != STATE_GAME_SETTINGS || isBee7BubbleAnimationOn()) return;
  gm()->setTournamentPreset();
  SwitchToOther(STATE_IN_GAME);
}

void GameSettingsLayer::disableVersusButtons() {
  if (!friendsButton || !randomButton) return;
  // Both buttons off means a rest is already running; a second delayed action would only enable
  // them again at its own, later time.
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
  // The buttons rest before the host is asked, so a quick second tap cannot send another request.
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
  // An answer is also ignored while isChallengeWithFriend is set, which cppAfterFrndList2 does not
  // test. Here the player bats first, so no score is needed.
  if (gm()->currentState != STATE_GAME_SETTINGS || gm()->isChallengeWithFriend) return;
  gm()->setVersusFirstTurnPreset();
  SwitchToOther(STATE_INTRO_ANIM);
}

void GameSettingsLayer::cppAfterFrndList2(engine::Ref*) {
  if (gm()->currentState != STATE_GAME_SETTINGS) return;
  // The friend's score is read from the store and handed to the preset before the switch: a stored
  // 57 becomes the score to chase.
  gm()->setVersusChasePreset(gm()->getIntegerForKey(keys::FRND2_CH_DATA_SCORE));
  SwitchToOther(STATE_INTRO_ANIM);
}

// True means the tap must be dropped: another state is current or the bubble animation is running.
// Callers return at once on true.
bool GameSettingsLayer::extrasQuiet() {
  return gm()->currentState != STATE_GAME_SETTINGS || isBee7BubbleAnimationOn();
}

void GameSettingsLayer::cb_t_leaderboard(engine::Ref*) {
  if (extrasQuiet()) return;
  gm()->playEffect("click.mp3", false);
  gm()->_flurryLogEvent("BTN_LEADERBOARD");
  gm()->showLeaderBoard(-1);
}

void GameSettingsLayer::cb_t_tnc(engine::Ref*) {
  if (extrasQuiet()) return;
  gm()->playEffect("click.mp3", false);
  gm()->_flurryLogEvent("BTN_TNC");
  gm()->_showTNC();
}

void GameSettingsLayer::cb_t_winners(engine::Ref*) {
  if (extrasQuiet()) return;
  gm()->playEffect("click.mp3", false);
  gm()->_flurryLogEvent("BTN_WINNERS");
  gm()->_showWinnersTab();
}

void GameSettingsLayer::showInApp(engine::Ref*) {
  // isCoinPurchaseOn, reset in init, blocks a second shop while one is open.
  if (gm()->currentState != STATE_GAME_SETTINGS || isCoinPurchaseOn) return;
  gm()->playEffect("click.mp3", false);
  createCoinInAppLayer();
}

void GameSettingsLayer::onKeyReleased(engine::KeyCode code, engine::Event* event) {
  // During the bubble's burst the key is swallowed completely; not even the base class sees it.
  if (code != engine::KeyCode::Back || isBee7BubbleAnimationOn()) return;
  // An open wall uses up the key, so one press closes the wall and does not also leave the screen.
  if (gm()->isBee7Enabled() && gm()->getBoolForKey(keys::isBee7WallVisible)) {
    gm()->_closeBee7OnBackButton();
    return;
  }
  BaseLayer::onKeyReleased(code, event);
  // isPopOn and the state are read after the base class has handled the key, so they reflect
  // whatever it changed.
  if (!isPopOn && gm()->currentState == STATE_GAME_SETTINGS) cb_back(this);
}
