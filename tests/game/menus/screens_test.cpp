// The screens reached through GameManager::SwitchState on the headless director:
// main menu, mode screen, intro, match stand-in and help, with taps and the back key
// delivered through the engine's input dispatch.
#include "engine/notification_center.h"
#include "game/menus/screen_fixture.h"
#include "game/match/game_layer_cric.h"
#include "game/menus/coins_in_app.h"
#include "game/menus/game_settings_layer.h"
#include "game/menus/help_layer.h"
#include "game/menus/ingame_intro_anim.h"
#include "game/menus/main_menu_layer.h"
#include "game/menus/out_of_energy.h"
#include "game/menus/popup_layer.h"

using testsupport::ScreenTest;

namespace {

class ScreensTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    store().setInt("EnergylossperplayV19_tr", 20);
    store().setInt("EnergylossperplayV19_qp", 20);
    store().setInt("EnergylossperplayV19_ch", 20);
    store().setInt("EnergyRefillSecondsV19", 600);
    store().setInt("EnergyRefillAmountV19", 10);
  }

  /// Launch: the start state shows the first main menu.
  MainMenuLayer* startGame() {
    gm->SwitchState(STATE_START);
    step(1.0f / 60);
    return runningLayer<MainMenuLayer>();
  }
  static engine::MenuItem* itemTagged(const engine::Node* root, int tag) {
    for (engine::MenuItem* item : descendantsOf<engine::MenuItem>(root))
      if (item->getTag() == tag) return item;
    return nullptr;
  }
  void tapMode(MainMenuLayer* menu, int mode) {
    engine::MenuItem* button = itemTagged(menu->menu, mode);
    ASSERT_NE(button, nullptr);
    tap(button);
  }
};

TEST_F(ScreensTest, QuickPlayRunsFromTheMenuThroughModeScreenAndIntroIntoAMatchAndBack) {
  MainMenuLayer* menu = startGame();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
  EXPECT_EQ(store().getInt("GDS_TR_LIVES2V19"), 100);  // the menu started the energy clock

  tapMode(menu, MainMenuLayer::kQuickPlay);
  EXPECT_EQ(gm->currentState, STATE_GAME_SETTINGS);
  EXPECT_EQ(gm->playType, 0);
  step(1.0f / 60);  // no transition
  GameSettingsLayer* modes = runningLayer<GameSettingsLayer>();
  ASSERT_NE(modes, nullptr);
  EXPECT_NE(labelWithText(modes, "QUICK PLAY"), nullptr);
  EXPECT_NE(labelWithText(modes, "100%"), nullptr);
  ASSERT_NE(modes->startButton, nullptr);
  EXPECT_EQ(modes->resumeButton, nullptr);

  tap(modes->startButton);
  EXPECT_EQ(gm->currentState, STATE_INTRO_ANIM);
  EXPECT_EQ(gm->getMatchRecords(0), 1);
  EXPECT_TRUE(gm->totalOvers == 5 || gm->totalOvers == 10 || gm->totalOvers == 15);
  EXPECT_GE(gm->targetRuns, 50);
  EXPECT_LE(gm->targetRuns, 360);
  step(0.6f);
  EXPECT_NE(runningLayer<IngameIntroAnim>(), nullptr);
  step(IngameIntroAnim::kIntroSeconds + 0.2f);  // the intro ends by itself
  EXPECT_EQ(gm->currentState, STATE_IN_GAME);
  step(0.6f);
  GameLayer_Cric* match = runningLayer<GameLayer_Cric>();
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match, gm->gameLayer);

  gm->SwitchState(STATE_MAIN_MENU);  // as the match's result screens do
  step(0.6f);
  menu = runningLayer<MainMenuLayer>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu, gm->mainMenuLayer);
}

TEST_F(ScreensTest, RecordedMainMenuPointerIsClearedWhenTheMenuIsDestroyed) {
  ASSERT_NE(startGame(), nullptr);
  gm->SwitchState(STATE_MAIN_MENU);
  step(0.6f);
  MainMenuLayer* menu = runningLayer<MainMenuLayer>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(gm->mainMenuLayer, menu);
  // Replaced behind the manager's back (no SwitchState): the menu's own end clears it.
  const long live = engine::Ref::liveCount();
  engine::Director::shared().replaceScene(engine::Scene::create());
  step(0.2f);
  ASSERT_LT(engine::Ref::liveCount(), live);  // the menu and its scene are gone
  EXPECT_EQ(gm->mainMenuLayer, nullptr);
}

