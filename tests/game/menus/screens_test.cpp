// The screens reached through GameManager::SwitchState on the headless director: main
// menu, mode screen, intro, match and help, played as a player plays them: every tap and
// back key goes through the view's input queue and is delivered by a frame.
#include "engine/audio.h"
#include "engine/notification_center.h"
#include "engine/text_object.h"
#include "game/match/game_layer_cric.h"
#include "game/menus/coins_in_app.h"
#include "game/menus/game_settings_layer.h"
#include "game/menus/help_layer.h"
#include "game/menus/ingame_intro_anim.h"
#include "game/menus/main_menu_layer.h"
#include "game/menus/out_of_energy.h"
#include "game/menus/popup_layer.h"
#include "game/menus/screen_fixture.h"
#include "game/menus/flash_light.h"
#include "game/menus/page_scroll_layer.h"
#include "engine/animation.h"
#include "engine/texture_cache.h"
#include <set>
#include "game/text_format.h"

using testsupport::ScreenTest;

namespace {

// One frame for step(), which rounds seconds * 60 + 0.5 down: 1/60 s gives 1.5, so exactly one
// frame. A wait of 0.6 s is 36 frames, 0.1 s is 6.
constexpr float kFrame = 1.0f / 60;

// Base of the tests below. It fixes the energy costs and refill rates before a menu is built, so
// the numbers in the tables can be worked out by hand, and it offers the steps the tests share.
// The helpers hand out raw layer pointers. Such a pointer is good until the scene is replaced, so
// the tests look the layer up again after a switch.
class ScreensTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A play costs 20 in each of the three modes. That is why 10 counts as too little energy in
    // the tests below, while 20, 30 or 40 is enough.
    store().setInt("EnergylossperplayV19_tr", 20);
    store().setInt("EnergylossperplayV19_qp", 20);
    store().setInt("EnergylossperplayV19_ch", 20);
    // With 121 below: 10 points come back per 600 s. The countdown tests rely on both, for example
    // 299 s into a period leaves 301 s, shown as 05:01.
    store().setInt("EnergyRefillSecondsV19", 600);
    store().setInt("EnergyRefillAmountV19", 10);
  }

  /// Launch: the start state shows the first main menu; the day's bonus panel (up on the
  /// first menu of a day) is closed with its CONTINUE unless `keepBonus`.
  MainMenuLayer* startGame(bool keepBonus = false) {
    // The state is switched first and one frame run afterwards, so that the new scene is the
    // running one when its layer is looked up. The result is null when no menu came up, and
    // callers check it before use.
    gm->SwitchState(STATE_START);
    step(kFrame);
    MainMenuLayer* menu = runningLayer<MainMenuLayer>();
    // A panel is up on a first menu of the day only, so a later start in the same test may find
    // none and skips this. With keepBonus the caller must close the panel before the menu's
    // buttons react.
    if (menu && menu->overlayLayer && !keepBonus) {
      // EXPECT rather than ASSERT: a gtest ASSERT returns without a value, which a function
      // returning a pointer cannot do.
      EXPECT_TRUE(tapNode(itemWithCaption(menu->overlayLayer, "CONTINUE")));
      EXPECT_EQ(menu->overlayLayer, nullptr);
    }
    return menu;
  }
  /// A fresh main menu (state 1), as after a match, faded in.
  MainMenuLayer* reopenMenu() {
    // 0.6 s lets the fade run out, so the menu found is the new one. Menu pointers taken before
    // this call must not be used afterwards; the tests overwrite theirs with the result.
    gm->SwitchState(STATE_MAIN_MENU);
    step(0.6f);
    return runningLayer<MainMenuLayer>();
  }
  static engine::MenuItem* itemTagged(const engine::Node* root, int tag) {
    // Searches the whole subtree, not just direct children, and returns the first match or null.
    // With duplicate tags, the first in the order of descendantsOf wins.
    for (engine::MenuItem* item : descendantsOf<engine::MenuItem>(root))
      if (item->getTag() == tag) return item;
    return nullptr;
  }
  void tapMode(MainMenuLayer* menu, int mode) {
    // The mode constants double as the tags of the mode buttons, so one value both finds the
    // button and names the mode in the test tables.
    engine::MenuItem* button = itemTagged(menu->menu, mode);
    ASSERT_NE(button, nullptr);
    // Asserts that the tap itself worked, not that a mode opened. Tests can therefore use this
    // while a panel covers the menu and then check that the state stayed put. A failure here
    // leaves this helper, not the calling test.
    ASSERT_TRUE(tapNode(button));
  }
  /// Opens the settings drop-down when it is closed.
  static void openSettings(MainMenuLayer* menu) {
    // Tapping without looking first would close a drop-down that the stored setting had already
    // opened.
    if (!menu->isSettingsOpen) {
      EXPECT_TRUE(tapNode(menu->settingsToggle));
    }
    EXPECT_TRUE(menu->isSettingsOpen);
  }
};

// ---- Main menu --------------------------------------------------------------------------

TEST_F(ScreensTest, QuickPlayRunsFromTheMenuThroughModeScreenAndIntroIntoAMatchAndBack) {
  // Walks the whole chain of states once. currentState changes within the tap, while the layer of
  // the new state is looked up only after further frames, so each state check comes before its
  // layer check.
  MainMenuLayer* menu = startGame();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
  EXPECT_EQ(store().getInt("GDS_TR_LIVES2V19"), 100);  // the menu started the energy clock

  tapMode(menu, MainMenuLayer::kQuickPlay);
  EXPECT_EQ(gm->currentState, STATE_GAME_SETTINGS);
  EXPECT_EQ(gm->playType, 0);
  step(kFrame);  // no transition
  GameSettingsLayer* modes = runningLayer<GameSettingsLayer>();
  ASSERT_NE(modes, nullptr);
  EXPECT_NE(labelWithText(modes, "QUICK PLAY"), nullptr);
  EXPECT_NE(labelWithText(modes, "100%"), nullptr);
  ASSERT_NE(modes->startButton, nullptr);
  // Quick play has nothing to resume, so the screen leaves this pointer null instead of building a
  // hidden button. The tournament test further down expects it to be set when a match is saved.
  EXPECT_EQ(modes->resumeButton, nullptr);

  ASSERT_TRUE(tapNode(modes->startButton));
  EXPECT_EQ(gm->currentState, STATE_INTRO_ANIM);
  EXPECT_EQ(gm->getMatchRecords(0), 1);
  // Overs and target are drawn at random, so the limits are checked, not the values. The ends
  // follow from the runs per over: 5 overs at 10 give 50, 15 overs at 24 give 360. The bands
  // themselves are checked in the seeded mode screen test.
  EXPECT_TRUE(gm->totalOvers == 5 || gm->totalOvers == 10 || gm->totalOvers == 15);
  EXPECT_GE(gm->targetRuns, 50);
  EXPECT_LE(gm->targetRuns, 360);
  step(0.6f);
  EXPECT_NE(runningLayer<IngameIntroAnim>(), nullptr);
  // The intro has already run for up to 0.6 s, so this wait surely passes its end without a tap on
  // SKIP.
  step(IngameIntroAnim::kIntroSeconds + 0.2f);  // the intro ends by itself
  EXPECT_EQ(gm->currentState, STATE_IN_GAME);
  step(0.6f);
  GameLayer_Cric* match = runningLayer<GameLayer_Cric>();
  ASSERT_NE(match, nullptr);
  // The manager keeps its own pointer to the match layer; it must be the layer that is really
  // running, not one left from an earlier scene.
  EXPECT_EQ(match, gm->gameLayer);

  gm->SwitchState(STATE_MAIN_MENU);  // as the match's result screens do
  step(0.6f);
  menu = runningLayer<MainMenuLayer>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu, gm->mainMenuLayer);
}

// The manager holds a plain pointer to the menu, so the menu has to clear it when it is destroyed.
// Otherwise later code would reach into a freed layer.
TEST_F(ScreensTest, RecordedMainMenuPointerIsClearedWhenTheMenuIsDestroyed) {
  ASSERT_NE(startGame(), nullptr);
  MainMenuLayer* menu = reopenMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(gm->mainMenuLayer, menu);
  // Replaced behind the manager's back (no SwitchState): the menu's own end clears it.
  const long live = engine::Ref::liveCount();
  // The count was taken before this new scene is created, so it has to fall below the old value in
  // spite of the added scene. That proves the menu really died before the pointer is checked. From
  // here on `menu` dangles and is not touched.
  engine::Director::shared().replaceScene(engine::Scene::create());
  step(0.2f);
  ASSERT_LT(engine::Ref::liveCount(), live);  // the menu and its scene are gone
  EXPECT_EQ(gm->mainMenuLayer, nullptr);
}

