// SwitchState's bookkeeping: leaving a match, the start state, ids that name no
// state, the intro's end and the interstitial notification.
#include <string>

#include <algorithm>
#include <vector>

#include "engine/file_utils.h"
#include "engine/notification_center.h"
#include "game/manager/manager_fixture.h"
#include "host/advertising_kit.h"
#include "game/match/match_core.h"

using testsupport::ManagerTest;

namespace {

// Adds a match in progress to the shared fixture, and two summaries of the three add-on switches.
class SwitchStateTest : public ManagerTest {
 protected:
  // A match is running with all three add-ons on and a saved tournament.
  void inMatch(int playType) {
    GameManager* gm = manager();
    gm->playType = playType;
    // Assigned directly instead of going through SwitchState(), so the switch under test is the
    // first one to run and its effects are not mixed with those of entering a match.
    gm->currentState = STATE_IN_GAME;
    gm->isChallengeWithFriend = true;
    gm->ingame_msg_state = MSG_MILESTONE;
    for (int k = 0; k < 3; ++k) store().setBool(keys::GDS_iSpend_isOn(k), true);
    store().setBool("GDS_IS_DATA_SAVED", true);
    // The energy clock has run before (its very first run starts afresh and drops a saved
    // tournament; the main menu runs the clock when it is built).
    gm->setTimeForKey("GDS_CURR_TIMESTAMP_LOCAL", now);
  }
  bool addOnsOn() {
    bool all = true;
    for (int k = 0; k < 3; ++k) all = all && store().getBool(keys::GDS_iSpend_isOn(k));
    return all;
  }
  // Needed beside addOnsOn() because "not all on" is weaker than "all off": a clean-up that missed
  // one switch would pass the first and fail this one.
  bool anyAddOnOn() {
    bool any = false;
    for (int k = 0; k < 3; ++k) any = any || store().getBool(keys::GDS_iSpend_isOn(k));
    return any;
  }
};

// What survives depends on the target and the play type. In these cases the add-ons last only on
// the way to the main menu and the versus flag only into a new match, while the saved tournament
// is dropped when tournament play goes anywhere but the menu.
TEST_F(SwitchStateTest, LeavingTheMatchForTheMenuKeepsAddOnsElsewhereClearsThem) {
  const struct {
    int to;
    int playType;
    bool addOnsKept;
    bool savedFlagKept;
    bool versusKept;
  } cases[] = {
      {STATE_MAIN_MENU, 1, true, true, false},
      {STATE_IN_GAME, 1, false, false, true},  // play again: a match of the same kind
      {STATE_IN_GAME, 0, false, true, true},
      {STATE_INTRO_ANIM, 1, false, false, false},
      {STATE_GAME_SETTINGS, 1, false, false, false},
      {STATE_HELP, 0, false, true, false},     // quick play never touches the tournament flag
      {3, 1, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    // The cases share one manager and store, and a switch clears part of the state, so it is built
    // up again each time.
    inMatch(c.playType);
    manager()->SwitchState(c.to);
    EXPECT_EQ(manager()->isChallengeWithFriend, c.versusKept);
    // A new match (play again) opens its set-up screen at once: the tournament add-ons (14).
    const int setUp = c.playType == 1 ? MSG_ADDONS : MSG_MATCH_SETUP_ADDONS;
    EXPECT_EQ(manager()->ingame_msg_state, c.to == STATE_IN_GAME ? setUp : 0);
    if (c.addOnsKept)
      EXPECT_TRUE(addOnsOn());
    else
      EXPECT_FALSE(anyAddOnOn());
    EXPECT_EQ(store().getBool("GDS_IS_DATA_SAVED"), c.savedFlagKept);
    // The intro case leaves the manager waiting for a notification that this loop does not post.
    // Removing the observer keeps it from lingering into the next case.
    engine::NotificationCenter::shared().removeObserver(manager(), "ingameAnimationRemoved");
  }
}

TEST_F(SwitchStateTest, SwitchesNotFromAMatchLeaveAddOnsAndVersusFlagsAlone) {
  GameManager* gm = manager();
  gm->currentState = STATE_GAME_SETTINGS;
  // In tournament play, leaving a match for a screen other than the menu would clear all three
  // things set here. Only the starting state differs, so this pins the clean-up to leaving
  // STATE_IN_GAME.
  gm->playType = 1;
  gm->isChallengeWithFriend = true;
  for (int k = 0; k < 3; ++k) store().setBool(keys::GDS_iSpend_isOn(k), true);
  store().setBool("GDS_IS_DATA_SAVED", true);
  gm->SwitchState(STATE_HELP);
  EXPECT_TRUE(gm->isChallengeWithFriend);
  EXPECT_TRUE(addOnsOn());
  EXPECT_TRUE(store().getBool("GDS_IS_DATA_SAVED"));
}

// The start state is only passed through: one call runs its work and moves on, so the caller finds
// the manager in the main menu already.
TEST_F(SwitchStateTest, StartStateRunsTheDailyBonusAndEndsInTheMainMenu) {
  GameManager* gm = manager();
  gm->SwitchState(STATE_START);
  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
  EXPECT_EQ(store().getInt("GDS_DAILY_BONUS_INDEX"), 1);
  EXPECT_EQ(gm->mainMenuLayer, nullptr);  // the first menu is not recorded
}

// An unknown id is not refused. It becomes the current state and the message state is reset, but
// neither layer pointer is set.
TEST_F(SwitchStateTest, IdsThatNameNoStateOnlyResetTheScreenBookkeeping) {
  for (int id : {3, 5, 6, 8, 42, -1}) {
    GameManager* gm = manager();
    gm->currentState = STATE_MAIN_MENU;
    gm->ingame_msg_state = MSG_MATCH_OVER;
    gm->SwitchState(id);
    EXPECT_EQ(gm->currentState, id);
    EXPECT_EQ(gm->ingame_msg_state, 0);
    EXPECT_EQ(gm->mainMenuLayer, nullptr);
    EXPECT_EQ(gm->gameLayer, nullptr);
  }
}

TEST_F(SwitchStateTest, MainMenuEntryLogsTheSavedDataLine) {
  manager()->SwitchState(STATE_MAIN_MENU);
  // logged() compares whole lines, so the text must match to the last character, including the
  // final 1.
  EXPECT_TRUE(logged("Cricket GameManager logMatchSavedData 1"));
}

// The intro hands over by notification: SwitchState() registers the manager as observer, and the
// post both starts the match and ends that registration.
TEST_F(SwitchStateTest, IntroEndsInTheMatchOnceItsNotificationArrives) {
  GameManager* gm = manager();
  gm->currentState = STATE_GAME_SETTINGS;
  gm->SwitchState(STATE_INTRO_ANIM);
  EXPECT_EQ(gm->currentState, STATE_INTRO_ANIM);
  EXPECT_EQ(engine::NotificationCenter::shared().observerCount("ingameAnimationRemoved"), 1u);
  engine::NotificationCenter::shared().postNotification("ingameAnimationRemoved");
  EXPECT_EQ(gm->currentState, STATE_IN_GAME);
  // If the observer stayed, the stray post below would pull the player out of the main menu into a
  // match.
  EXPECT_EQ(engine::NotificationCenter::shared().observerCount("ingameAnimationRemoved"), 0u);
  // A second post (a stray one) changes nothing.
  gm->SwitchState(STATE_MAIN_MENU);
  engine::NotificationCenter::shared().postNotification("ingameAnimationRemoved");
  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
}

TEST_F(SwitchStateTest, InterstitialDismissWithoutAScreenLayerDoesNothing) {
  GameManager* gm = manager();
  // Registered without any state switch, so the handler can be called before a screen exists.
  EXPECT_EQ(engine::NotificationCenter::shared().observerCount("onInterstitialDismiss"), 1u);
  for (int state : {STATE_MAIN_MENU, STATE_HELP, STATE_GAME_SETTINGS, STATE_IN_GAME}) {
    // Setting the state by hand builds no layer, so the handler meets each of these states with
    // nothing to act on and must leave it as it is.
    gm->currentState = state;
    engine::NotificationCenter::shared().postNotification("onInterstitialDismiss");
    EXPECT_EQ(gm->currentState, state);
  }
}

// Keeps the kit's callbacks so the test can play the kit's part.
class FakeAdKit : public host::AdvertisingKit {
 public:
  // The count shows whether the start state reached the kit at all; the kept callbacks let the
  // test send events at moments of its choice.
  void initialize(EventCallback onEvent, ProgressCallback onProgress) override {
    ++initialized;
    event = std::move(onEvent);
    progress = std::move(onProgress);
  }
  std::string activeAssetFolder() const override { return "gg_assets"; }
  int initialized = 0;
  EventCallback event;
  ProgressCallback progress;
};

TEST_F(SwitchStateTest, AdvertisingKitStartsWithTheStartStateOnlyWhenSwitchedOn) {
  FakeAdKit kit;
  // The host gets a pointer to a local object, so it is set back to nullptr before the kit goes
  // out of scope.
  host::setAdvertisingKit(&kit);
  engine::FileUtils::shared().setSearchPaths({"hd"});
  manager()->SwitchState(STATE_START);
  EXPECT_EQ(kit.initialized, 0);

  // The same manager starts the kit on its second pass through the start state, so the switch is
  // read on entry and can be turned on later.
  store().setBool("isGreedyGameOn", true);
  manager()->SwitchState(STATE_START);
  ASSERT_EQ(kit.initialized, 1);
  // The kit's own folder is added behind the existing path, and "hd" comes back with a closing
  // slash.
  EXPECT_EQ(engine::FileUtils::shared().getSearchPaths(),
            (std::vector<std::string>{"hd/", "greedygame/"}));

  kit.event(1);  // not an asset event: the paths stay
  EXPECT_TRUE(logged("GreedyGame Greedy > on_init 1"));
  EXPECT_EQ(engine::FileUtils::shared().getSearchPaths().front(), "hd/");
  // An asset event puts the kit's active folder in front, so it is searched before hd/.
  kit.event(2);
  EXPECT_EQ(engine::FileUtils::shared().getSearchPaths(),
            (std::vector<std::string>{"gg_assets/", "hd/", "greedygame/"}));
  kit.event(0);  // again: still listed once, first
  EXPECT_EQ(engine::FileUtils::shared().getSearchPaths(),
            (std::vector<std::string>{"gg_assets/", "hd/", "greedygame/"}));

  // Both log lines print six decimals, so 42.5 appears as 42.500000.
  kit.progress(42.5f);
  EXPECT_TRUE(logged("GreedyGame downloadProgress > : 42.500000"));
  EXPECT_TRUE(logged("GreedyGame onProgress myString valus is Loading progress 42.500000%"));

  host::setAdvertisingKit(nullptr);
  // FileUtils is shared by the whole test process and TearDown() makes no call to it, so the paths
  // are emptied here for the tests that follow.
  engine::FileUtils::shared().setSearchPaths({});
}

TEST_F(SwitchStateTest, ExitGameSavesTheSoundSwitch) {
  GameManager* gm = manager();
  gm->isSoundOn = false;
  // No saveGameData() call comes before this, so ExitGame() must do the saving itself. The stored
  // value was true, so false can only come from here.
  gm->ExitGame();
  EXPECT_FALSE(store().getBool("bEffect", true));
}

}  // namespace