TEST_F(ScreensTest, HelpOpensFromTheMenuAndItsBackKeyReturns) {
  MainMenuLayer* menu = startGame();
  ASSERT_NE(menu, nullptr);
  menu->cb_help(nullptr);
  EXPECT_EQ(gm->currentState, STATE_HELP);
  step(1.0f / 60);
  ASSERT_NE(runningLayer<HelpLayer>(), nullptr);
  EXPECT_TRUE(called(event("BTN_HELP")));
  pressBackKey();
  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
  step(0.6f);
  EXPECT_NE(runningLayer<MainMenuLayer>(), nullptr);
}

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
    store().setInt("GDS_TR_LIVES2V19", c.energy);
    store().setBool("GDS_IS_DATA_SAVED", c.saved);
    tapMode(menu, c.mode);
    EXPECT_EQ(gm->currentState, c.expectedState);
    EXPECT_EQ(menu->getChildByTag(88868) != nullptr, c.outOfEnergy);
    EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kResumePopupTag) != nullptr, c.resumePopup);
    if (c.mode == MainMenuLayer::kVersus) {
      EXPECT_TRUE(gm->isVersusSelected);
    }
    step(1.0f / 60);
    gm->currentState = STATE_MAIN_MENU;  // the next case starts afresh
  }
}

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
    store().setInt("CoinsForFullEnergy", 40);
    store().setInt("GDS_MyVuduDarav", 40);
    tapMode(menu, MainMenuLayer::kQuickPlay);
    auto* ooe = dynamic_cast<OutOfEnergy*>(menu->getChildByTag(88868));
    ASSERT_NE(ooe, nullptr);
    step(1.0f / 60);
    if (c.buy)
      tap(ooe->coinsBox);
    else
      tap(itemWithCaption(ooe, "BACK"));
    EXPECT_EQ(gm->currentState, c.expectedState);
    EXPECT_EQ(gm->getMyVuduDarav(), c.buy ? 0 : 40);
    if (c.buy) {
      EXPECT_TRUE(called(eventWith("CC_ECONOMY", "CC_SPEND", "NBR_40")));
    }
    step(1.0f / 60);
    gm->currentState = STATE_MAIN_MENU;
  }
}

TEST_F(ScreensTest, TournamentResumePopupResumesTheSavedMatchOrRestartsIt) {
  const struct {
    const char* what;
    const char* button;
    int energy;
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
    gm->playType = 1;
    store().setBool("GDS_IS_DATA_SAVED", true);
    store().setInt("GDS_TR_LIVES2V19", c.energy);
    menu->showTournamentResume();
    ASSERT_TRUE(menu->isCoinPurchaseOn);
    tapMode(menu, MainMenuLayer::kQuickPlay);  // quiet while the pop-up is up
    EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
    auto* popup = dynamic_cast<PopupLayer*>(menu->getChildByTag(MainMenuLayer::kResumePopupTag));
    ASSERT_NE(popup, nullptr);
    step(1.0f / 60);
    tap(itemWithCaption(popup, c.button));
    EXPECT_EQ(gm->currentState, c.expectedState);
    EXPECT_EQ(store().getBool("GDS_IS_DATA_SAVED"), c.savedAfter);
    if (c.expectedState == STATE_IN_GAME) {
      EXPECT_EQ(gm->totalOvers, 100);
      EXPECT_EQ(gm->targetRuns, -1);
      EXPECT_EQ(gm->totalWickets, 5);
    }
    EXPECT_EQ(menu->getChildByTag(88868) != nullptr, c.outOfEnergy);
    step(1.0f / 60);
    gm->currentState = STATE_MAIN_MENU;
  }
}

TEST_F(ScreensTest, MenuBackKeyOpensTheExitQuestionAndASecondPressClosesIt) {
  MainMenuLayer* menu = startGame();
  ASSERT_NE(menu, nullptr);
  auto openExitQuestion = [&] {
    pressBackKey();
    return dynamic_cast<PopupLayer*>(menu->getChildByTag(MainMenuLayer::kExitPopupTag));
  };
  PopupLayer* popup = openExitQuestion();
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(labelWithText(popup, "Exit the game?"), nullptr);
  EXPECT_TRUE(menu->isCoinPurchaseOn);
  pressBackKey();
  EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kExitPopupTag), nullptr);
  EXPECT_FALSE(menu->isCoinPurchaseOn);

  // CANCEL closes it too; EXIT leaves the game.
  popup = openExitQuestion();
  ASSERT_NE(popup, nullptr);
  step(1.0f / 60);
  tap(itemWithCaption(popup, "CANCEL"));
  EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kExitPopupTag), nullptr);
  EXPECT_FALSE(menu->isCoinPurchaseOn);
  popup = openExitQuestion();
  ASSERT_NE(popup, nullptr);
  step(1.0f / 60);
  tap(itemWithCaption(popup, "EXIT"));
  EXPECT_TRUE(called(event("BTN_EXIT")));
  step(1.0f / 60);
  EXPECT_TRUE(engine::Director::shared().isEnded());
}

TEST_F(ScreensTest, BackKeyWithTheCoinShopUpClosesTheShopNotTheScreen) {
  MainMenuLayer* menu = startGame();
  ASSERT_NE(menu, nullptr);
  tap(menu->menu->getChildren().front());  // the coins button
  ASSERT_NE(menu->coinInAppLayer, nullptr);
  EXPECT_TRUE(called(eventWith("MAIN_MENU", "ITEM_SELECTED", "INAPP")));
  tapMode(menu, MainMenuLayer::kQuickPlay);  // quiet while the shop is up
  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
  step(1.0f / 60);
  pressBackKey();
  EXPECT_EQ(menu->coinInAppLayer, nullptr);
  EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kExitPopupTag), nullptr);
  EXPECT_TRUE(called(event("MM_INAPP_CANCELLED")));
  step(1.0f / 60);
  pressBackKey();  // the bare menu again: the exit question
  EXPECT_NE(menu->getChildByTag(MainMenuLayer::kExitPopupTag), nullptr);
}