// The payment grows by 25 coins a day and stops growing on day five. A stored index of 2 makes
// this launch day three, 3 * 25 = 75; an index of 6 makes it day seven, which pays as day five, 5
// * 25 = 125.
TEST_F(ScreensTest, TheDailyBonusOfTheFirstMenuOfADayIsPaidBeforeContinue) {
  // Day of the run on this launch -> coins. The day advances once per launch.
  const struct {
    const char* what;
    int indexBefore;
    bool lastShownYesterday;
    int coins;
  } cases[] = {{"first launch ever", 0, false, 25},
               {"third day", 2, true, 75},
               {"seventh day: capped at five", 6, true, 125}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case stored. Without this its "shown today" state would carry over
    // and no panel would come up.
    for (const char* key : {"GDS_TODAY_SERVER_TIMESTAMP", "GDS_DAILY_BONUS_INDEX", "GDS_IS_DAILY_BONUS_SHOWN"})
      store().removeKey(key);
    if (c.lastShownYesterday) {
      // 86400 s is one day: the last bonus is dated to yesterday, so the run of days goes on and
      // today's bonus is still due.
      store().setString("GDS_TODAY_SERVER_TIMESTAMP", std::to_string(now - 86400));
      store().setInt("GDS_DAILY_BONUS_INDEX", c.indexBefore);
      store().setBool("GDS_IS_DAILY_BONUS_SHOWN", true);
    }
    // A known balance, so that the sum after the launch shows exactly what was paid.
    store().setInt("GDS_MyVuduDarav", 100);
    // Empties the record of host calls, so the checks below cannot be met by an event from the
    // case before.
    hostSide->clearCalls();
    MainMenuLayer* menu = startGame(/*keepBonus=*/true);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->overlayLayer, nullptr) << "the panel is up";
    EXPECT_NE(labelWithText(menu->overlayLayer, " " + std::to_string(c.coins)), nullptr);
    // Paid at once, before the player presses anything.
    EXPECT_EQ(gm->getMyVuduDarav(), 100 + c.coins);
    // Balance, label and stored bonus are compared while the panel is still up, which shows that
    // CONTINUE merely closes it and is not what pays.
    EXPECT_EQ(menu->coinLabel->getString(), std::to_string(100 + c.coins));
    EXPECT_EQ(store().getInt("GDS_DAILY_BONUS"), c.coins);
    EXPECT_TRUE(store().getBool("GDS_IS_DAILY_BONUS_SHOWN"));
    EXPECT_TRUE(called(eventWith("CC_ECONOMY", "CC_EARN", "DAILY_BONUS_" + std::to_string(c.coins))));
    EXPECT_TRUE(called("openReward(10)"));
    // The menu's buttons rest under the panel.
    tapMode(menu, MainMenuLayer::kQuickPlay);
    EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
    ASSERT_TRUE(tapNode(itemWithCaption(menu->overlayLayer, "CONTINUE")));
    EXPECT_EQ(menu->overlayLayer, nullptr);
    // Despite its name, this flag is also set while the resume and exit questions are up, as later
    // tests show. False here means the menu takes input again.
    EXPECT_FALSE(menu->isCoinPurchaseOn);
    // Once a day: the next menu pays nothing.
    menu = reopenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->overlayLayer, nullptr);
    EXPECT_EQ(gm->getMyVuduDarav(), 100 + c.coins);
  }
}

// The back key has several jobs on this menu. With the panel up it must close just the panel, and
// the same press must not go on to open the exit question.
TEST_F(ScreensTest, TheBackKeyClosesTheDailyBonusPanelWithTheCoinsKept) {
  MainMenuLayer* menu = startGame(/*keepBonus=*/true);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->overlayLayer, nullptr);
  // Read after the launch, when the bonus is already in the balance, so an equal value afterwards
  // means that closing took nothing back.
  const int paid = gm->getMyVuduDarav();
  ASSERT_TRUE(backKey());
  EXPECT_EQ(menu->overlayLayer, nullptr);
  EXPECT_FALSE(menu->isCoinPurchaseOn);
  EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kExitPopupTag), nullptr);
  EXPECT_EQ(gm->getMyVuduDarav(), paid);
}

TEST_F(ScreensTest, TheSettingsDropDownKeepsItsStateOverARestart) {
  const struct {
    const char* stored;  // "Settings" before the launch
    bool openAtLaunch;
  } cases[] = {{"", false}, {"false", false}, {"true", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Stored before the launch, because the menu reads it while it is being built.
    store().setString("Settings", c.stored);
    MainMenuLayer* menu = startGame();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->isSettingsOpen, c.openAtLaunch);
    // The launch also writes the setting back, so from the first menu on the store holds either
    // "true" or "false".
    EXPECT_EQ(store().getString("Settings"), c.openAtLaunch ? "true" : "false");
    // The casts give the three different item types one common type, which the braced list of the
    // loop needs.
    for (engine::Node* member : {static_cast<engine::Node*>(menu->soundToggle), static_cast<engine::Node*>(menu->helpButton),
                                 static_cast<engine::Node*>(menu->editProfileButton)})
      EXPECT_EQ(member->isVisible(), c.openAtLaunch);
    // The toggle shows the state it stands for: its first look is the open one when open.
    EXPECT_EQ(menu->settingsToggle->getSelectedIndex(), 0u);

    // One tap has to change three things together: the flag, the stored text and the visibility of
    // the entries. The reopened menu below then builds itself from the stored text alone.
    ASSERT_TRUE(tapNode(menu->settingsToggle));
    EXPECT_EQ(menu->isSettingsOpen, !c.openAtLaunch);
    EXPECT_EQ(store().getString("Settings"), c.openAtLaunch ? "false" : "true");
    EXPECT_EQ(menu->helpButton->isVisible(), !c.openAtLaunch);

    // The game again, as the player left it.
    menu = reopenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->isSettingsOpen, !c.openAtLaunch);
    EXPECT_EQ(menu->helpButton->isVisible(), !c.openAtLaunch);
  }
}

// Flag, stored value, button look and music must agree after each press. The state before is read
// rather than assumed: starting from false, press 1 gives true and press 2 gives false again.
TEST_F(ScreensTest, TheSoundToggleSwitchesTheMusicAndIsStored) {
  MainMenuLayer* menu = startGame();
  ASSERT_NE(menu, nullptr);
  openSettings(menu);
  const bool before = gm->isSoundOn;
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    ASSERT_TRUE(tapNode(menu->soundToggle));
    const bool on = press % 2 == 1 ? !before : before;
    EXPECT_EQ(gm->isSoundOn, on);
    EXPECT_EQ(store().getBool("bEffect"), on);
    // Here the index is tied to the state itself, 1 for on and 0 for off. The settings toggle
    // works differently: its first look stands for whatever state the menu was built in.
    EXPECT_EQ(menu->soundToggle->getSelectedIndex(), on ? 1u : 0u);
    EXPECT_EQ(engine::Audio::shared().isBackgroundMusicPlaying(), on);
  }
}

TEST_F(ScreensTest, HelpAndEditProfileOpenFromTheDropDown) {
  MainMenuLayer* menu = startGame();
  ASSERT_NE(menu, nullptr);
  // A tap on a hidden button reports false, so this checks both that the button is hidden and that
  // it cannot be reached.
  EXPECT_FALSE(tapNode(menu->helpButton)) << "hidden while the drop-down is closed";
  openSettings(menu);
  // Edit profile goes first because it leaves the menu on screen. Help switches the state, after
  // which `menu` can no longer be used.
  ASSERT_TRUE(tapNode(menu->editProfileButton));
  EXPECT_EQ(hostSide->callCount("editProfile"), 1);
  EXPECT_TRUE(called(eventWith("MAIN_MENU", "ITEM_SELECTED", "EDIT_PROFILE")));
  ASSERT_TRUE(tapNode(menu->helpButton));
  EXPECT_EQ(gm->currentState, STATE_HELP);
  step(kFrame);
  ASSERT_NE(runningLayer<HelpLayer>(), nullptr);
  EXPECT_TRUE(called(event("BTN_HELP")));
  // The state is back at once, but the menu comes in with a fade, so its layer is looked up after
  // 0.6 s.
  ASSERT_TRUE(backKey());
  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
  step(0.6f);
  EXPECT_NE(runningLayer<MainMenuLayer>(), nullptr);
}