TEST_F(ScreensTest, SkipEndsTheIntroAtOnce) {
  startGame();
  gm->currentState = STATE_GAME_SETTINGS;
  gm->SwitchState(STATE_INTRO_ANIM);
  step(0.6f);
  IngameIntroAnim* intro = runningLayer<IngameIntroAnim>();
  ASSERT_NE(intro, nullptr);
  tap(itemWithCaption(intro, "SKIP"));
  EXPECT_EQ(gm->currentState, STATE_IN_GAME);
  step(IngameIntroAnim::kIntroSeconds + 0.7f);  // its own end does not post again
  EXPECT_EQ(gm->currentState, STATE_IN_GAME);
  EXPECT_NE(runningLayer<GameLayer_Cric>(), nullptr);
}

TEST_F(ScreensTest, OverlayAnimationsLeaveTheirParentAndAnnounceTheEnd) {
  const struct {
    int type;
    const char* text;
  } cases[] = {{ANIM_SIX, "SIX"}, {ANIM_FOUR, "FOUR"}, {ANIM_OUT, "OUT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int ends = 0;
    engine::NotificationCenter::shared().addObserver(
        scene.get(), [&](engine::Ref*) { ++ends; }, "ingameAnimationRemoved");
    IngameIntroAnim* overlay = IngameIntroAnim::create(c.type);
    ASSERT_NE(overlay, nullptr);
    scene->addChild(overlay);
    EXPECT_NE(labelWithText(overlay, c.text), nullptr);
    EXPECT_EQ(itemWithCaption(overlay, "SKIP"), nullptr);
    step(IngameIntroAnim::durationOf(static_cast<AnimationType>(c.type)) + 0.1f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(runningLayer<IngameIntroAnim>(), nullptr);
    engine::NotificationCenter::shared().removeAllObservers(scene.get());
  }
}

TEST_F(ScreensTest, ModeScreenResumesASavedTournamentOrStartsAfresh) {
  const struct {
    const char* what;
    bool resume;
    int expectedState;
    bool savedAfter;
  } cases[] = {{"RESUME", true, STATE_IN_GAME, true}, {"START", false, STATE_INTRO_ANIM, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startGame();
    gm->playType = 1;
    gm->isVersusSelected = false;
    store().setBool("GDS_IS_DATA_SAVED", true);
    gm->SwitchState(STATE_GAME_SETTINGS);
    step(1.0f / 60);
    GameSettingsLayer* modes = runningLayer<GameSettingsLayer>();
    ASSERT_NE(modes, nullptr);
    EXPECT_NE(labelWithText(modes, "TOURNAMENT"), nullptr);
    ASSERT_NE(modes->resumeButton, nullptr);
    ASSERT_NE(modes->startButton, nullptr);
    tap(c.resume ? modes->resumeButton : modes->startButton);
    EXPECT_EQ(gm->currentState, c.expectedState);
    EXPECT_EQ(store().getBool("GDS_IS_DATA_SAVED"), c.savedAfter);
    EXPECT_EQ(gm->totalOvers, 100);
    EXPECT_EQ(gm->targetRuns, -1);
    engine::NotificationCenter::shared().removeObserver(gm, "ingameAnimationRemoved");
  }
}

TEST_F(ScreensTest, VersusAsksTheHostForAnOpponentAndItsAnswerStartsTheChallenge) {
  startGame();
  gm->isVersusSelected = true;
  gm->SwitchState(STATE_GAME_SETTINGS);
  step(1.0f / 60);
  GameSettingsLayer* modes = runningLayer<GameSettingsLayer>();
  ASSERT_NE(modes, nullptr);
  EXPECT_NE(labelWithText(modes, "VERSUS"), nullptr);
  EXPECT_EQ(modes->startButton, nullptr);
  ASSERT_NE(modes->randomButton, nullptr);
  tap(modes->randomButton);
  EXPECT_TRUE(called(event("BTN_PLAY_RANDOM")));
  EXPECT_EQ(hostSide->callCount("getRandomBuddy"), 1);
  tap(modes->randomButton);  // within 2 s: ignored
  EXPECT_EQ(hostSide->callCount("getRandomBuddy"), 1);
  engine::NotificationCenter::shared().postNotification("cppAfterFrndList");
  EXPECT_EQ(gm->currentState, STATE_INTRO_ANIM);
  EXPECT_TRUE(gm->isChallengeWithFriend);
  EXPECT_EQ(gm->challengeTurn, 0);
  EXPECT_EQ(gm->targetRuns, 10000);
  // A late second answer after leaving does nothing.
  engine::NotificationCenter::shared().postNotification("cppAfterFrndList2");
  EXPECT_EQ(gm->currentState, STATE_INTRO_ANIM);
}

}  // namespace