TEST_F(ScreensTest, MessageBoardAndLeaderboardAskTheHost) {
  MainMenuLayer* menu = startGame();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(tapNode(menu->leaderboardButton));
  EXPECT_TRUE(called(event("BTN_MM_LEADERBOARD")));
  EXPECT_EQ(hostSide->callCount("socialWrapper_openLeaderboard"), 1);
  // The message board button is found by where it sits: the left quarter and top fifth of the
  // frame, which is x below 160 and y above 768 at 640 x 960. If the menu layout moves, this
  // search has to move with it. With several matches the last one is taken.
  engine::MenuItem* board = nullptr;
  for (engine::MenuItem* item : childrenOf<engine::MenuItem>(menu->menu))
    if (item->getPositionX() < gm->frameSize.width / 4 && item->getPositionY() > 0.8f * gm->frameSize.height)
      board = item;
  ASSERT_TRUE(tapNode(board));
  EXPECT_EQ(hostSide->callCount("showMessages"), 1);
  EXPECT_TRUE(called(event("BTN_MSG_BOARD")));
}

// Three outcomes for a tap on a mode: enough energy opens the mode, too little with a saved
// tournament asks whether to resume, too little without a save shows the out-of-energy screen. In
// the two latter cases the state stays on the main menu.
TEST_F(ScreensTest, TooLittleEnergyOffersTheResumeOrTheOutOfEnergyScreenInstead) {
  const struct {
    const char* what;
    int mode;
    int energy;
    bool saved;
    int expectedState;
    bool outOfEnergy;
    bool resumePopup;
  } cases[] = {
      {"quick play, enough", MainMenuLayer::kQuickPlay, 20, false, STATE_GAME_SETTINGS, false, false},
      {"quick play, short", MainMenuLayer::kQuickPlay, 10, false, STATE_MAIN_MENU, true, false},
      {"tournament, short, saved", MainMenuLayer::kTournament, 10, true, STATE_MAIN_MENU, false, true},
      {"tournament, short", MainMenuLayer::kTournament, 10, false, STATE_MAIN_MENU, true, false},
      {"versus, enough", MainMenuLayer::kVersus, 30, false, STATE_GAME_SETTINGS, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MainMenuLayer* menu = startGame();
    ASSERT_NE(menu, nullptr);
    // Written after the launch, since the menu sets up the energy itself when it starts; a value
    // written earlier could be replaced.
    store().setInt("GDS_TR_LIVES2V19", c.energy);
    store().setBool("GDS_IS_DATA_SAVED", c.saved);
    tapMode(menu, c.mode);
    EXPECT_EQ(gm->currentState, c.expectedState);
    // A switch to another screen may already have replaced the menu's scene: look it up anew.
    menu = runningLayer<MainMenuLayer>();
    // When the mode opened, `menu` may be null. Both expressions are then false, which is what
    // those cases expect.
    EXPECT_EQ(menu && menu->getChildByTag(kOutOfEnergyTag) != nullptr, c.outOfEnergy);
    EXPECT_EQ(menu && menu->getChildByTag(MainMenuLayer::kResumePopupTag) != nullptr, c.resumePopup);
    if (c.mode == MainMenuLayer::kVersus) {
      EXPECT_TRUE(gm->isVersusSelected);
    }
    step(kFrame);
    gm->currentState = STATE_MAIN_MENU;  // the next case starts afresh
  }
}

// Energy bought here leads straight on into the mode that was tapped, without a second tap on the
// menu. BACK just returns to the menu and spends nothing.
TEST_F(ScreensTest, EnergyBoughtOnTheOutOfEnergyScreenOpensTheChosenModeAndBackDoesNot) {
  const struct {
    const char* what;
    bool buy;
    int expectedState;
  } cases[] = {{"bought with coins", true, STATE_GAME_SETTINGS}, {"BACK", false, STATE_MAIN_MENU}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MainMenuLayer* menu = startGame();
    ASSERT_NE(menu, nullptr);
    store().setInt("GDS_TR_LIVES2V19", 10);
    // Price and balance are both 40, so the purchase is just affordable and leaves exactly 0. It
    // also fixes the amount in the NBR_40 event.
    store().setInt("CoinsForFullEnergy", 40);
    store().setInt("GDS_MyVuduDarav", 40);
    tapMode(menu, MainMenuLayer::kQuickPlay);
    // The out-of-energy screen is added to the menu itself and the state does not change, so
    // `menu` is still valid here.
    auto* ooe = dynamic_cast<OutOfEnergy*>(menu->getChildByTag(kOutOfEnergyTag));
    ASSERT_NE(ooe, nullptr);
    step(kFrame);
    if (c.buy)
      ASSERT_TRUE(tapNode(ooe->coinsBox));
    else
      ASSERT_TRUE(tapNode(itemWithCaption(ooe, "BACK")));
    EXPECT_EQ(gm->currentState, c.expectedState);
    EXPECT_EQ(gm->getMyVuduDarav(), c.buy ? 0 : 40);
    if (c.buy) {
      EXPECT_TRUE(called(eventWith("CC_ECONOMY", "CC_SPEND", "NBR_40")));
    }
    step(kFrame);
    gm->currentState = STATE_MAIN_MENU;
  }
}

// Resume enters the match although 10 is less than the 20 a play costs: the saved match is not
// charged again. Restart does need the energy. If it is missing, the save must survive and the
// out-of-energy screen comes up; the save is dropped once the restart goes through.
TEST_F(ScreensTest, TournamentResumePopupResumesTheSavedMatchOrRestartsIt) {
  const struct {
    const char* what;
    const char* button;
    int energyAtRestart;
    int expectedState;
    bool savedAfter;
    bool outOfEnergy;
  } cases[] = {{"Resume", "Resume", 10, STATE_IN_GAME, true, false},
               {"Restart without energy", "Restart", 10, STATE_MAIN_MENU, true, true},
               {"Restart", "Restart", 40, STATE_GAME_SETTINGS, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MainMenuLayer* menu = startGame();
    ASSERT_NE(menu, nullptr);
    store().setBool("GDS_IS_DATA_SAVED", true);
    store().setInt("GDS_TR_LIVES2V19", 10);
    tapMode(menu, MainMenuLayer::kTournament);  // 10 against 20 with a save: the question
    ASSERT_TRUE(menu->isCoinPurchaseOn);
    EXPECT_FALSE(menu->soundToggle->isEnabled());
    tapMode(menu, MainMenuLayer::kQuickPlay);  // quiet while the pop-up is up
    EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
    auto* popup = dynamic_cast<PopupLayer*>(menu->getChildByTag(MainMenuLayer::kResumePopupTag));
    ASSERT_NE(popup, nullptr);
    // Changed while the question is up, so that Restart has to look at the energy again when
    // pressed and cannot reuse the 10 that brought up the question.
    store().setInt("GDS_TR_LIVES2V19", c.energyAtRestart);
    ASSERT_TRUE(tapNode(itemWithCaption(popup, c.button)));
    EXPECT_EQ(gm->currentState, c.expectedState);
    EXPECT_EQ(store().getBool("GDS_IS_DATA_SAVED"), c.savedAfter);
    // A resumed tournament gets its settings from the mode, not from a draw: 100 overs, 5 wickets
    // and -1 where quick play would have a target.
    if (c.expectedState == STATE_IN_GAME) {
      EXPECT_EQ(gm->playType, 1);
      EXPECT_EQ(gm->totalOvers, 100);
      EXPECT_EQ(gm->targetRuns, -1);
      EXPECT_EQ(gm->totalWickets, 5);
    }
    menu = runningLayer<MainMenuLayer>();  // the menu is gone when the state switched
    EXPECT_EQ(menu && menu->getChildByTag(kOutOfEnergyTag) != nullptr, c.outOfEnergy);
    step(kFrame);
    gm->currentState = STATE_MAIN_MENU;
  }
}

// The exit question can be left by a second back key, by CANCEL or by EXIT, and just the last ends
// the game. The flag is checked after the first two, since a flag left on would keep the menu
// blocked.
TEST_F(ScreensTest, MenuBackKeyOpensTheExitQuestionAndASecondPressClosesIt) {
  MainMenuLayer* menu = startGame();
  ASSERT_NE(menu, nullptr);
  // Returns null when no question appeared, and the callers assert on that. `menu` stays valid
  // throughout, as nothing here switches the state.
  auto openExitQuestion = [&] {
    EXPECT_TRUE(backKey());
    return dynamic_cast<PopupLayer*>(menu->getChildByTag(MainMenuLayer::kExitPopupTag));
  };
  PopupLayer* popup = openExitQuestion();
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(labelWithText(popup, "Exit the game?"), nullptr);
  EXPECT_TRUE(menu->isCoinPurchaseOn);
  ASSERT_TRUE(backKey());
  EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kExitPopupTag), nullptr);
  EXPECT_FALSE(menu->isCoinPurchaseOn);

  // CANCEL closes it too; EXIT leaves the game.
  popup = openExitQuestion();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(tapNode(itemWithCaption(popup, "CANCEL")));
  EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kExitPopupTag), nullptr);
  EXPECT_FALSE(menu->isCoinPurchaseOn);
  popup = openExitQuestion();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(tapNode(itemWithCaption(popup, "EXIT")));
  EXPECT_TRUE(called(event("BTN_EXIT")));
  // The end is checked after one more frame, not straight after the tap.
  step(kFrame);
  EXPECT_TRUE(engine::Director::shared().isEnded());
}

// The shop, like the pop-ups, takes the back key before the menu does. One press closes the shop,
// and a second one on the bare menu asks about leaving.
TEST_F(ScreensTest, BackKeyWithTheCoinShopUpClosesTheShopNotTheScreen) {
  MainMenuLayer* menu = startGame();
  ASSERT_NE(menu, nullptr);
  // The coins button is picked as the first child of the menu, so this depends on it being added
  // before the other items.
  ASSERT_TRUE(tapNode(menu->menu->getChildren().front()));  // the coins button
  ASSERT_NE(menu->coinInAppLayer, nullptr);
  EXPECT_TRUE(called(eventWith("MAIN_MENU", "ITEM_SELECTED", "INAPP")));
  EXPECT_FALSE(menu->soundToggle->isEnabled());
  tapMode(menu, MainMenuLayer::kQuickPlay);  // quiet while the shop is up
  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
  ASSERT_TRUE(backKey());
  EXPECT_EQ(menu->coinInAppLayer, nullptr);
  EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kExitPopupTag), nullptr);
  EXPECT_TRUE(called(event("MM_INAPP_CANCELLED")));
  // Opening the shop disabled the toggle, so closing it by the back key has to enable it again;
  // otherwise the menu would look usable with dead buttons.
  EXPECT_TRUE(menu->soundToggle->isEnabled());
  step(kFrame);
  ASSERT_TRUE(backKey());  // the bare menu again: the exit question
  EXPECT_NE(menu->getChildByTag(MainMenuLayer::kExitPopupTag), nullptr);
}

// Switches on the login button of the drop-down. The settings are stored before the test starts
// the game, because the button is there only when the menu is built with them.
class SocialMenuTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    store().setBool("isFBEnabled", true);
    store().setBool("FB_SHOW_BUTTON_IN_SETTINGS", true);
  }
};

// Takes the button through both of its meanings: logged out, a tap asks the host at once; logged
// in, a tap first asks the player.
TEST_F(SocialMenuTest, LoginLogoutAndTheButtonFollowingTheState) {
  MainMenuLayer* menu = startGame();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->fbButton, nullptr);
  // The button is an entry of the drop-down, so it exists but is hidden until the settings are
  // opened.
  EXPECT_FALSE(menu->fbButton->isVisible());
  openSettings(menu);
  ASSERT_TRUE(tapNode(menu->fbButton));
  EXPECT_TRUE(called(eventWith("FB_MAINMENU", "EVENT", "LOGIN_BTN_PRESSED")));
  EXPECT_EQ(hostSide->callCount("fbLogInButtonPressed"), 1);

  // The host reports the login.
  engine::RefPtr<engine::TextObject> yes(engine::TextObject::create("true"));
  // Stands in for the host's answer. Pressing the button does not by itself log in: flag, stored
  // value and message follow this notification and the text it carries.
  engine::NotificationCenter::shared().postNotification("isFBLoggedInStatus", yes.get());
  step(0.2f);
  EXPECT_TRUE(menu->isFBLoggedIn);
  EXPECT_TRUE(store().getBool("isFBLoggedIn"));
  EXPECT_TRUE(called(eventWith("FB_MAINMENU", "EVENT", "LOGIN_SUCCESS")));
  EXPECT_NE(labelWithText(menu, "LOG IN SUCCESS"), nullptr);

  // Logged in: the button asks first; the back key closes the question, NO too, YES logs out.
  const struct {
    const char* answer;  // empty: the back key
    int logouts;
  } answers[] = {{"", 0}, {"NO", 0}, {"YES", 1}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.answer);
    ASSERT_TRUE(tapNode(menu->fbButton));
    auto* popup = dynamic_cast<PopupLayer*>(menu->getChildByTag(MainMenuLayer::kLogoutPopupTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(labelWithText(popup, "Log out from Facebook?"), nullptr);
    if (*a.answer)
      ASSERT_TRUE(tapNode(itemWithCaption(popup, a.answer)));
    else
      ASSERT_TRUE(backKey());
    EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kLogoutPopupTag), nullptr);
    EXPECT_FALSE(menu->isCoinPurchaseOn);
    EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kExitPopupTag), nullptr);
    // The expected numbers are running totals over the cases, not counts per case: they stay at 0
    // until YES makes the one logout call.
    EXPECT_EQ(hostSide->callCount("fbLogOutButtonPressed"), a.logouts);
  }
}

// ---- Intro and overlays -----------------------------------------------------------------

TEST_F(ScreensTest, SkipEndsTheIntroAtOnce) {
  startGame();
  // The state is set by hand to the mode screen, the state the intro normally follows, without
  // playing through the menu.
  gm->currentState = STATE_GAME_SETTINGS;
  gm->SwitchState(STATE_INTRO_ANIM);
  step(0.6f);
  IngameIntroAnim* intro = runningLayer<IngameIntroAnim>();
  ASSERT_NE(intro, nullptr);
  ASSERT_TRUE(tapNode(itemWithCaption(intro, "SKIP")));
  EXPECT_EQ(gm->currentState, STATE_IN_GAME);
  // Runs well past the point where the untouched intro would have ended. If its timer had survived
  // the tap on SKIP, the end would be announced a second time within this wait.
  step(IngameIntroAnim::kIntroSeconds + 0.7f);  // its own end does not post again
  EXPECT_EQ(gm->currentState, STATE_IN_GAME);
  EXPECT_NE(runningLayer<GameLayer_Cric>(), nullptr);
}

// The end is pinned from both sides: at 0.05 s before the expected time the overlay must still
// play, and 0.1 s later it must be gone. For 1.1 s that means frame 63 and frame 69, with the end
// due at frame 66.
TEST_F(ScreensTest, OverlaysRunTheirWholeFrameSequenceThenLeaveAndAnnounceTheEnd) {
  const struct {
    int type;
    const char* what;
    float seconds;
    bool skip;
  } cases[] = {{ANIM_SIX, "six", 1.1f, false},
               {ANIM_FOUR, "four", 1.1f, false},
               {ANIM_OUT, "out", 1.2f, false},
               {ANIM_SIX_CELEBRATION, "six celebration", 0.5f + 1.1f + 0.5f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int ends = 0;
    // The observer counts into a local variable by reference, so it is removed at the bottom of
    // the loop, before `ends` goes out of scope. Without that the next case would also count into
    // it.
    engine::NotificationCenter::shared().addObserver(
        scene.get(), [&](engine::Ref*) { ++ends; }, "ingameAnimationRemoved");
    IngameIntroAnim* overlay = IngameIntroAnim::create(c.type);
    ASSERT_NE(overlay, nullptr);
    scene->addChild(overlay);
    // An exact comparison of floats. The celebration's length is therefore written as the sum 0.5f
    // + 1.1f + 0.5f, 2.1 s, instead of as one rounded constant.
    EXPECT_EQ(IngameIntroAnim::durationOf(static_cast<AnimationType>(c.type)), c.seconds);
    EXPECT_EQ(itemWithCaption(overlay, "SKIP") != nullptr, c.skip);
    EXPECT_EQ(overlay->background() != nullptr, c.skip) << "the stadium comes with the celebration only";
    step(c.seconds - 0.05f);
    EXPECT_EQ(ends, 0) << "still playing";
    ASSERT_EQ(runningLayer<IngameIntroAnim>(), overlay);
    ASSERT_NE(overlay->textSprite(), nullptr);
    EXPECT_TRUE(overlay->textSprite()->isVisible());
    // The overlay takes itself out of the scene in this step, so `overlay` is not used after it.
    step(0.1f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(runningLayer<IngameIntroAnim>(), nullptr);
    step(0.5f);
    EXPECT_EQ(ends, 1) << "announced once";
    engine::NotificationCenter::shared().removeAllObservers(scene.get());
  }
}

// The frame count includes the held frames, so a hold uses up files rather than adding time. With
// 11 frames, hold 4 and length 3, file 4 shows in frames 3 to 6 and the last file is 11 - 3 = 8. A
// hold of -1 means no hold, and file i+1 shows in frame i.
TEST_F(ScreensTest, TextAnimationsHoldTheirMiddleFrame) {
  // Frame i shows file i+1, but the hold file stays up for its hold length more frames.
  const struct {
    const char* prefix;
    int frames, hold, length;
    std::vector<int> files;
  } cases[] = {{"six_anim/six_", 11, 4, 3, {1, 2, 3, 4, 4, 4, 4, 5, 6, 7, 8}},
               {"four_anim/four_", 11, 4, 3, {1, 2, 3, 4, 4, 4, 4, 5, 6, 7, 8}},
               {"out_anim/", 12, 5, 3, {1, 2, 3, 4, 5, 5, 5, 5, 6, 7, 8, 9}},
               {"cheerleader/center/cheerleading0", 5, -1, -1, {1, 2, 3, 4, 5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    engine::Sprite* first = nullptr;
    engine::Animation* a = IngameIntroAnim::createCCAnimation(c.prefix, &first, c.frames, 1, 0.1f, c.hold, c.length);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(a->getFrames().size(), c.files.size());
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      // File names are the prefix, the number and ".png", such as six_anim/six_4.png. The
      // comparison is by texture pointer, so it relies on the cache giving the same texture for
      // the same path.
      engine::Texture2D* expected =
          engine::TextureCache::shared().addImage(std::string(c.prefix) + std::to_string(c.files[i]) + ".png");
      EXPECT_EQ(a->getFrames()[i]->getTexture(), expected) << "frame " << i;
    }
    EXPECT_EQ(first->getTexture(), a->getFrames()[0]->getTexture());
    // The total time is the delay times all frames, held ones included: 11 * 0.1 gives 1.1 s and
    // 12 * 0.1 gives 1.2 s, the lengths expected of the overlays above.
    EXPECT_FLOAT_EQ(a->getDuration(), 0.1f * static_cast<float>(c.frames));
  }
}

// Follows the stadium picture along the intro's time line: held at 1.5 times until 3 s, shrinking
// at 4 s, fitted to the screen by 5.2 s, and the switch to the match between 8.8 and 9.3 s.
TEST_F(ScreensTest, TheIntroZoomsOutAndEndsAfterAboutNineSeconds) {
  startGame();
  gm->currentState = STATE_GAME_SETTINGS;
  gm->SwitchState(STATE_INTRO_ANIM);
  step(kFrame);
  IngameIntroAnim* intro = runningLayer<IngameIntroAnim>();
  if (!intro) {
    // During the fade the intro is the transition's incoming scene: wait for it.
    step(0.6f);
    intro = runningLayer<IngameIntroAnim>();
  }
  ASSERT_NE(intro, nullptr);
  engine::Sprite* stadium = intro->background();
  ASSERT_NE(stadium, nullptr);
  const engine::Size bs = stadium->getContentSize();
  // The two scales that make the picture just fill the frame. They are worked out separately, so
  // the picture may end up stretched, and each axis is compared with its own value.
  const float fitX = gm->frameSize.width / bs.width, fitY = gm->frameSize.height / bs.height;
  // The clock of the intro began when it was built; `elapsed` follows it.
  float elapsed = 0.6f + kFrame;
  // Moves on to an absolute time by stepping the difference. Times must be given in rising order:
  // step() runs at least one frame even for zero or a negative wait, and the clock here would then
  // be off.
  auto until = [&](float t) {
    step(t - elapsed);
    elapsed = t;
  };
  EXPECT_FLOAT_EQ(stadium->getScaleX(), 1.5f);
  EXPECT_EQ(intro->phase(), IngameIntroAnim::kPhaseStartZoom);
  until(2.9f);
  EXPECT_FLOAT_EQ(stadium->getScaleX(), 1.5f) << "held at 1.5x for 3 s";
  // The phase already reads as zooming while the scale is still held, so the phase alone does not
  // tell whether the picture has begun to shrink.
  EXPECT_EQ(intro->phase(), IngameIntroAnim::kPhaseZooming);
  until(4.0f);
  EXPECT_LT(stadium->getScaleX(), 1.5f);
  EXPECT_GT(stadium->getScaleX(), fitX);
  until(5.2f);
  EXPECT_NEAR(stadium->getScaleX(), fitX, 1e-4);
  EXPECT_NEAR(stadium->getScaleY(), fitY, 1e-4);
  EXPECT_EQ(intro->zoomStep(), 1);
  // Finished refers to the zoom, not the intro: the intro stays up for about another four seconds.
  EXPECT_EQ(intro->phase(), IngameIntroAnim::kPhaseFinished);
  ASSERT_TRUE(backKey());  // does nothing while the animation runs
  EXPECT_EQ(gm->currentState, STATE_INTRO_ANIM);
  until(8.8f);
  EXPECT_EQ(gm->currentState, STATE_INTRO_ANIM);
  until(9.3f);
  EXPECT_EQ(gm->currentState, STATE_IN_GAME);
}

// The fall is counted per frame, not per second, so a frame of 0.1 s moves a piece no further than
// one of 1/60 s.
TEST_F(ScreensTest, TheIntrosConfettiFallsAFixedDistanceEveryFrame) {
  startGame();
  gm->currentState = STATE_GAME_SETTINGS;
  gm->SwitchState(STATE_INTRO_ANIM);
  step(2.5f);  // the per-frame update runs from 2 s on
  IngameIntroAnim* intro = runningLayer<IngameIntroAnim>();
  ASSERT_NE(intro, nullptr);
  engine::Sprite* piece = intro->confetti(0);
  ASSERT_NE(piece, nullptr);
  // Whatever the frame's length.
  for (float dt : {1.0f / 60, 1.0f / 30, 0.1f}) {
    SCOPED_TRACE(dt);
    const float before = piece->getPositionY();
    // Calls stepFrame directly because step() runs frames of 1/60 s and could not vary the length.
    engine::Director::shared().stepFrame(dt);
    const float after = piece->getPositionY();
    // A piece may reach the bottom in just this frame and be put back to the top, which makes its
    // y grow. That is as valid as a fall, so the test accepts either.
    if (after < before) {
      EXPECT_NEAR(before - after, IngameIntroAnim::kConfettiStep, 1e-3);
    } else {
      EXPECT_GT(after, gm->frameSize.height) << "back at its start above the screen";
    }
  }
}

// The cases cover a real range, a fixed number, none and all ten lights. The frames add up as 4
// cases * 60 ticks * 6 frames = 1,440.
TEST_F(ScreensTest, FlashLightsSitOnThePictureAndLightBetweenTheLimits) {
  // Only the lights' state is checked: 1,440 frames of a full-screen picture need not be drawn.
  engine::Director::shared().setDrawingEnabled(false);
  const struct {
    int minLit, maxLit;
  } cases[] = {{2, 6}, {3, 3}, {0, 0}, {10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.minLit) + ".." + std::to_string(c.maxLit));
    engine::Sprite* picture = engine::Sprite::create("start_intro_bg.jpg");
    scene->addChild(picture);
    const engine::Size ps = picture->getContentSize();
    // The points are given in pixels of a 1320 x 1980 picture, counted from the top left, whatever
    // size the loaded picture has.
    FlashLight* lights = FlashLight::create(picture, engine::Size(1320, 1980),
                                            {engine::Vec2(40, 419), engine::Vec2(1288, 1131), engine::Vec2(880, 427),
                                             engine::Vec2(332, 355), engine::Vec2(308, 695), engine::Vec2(68, 1023),
                                             engine::Vec2(276, 1091), engine::Vec2(1148, 347), engine::Vec2(1272, 691),
                                             engine::Vec2(1088, 947)},
                                            "flash_light.png", true, false);
    ASSERT_NE(lights, nullptr);
    ASSERT_EQ(lights->lights().size(), 10u);
    // The first point, mapped onto the picture with its origin at the top left.
    EXPECT_NEAR(lights->lights()[0]->getPositionX(), 40.0f / 1320 * ps.width, 1e-3);
    EXPECT_NEAR(lights->lights()[0]->getPositionY(), ps.height - 419.0f / 1980 * ps.height, 1e-3);
    lights->startAnimation(0.1f, c.minLit, c.maxLit);
    std::set<int> seen;
    for (int tick = 0; tick < 60; ++tick) {
      // Six frames, as long as the interval given to startAnimation, so the number of lit lights
      // is sampled about once per change.
      step(0.1f);
      const int lit = lights->litCount();
      EXPECT_GE(lit, c.minLit);
      EXPECT_LE(lit, c.maxLit);
      seen.insert(lit);
    }
    // With equal limits the count cannot vary, so a change is asked for just in the 2 to 6 case.
    if (c.minLit != c.maxLit) {
      EXPECT_GT(seen.size(), 1u) << "the count changes from tick to tick";
    }
    lights->removeAllFlashLights();
    EXPECT_TRUE(lights->lights().empty());
    picture->removeFromParent();
  }
  // The switch sits on the shared director, outside this test's own objects, so it is put back
  // here.
  engine::Director::shared().setDrawingEnabled(true);
}

// ---- Mode screen ------------------------------------------------------------------------

TEST_F(ScreensTest, ModeScreenResumesASavedTournamentOrStartsAfresh) {
  const struct {
    const char* what;
    bool resume;
    int expectedState;
    bool savedAfter;
  } cases[] = {{"RESUME", true, STATE_IN_GAME, true}, {"START", false, STATE_INTRO_ANIM, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MainMenuLayer* menu = startGame();
    ASSERT_NE(menu, nullptr);
    store().setBool("GDS_IS_DATA_SAVED", true);
    tapMode(menu, MainMenuLayer::kTournament);
    step(kFrame);
    GameSettingsLayer* modes = runningLayer<GameSettingsLayer>();
    ASSERT_NE(modes, nullptr);
    EXPECT_NE(labelWithText(modes, "TOURNAMENT"), nullptr);
    ASSERT_NE(modes->resumeButton, nullptr);
    ASSERT_NE(modes->startButton, nullptr);
    ASSERT_TRUE(tapNode(c.resume ? modes->resumeButton : modes->startButton));
    EXPECT_EQ(gm->currentState, c.expectedState);
    EXPECT_EQ(store().getBool("GDS_IS_DATA_SAVED"), c.savedAfter);
    EXPECT_EQ(gm->totalOvers, 100);
    EXPECT_EQ(gm->targetRuns, -1);
    // The intro is not played to its end here, so the manager is taken off that announcement
    // before the next case starts the game again.
    engine::NotificationCenter::shared().removeObserver(gm, "ingameAnimationRemoved");
  }
}

/// The mode screen of quick play reached from the menu, with the energy and refill start
/// stored just before (the day's full refill already done).
class ModeScreenTest : public ScreensTest {
 protected:
  // The values are stored after the launch, so that the menu's own set-up of the energy clock
  // cannot replace them, and before the tap, because the mode screen reads them when it opens.
  // Returns null if the menu or the mode screen did not come up.
  GameSettingsLayer* openQuickPlay(int energy, const std::string& start) {
    MainMenuLayer* menu = startGame();
    if (!menu) return nullptr;
    store().setString("GDS_CURR_TIMESTAMP_LOCAL", std::to_string(now));
    store().setInt("GDS_TR_LIVES2V19", energy);
    store().setString("GDS_START_NEW_TIMERV19", start);
    tapMode(menu, MainMenuLayer::kQuickPlay);
    step(kFrame);
    return runningLayer<GameSettingsLayer>();
  }
  static engine::Node* node(GameSettingsLayer* s, int tag) { return s->getChildByTag(tag); }
  static std::string text(GameSettingsLayer* s, int tag) {
    auto* l = dynamic_cast<engine::Label*>(s->getChildByTag(tag));
    return l ? l->getString() : "<none>";
  }
};

// The countdown shows 600 minus the seconds since the period began: 1 s gives 599, shown as 09:59,
// and 299 s gives 05:01. The exception is the very start of a period, which shows as 00:00 and not
// as 10:00.
TEST_F(ModeScreenTest, TheRefillCountdownShowsBelowTheMaximumOnly) {
  const struct {
    const char* what;
    int energy;
    long startAgo;  // seconds before now the refill period began
    const char* energyText;
    bool countdown;
    const char* countdownText;
    int storedEnergy;
  } cases[] = {
      {"full", 100, 0, "100%", false, nullptr, 100},
      {"above the maximum: clamped and written back", 130, 0, "100%", false, nullptr, 100},
      {"one below, the period just begun", 99, 0, "99%", true, "00:00", 99},
      {"one below, a second into the period", 99, 1, "99%", true, "09:59", 99},
      {"half way", 50, 299, "50%", true, "05:01", 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameSettingsLayer* modes = openQuickPlay(c.energy, std::to_string(now - c.startAgo));
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(text(modes, GameSettingsLayer::kEnergyLabelTag), c.energyText);
    // The stored value is checked besides the label, because too high a value has to be corrected
    // in the store as well: 130 becomes 100.
    EXPECT_EQ(store().getInt("GDS_TR_LIVES2V19"), c.storedEnergy);
    for (int tag : {GameSettingsLayer::kTimerPlateTag, GameSettingsLayer::kNextRefillLabelTag,
                    GameSettingsLayer::kCountdownLabelTag})
      EXPECT_EQ(node(modes, tag)->isVisible(), c.countdown) << tag;
    if (c.countdown) {
      EXPECT_EQ(text(modes, GameSettingsLayer::kCountdownLabelTag), c.countdownText);
      EXPECT_EQ(text(modes, GameSettingsLayer::kNextRefillLabelTag), "Next 10% energy");
      // A second later the countdown follows the clock.
      ++now;
      step(kFrame);
      // Seconds left after the extra second. The case that began at 00:00 now gives 600 - 0 - 1 =
      // 599, shown as 09:59, so the odd first display lasts one second.
      const long left = 600 - c.startAgo - 1;
      EXPECT_EQ(text(modes, GameSettingsLayer::kCountdownLabelTag),
                formatText("%.2ld:%.2ld", left / 60, left % 60));
    }
    ASSERT_TRUE(tapNode(itemWithCaption(modes, "BACK")));
    step(0.6f);
  }
}

// The period began 598 s ago, so 2 s are left and moving the clock by 2 ends it. 50 becomes 60 and
// a new period starts. 95 would become 105, is held at 100, and the countdown goes away.
TEST_F(ModeScreenTest, TheEndOfAPeriodRefillsAndTheLastRefillStopsTheCountdown) {
  const struct {
    const char* what;
    int energy;
    int after;
    bool countdownAfter;
  } cases[] = {{"a refill, more to come", 50, 60, true}, {"the refill that fills up", 95, 100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameSettingsLayer* modes = openQuickPlay(c.energy, std::to_string(now - 598));
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(text(modes, GameSettingsLayer::kCountdownLabelTag), "00:02");
    now += 2;
    step(kFrame);
    EXPECT_EQ(store().getInt("GDS_TR_LIVES2V19"), c.after);
    EXPECT_EQ(text(modes, GameSettingsLayer::kEnergyLabelTag), std::to_string(c.after) + "%");
    EXPECT_EQ(node(modes, GameSettingsLayer::kCountdownLabelTag)->isVisible(), c.countdownAfter);
    if (c.countdownAfter) {
      // The new period is counted from the moment of the refill, so the stored start must move to
      // the present or the next frame would refill again.
      EXPECT_EQ(store().getString("GDS_START_NEW_TIMERV19"), std::to_string(now));
    }
    // Nothing more happens at the maximum however long the screen stays.
    now += 1200;
    step(kFrame);
    // 1,200 s are two whole periods, yet a frame with the screen open pays just one refill: 60
    // becomes 70, not 80. Time away is paid in full only by way of the background flag, as the
    // next test shows.
    EXPECT_EQ(store().getInt("GDS_TR_LIVES2V19"), std::min(100, c.after + (c.countdownAfter ? 10 : 0)));
    ASSERT_TRUE(tapNode(itemWithCaption(modes, "BACK")));
    step(0.6f);
  }
}

// The start lies 100 s back and 1,300 s pass, 1,400 s together. That is two whole periods, worth 2
// * 10 energy, and 200 s of the third, which leaves 400 s, shown as 06:40.
TEST_F(ModeScreenTest, BackFromTheBackgroundTheTimeAwayCountsInFull) {
  GameSettingsLayer* modes = openQuickPlay(50, std::to_string(now - 100));
  ASSERT_NE(modes, nullptr);
  // Twenty-one minutes away: two whole periods and 100 s more into the third.
  now += 2 * 600 + 100;
  // The flag tells the screen to count whole periods instead of paying a single refill. One frame
  // uses it up, and it must be off afterwards so that the time away is not paid twice.
  gm->isBackFromBackground = true;
  step(kFrame);
  EXPECT_FALSE(gm->isBackFromBackground);
  EXPECT_EQ(store().getInt("GDS_TR_LIVES2V19"), 70);
  EXPECT_EQ(text(modes, GameSettingsLayer::kEnergyLabelTag), "70%");
  EXPECT_EQ(text(modes, GameSettingsLayer::kCountdownLabelTag), "06:40");
}

TEST_F(ModeScreenTest, AnEmptyRefillStartCountsAsZeroAndRefillsAtOnce) {
  GameSettingsLayer* modes = openQuickPlay(50, std::to_string(now));
  ASSERT_NE(modes, nullptr);
  store().setString("GDS_START_NEW_TIMERV19", "");  // emptied while the screen shows
  step(kFrame);
  // A single refill of 10 is paid, however far back the start seems to lie, and the new period
  // begins now. Hence the countdown reads 00:00, as at the start of any period.
  EXPECT_EQ(store().getInt("GDS_TR_LIVES2V19"), 60);
  EXPECT_EQ(store().getString("GDS_START_NEW_TIMERV19"), std::to_string(now));
  EXPECT_EQ(text(modes, GameSettingsLayer::kCountdownLabelTag), "00:00");
}

// Eight fixed seeds give a repeatable spread of draws. Each draw must keep wickets and runs per
// over in step: the more wickets, the higher the rate asked for.
TEST_F(ModeScreenTest, QuickPlayStartWritesATargetInItsBandAndLeavesTheOversChoice) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    GameManager::useSeededRandomSources(seed);
    GameSettingsLayer* modes = openQuickPlay(100, std::to_string(now));
    ASSERT_NE(modes, nullptr);
    // 7 is a marker that START must leave alone; it is compared again after the tap.
    gm->oversChoice = 7;
    ASSERT_TRUE(tapNode(modes->startButton));
    ASSERT_EQ(gm->currentState, STATE_INTRO_ANIM);
    EXPECT_EQ(gm->oversChoice, 7);
    EXPECT_FALSE(gm->isChallengeWithFriend);
    ASSERT_TRUE(gm->totalOvers == 5 || gm->totalOvers == 10 || gm->totalOvers == 15) << gm->totalOvers;
    // The target is a whole number of runs per over times the overs, so the division below is
    // exact. For example 10 overs at 16 give 160, which belongs to 3 wickets.
    ASSERT_EQ(gm->targetRuns % gm->totalOvers, 0);
    const int rate = gm->targetRuns / gm->totalOvers;
    switch (gm->totalWickets) {
      case 2: EXPECT_TRUE(rate >= 10 && rate <= 14) << rate; break;
      case 3: EXPECT_TRUE(rate >= 15 && rate <= 18) << rate; break;
      case 5: EXPECT_TRUE(rate >= 20 && rate <= 24) << rate; break;
      default: ADD_FAILURE() << "wickets " << gm->totalWickets;
    }
    // As in the resume test, the intro is left before its end, so the manager must not hear of it
    // while the next seed is being played.
    engine::NotificationCenter::shared().removeObserver(gm, "ingameAnimationRemoved");
    gm->currentState = STATE_MAIN_MENU;
  }
}

TEST_F(ScreensTest, TheTournamentsExtrasAskTheHost) {
  const struct {
    bool tournamentAvailable;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tournamentAvailable);
    // Stored before the game starts, so it is in place when the mode screen is built.
    store().setBool("tournament_available", c.tournamentAvailable);
    MainMenuLayer* menu = startGame();
    ASSERT_NE(menu, nullptr);
    // The host's calls are counted exactly below, so the calls of the previous case and of this
    // launch have to go first.
    hostSide->clearCalls();
    tapMode(menu, MainMenuLayer::kTournament);
    step(kFrame);
    GameSettingsLayer* modes = runningLayer<GameSettingsLayer>();
    ASSERT_NE(modes, nullptr);
    ASSERT_TRUE(tapNode(modes->leaderboardButton));
    EXPECT_TRUE(called(event("BTN_LEADERBOARD")));
    EXPECT_EQ(hostSide->callCount("socialWrapper_openLeaderboard"), 1);
    // The tap's own result is compared with the setting: with no tournament on offer the two
    // buttons cannot be pressed, and so the host must not be called either.
    EXPECT_EQ(tapNode(modes->tncButton), c.tournamentAvailable);
    EXPECT_EQ(tapNode(modes->winnersButton), c.tournamentAvailable);
    EXPECT_EQ(hostSide->callCount("showTNC"), c.tournamentAvailable ? 1 : 0);
    EXPECT_EQ(hostSide->callCount("showWinnersTab"), c.tournamentAvailable ? 1 : 0);
    EXPECT_EQ(gm->currentState, STATE_GAME_SETTINGS);
    ASSERT_TRUE(backKey());
    EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
    step(0.6f);
  }
}

TEST_F(ScreensTest, QuickPlayHidesTheLeaderboard) {
  MainMenuLayer* menu = startGame();
  ASSERT_NE(menu, nullptr);
  tapMode(menu, MainMenuLayer::kQuickPlay);
  step(kFrame);
  GameSettingsLayer* modes = runningLayer<GameSettingsLayer>();
  ASSERT_NE(modes, nullptr);
  ASSERT_NE(modes->leaderboardButton, nullptr);
  // The button is built in quick play too and merely hidden, so code may use the pointer in either
  // mode but must not take it as a sign that the button shows.
  EXPECT_FALSE(modes->leaderboardButton->isVisible());
  EXPECT_NE(labelWithText(modes, "BEAT THE TARGET CHALLENGE"), nullptr);
  // The 20 comes from the quick play cost stored in SetUp, so this also checks that the text
  // follows the setting.
  EXPECT_NE(labelWithText(modes, "NEW MATCH WILL CONSUME\n20% ENERGY"), nullptr);
}

// Versus has no start button. The random button sends a request to the host, and it is the host's
// answer, posted here by hand, that starts the match.
TEST_F(ScreensTest, VersusAsksTheHostForAnOpponentAndItsAnswerStartsTheChallenge) {
  MainMenuLayer* menu = startGame();
  ASSERT_NE(menu, nullptr);
  tapMode(menu, MainMenuLayer::kVersus);
  step(kFrame);
  GameSettingsLayer* modes = runningLayer<GameSettingsLayer>();
  ASSERT_NE(modes, nullptr);
  EXPECT_NE(labelWithText(modes, "VERSUS"), nullptr);
  EXPECT_EQ(modes->startButton, nullptr);
  ASSERT_NE(modes->randomButton, nullptr);
  hostSide->config().opponentScore = -1;  // match-making finds a new opponent
  ASSERT_TRUE(tapNode(modes->randomButton));
  EXPECT_TRUE(called(event("BTN_PLAY_RANDOM")));
  EXPECT_EQ(hostSide->callCount("getRandomBuddy"), 1);
  // A second press soon after the first must not ask for another opponent, so the count stays at
  // 1.
  ASSERT_TRUE(tapNode(modes->randomButton));  // within 2 s: ignored
  EXPECT_EQ(hostSide->callCount("getRandomBuddy"), 1);
  engine::NotificationCenter::shared().postNotification("cppAfterFrndList");
  // Checked without a frame in between: the switch happens while the notification is being
  // delivered.
  EXPECT_EQ(gm->currentState, STATE_INTRO_ANIM);
  EXPECT_TRUE(gm->isChallengeWithFriend);
  EXPECT_EQ(gm->challengeTurn, 0);
  EXPECT_EQ(gm->targetRuns, 10000);
  // A late second answer after leaving does nothing.
  engine::NotificationCenter::shared().postNotification("cppAfterFrndList2");
  EXPECT_EQ(gm->currentState, STATE_INTRO_ANIM);
}

// ---- Help pages ---------------------------------------------------------------------------

class HelpPagesTest : public ScreensTest {
 protected:
  /// Help, opened from the main menu's drop-down.
  HelpLayer* openHelp() {
    MainMenuLayer* menu = startGame();
    if (!menu) return nullptr;
    openSettings(menu);
    EXPECT_TRUE(tapNode(menu->helpButton));
    step(kFrame);
    return runningLayer<HelpLayer>();
  }
  /// A finger put down at (x, 500), moved by dx and lifted (unless `lift` is false),
  /// through the input queue, in one frame.
  static void swipe(float x, float dx, bool lift = true) {
    // The input queue takes frame pixels while the tests think in design points, so both ends of
    // the swipe are converted first.
    engine::View* view = engine::Director::shared().getView();
    const engine::Vec2 from = view->designToFramePixels(engine::Vec2(x, 500));
    const engine::Vec2 to = view->designToFramePixels(engine::Vec2(x + dx, 500));
    view->queueTouchBegan(0, from.x, from.y);
    // Down, move and lift are queued together and delivered by the single frame below, so a swipe
    // takes one frame whatever its length.
    view->queueTouchMoved(0, to.x, to.y);
    // Without the lift, finger 0 stays down after the call. The caller has to queue its end, with
    // the same id, before another swipe.
    if (lift) view->queueTouchEnded(0, to.x, to.y);
    engine::Director::shared().stepFrame(kFrame);
  }
  /// The pager's x once its move has ended.
  float settledX(PageScrollLayer* pager) {
    // Waits slightly longer than the move lasts, so the position read is the resting one and not a
    // point on the way.
    step(PageScrollLayer::kMoveSeconds + 0.05f);
    return pager->getPositionX();
  }
};

TEST_F(HelpPagesTest, SevenPagesWithTheirTitlesPicturesAndTexts) {
  HelpLayer* help = openHelp();
  ASSERT_NE(help, nullptr);
  ASSERT_NE(help->pager, nullptr);
  EXPECT_EQ(help->pager->getPageCount(), 7);
  // Page numbers count from 1, while the list of pages and pageText() count from 0. Page 1 is
  // therefore pages[0], at x = 0.
  EXPECT_EQ(help->pager->getCurrentPage(), 1);
  EXPECT_EQ(help->pager->getPageWidth(), 640);
  const char* titles[] = {"Tournament", "Quick Play", "Versus", "Spin Wheel", "Score Multiplier", "Extra Wicket",
                          "No Ads"};
  auto pages = childrenOf<engine::Layer>(help->pager);
  ASSERT_EQ(pages.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(titles[i]);
    EXPECT_FLOAT_EQ(pages[i]->getPositionX(), 640.0f * i);
    EXPECT_NE(labelWithText(pages[i], titles[i]), nullptr);
    // The text twice: a black copy one point off, under the other.
    int copies = 0;
    // Adds 1 for each label whose text matches. One copy would mean that the shadow or the text
    // itself is missing.
    for (engine::Label* l : descendantsOf<engine::Label>(pages[i])) copies += l->getString() == HelpLayer::pageText(i);
    EXPECT_EQ(copies, 2);
  }
  // The last two pages share one text, so the title is what tells them apart.
  EXPECT_EQ(HelpLayer::pageText(6), HelpLayer::pageText(5));
  EXPECT_NE(labelWithText(help, "HELP"), nullptr);
}

// The swipe must be longer than the limit, not equal to it: 640 / 9 is cut to 71, so 71 springs
// back and 72 turns. On the first and last page even 300 points outwards change nothing.
TEST_F(HelpPagesTest, ASwipeTurnsThePageOnlyWhenLongerThanANinthAndWithinTheEnds) {
  // A ninth of 640 is 71 (whole numbers): 71 stays, 72 turns.
  const struct {
    const char* what;
    int startPage;
    float dx;
    int page;
  } cases[] = {
      {"left, long enough", 1, -100, 2},
      {"left, just past a ninth", 1, -72, 2},
      {"left, exactly a ninth", 1, -71, 1},
      {"left, short", 3, -40, 3},
      {"right, long enough", 3, 150, 2},
      {"right, short", 3, 70, 3},
      {"right on the first page", 1, 300, 1},
      {"left on the last page", 7, -300, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HelpLayer* help = openHelp();
    ASSERT_NE(help, nullptr);
    PageScrollLayer* pager = help->pager;
    // Gets to the start page as a player would, with swipes of 200 that turn one page each.
    // Waiting for each move keeps them apart.
    for (int p = 1; p < c.startPage; ++p) {
      swipe(500, -200);
      settledX(pager);
    }
    ASSERT_EQ(pager->getCurrentPage(), c.startPage);
    swipe(320, c.dx);
    EXPECT_EQ(pager->getCurrentPage(), c.page);
    // The whole strip moves, not the single pages: page 1 rests at 0, page 2 at -640 and page 7 at
    // -3840.
    EXPECT_FLOAT_EQ(settledX(pager), (1.0f - c.page) * 640);
    ASSERT_TRUE(backKey());
    EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
    step(0.6f);
  }
}

// The current page changes when the move starts, not when it ends, so a quick second swipe is
// measured from the page being moved to and not from where the strip happens to be.
TEST_F(HelpPagesTest, ThePagesFollowTheFingerAndASecondSwipeDuringTheMoveCountsFromTheNewPage) {
  HelpLayer* help = openHelp();
  ASSERT_NE(help, nullptr);
  PageScrollLayer* pager = help->pager;
  swipe(400, -50, /*lift=*/false);
  EXPECT_FLOAT_EQ(pager->getPositionX(), -50) << "held down: the pages follow the finger";
  engine::View* view = engine::Director::shared().getView();
  // Lifted at 350, where the finger already was after moving 50 to the left from 400, so the lift
  // adds nothing to the length.
  const engine::Vec2 up = view->designToFramePixels(engine::Vec2(350, 500));
  view->queueTouchEnded(0, up.x, up.y);
  step(kFrame);
  EXPECT_EQ(pager->getCurrentPage(), 1) << "50 is short of a ninth";
  settledX(pager);

  swipe(500, -200);
  EXPECT_EQ(pager->getCurrentPage(), 2) << "current as soon as the move starts";
  step(0.1f);  // the move has a while to run
  swipe(500, -200);
  EXPECT_EQ(pager->getCurrentPage(), 3);
  // Page 3 rests at -2 * 640 = -1280. The second swipe has replaced the target of the first, and
  // the strip does not stop at page 2.
  EXPECT_FLOAT_EQ(settledX(pager), -2 * 640.0f);
}

TEST_F(HelpPagesTest, BackButtonAndBackKeyReturnToTheMenu) {
  for (bool button : {true, false}) {
    SCOPED_TRACE(button ? "BACK" : "back key");
    HelpLayer* help = openHelp();
    ASSERT_NE(help, nullptr);
    if (button)
      ASSERT_TRUE(tapNode(itemWithCaption(help, "BACK")));
    else
      ASSERT_TRUE(backKey());
    EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
    // The pager is read right after the state change, before the frames that bring in the menu;
    // after those, `help` must not be used.
    EXPECT_EQ(help->pager->getCurrentPage(), 1) << "BACK is not a swipe";
    step(0.6f);
    EXPECT_NE(runningLayer<MainMenuLayer>(), nullptr);
  }
}

}  // namespace
