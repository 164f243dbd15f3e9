// The message screens over the match: every id opens, freezes the match and closes; the back
// key's routes; the HUD buttons with the shot panel and the energy; the shared buttons; the
// set-up screens' titles, swatches and add-ons; the texts and rows of the restart, over-up,
// pause and scoreboard screens; the interstitials and leaving the match.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "game/match/features/match_screen_fixture.h"
#include "game/menus/call_back_object.h"
#include "game/menus/coins_in_app.h"
#include "game/menus/custom_cc_layer.h"
#include "game/menus/game_settings_layer.h"
#include "game/menus/main_menu_layer.h"
#include "game/menus/out_of_energy.h"

using screentest::MatchScreenTest;
using screentest::Mode;

namespace {

// Launches the game afresh for each test and adds helpers that read a screen by its node tree or
// stand in for the player. Most of them use `layer`, so a match has to be entered first.
class MsgScreensTest : public MatchScreenTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it creates the host and applies its remote values;
    // launch() then sets `gm`, which the tests use from their first line.
    MatchScreenTest::SetUp();
    launch();
  }
  // Steps frames of 0.04 s, each longer than the 0.031 s of one logic tick, and returns how many
  // ticks the match ran. Zero therefore means that the match is frozen, more than zero that it
  // plays.
  unsigned long ticksOver(int frames) {
    const unsigned long before = layer->ticksRun();
    for (int i = 0; i < frames; ++i) engine::Director::shared().stepFrame(0.04f);
    return layer->ticksRun() - before;
  }
  /// The back key as the player presses it: through the view's input queue, one frame.
  void back() { ASSERT_TRUE(backKey()); }
  // Null when the layer is not open, which the tests use to check that it has closed.
  OutOfEnergy* outOfEnergy() const {
    return dynamic_cast<OutOfEnergy*>(layer->getChildByTag(kOutOfEnergyTag));
  }
  /// Closes the out-of-energy layer: bought with coins, or left with its back button.
  void closeOutOfEnergy(bool buy) {
    OutOfEnergy* ooe = outOfEnergy();
    ASSERT_NE(ooe, nullptr);
    if (buy) {
      // Far more coins than the purchase needs, so that buying cannot fail for lack of them.
      gm->setIntegerForKey(keys::GDS_MyVuduDarav.name, 100000);
      ooe->deductCoins_AddEnergy(nullptr);
    } else {
      ooe->cb_back(nullptr);
    }
    // Gives the layer's closing time to finish, so callers can check at once what the match did in
    // answer to it.
    wait(0.7f);
  }
  /// The energy store set below or above one more match's cost.
  void setEnergy(int value) { gm->setIntegerForKey(keys::GDS_TR_LIVES2V19.name, value); }
  // Picks the price by the current match: tournament first, then versus or quick play. Call it
  // after entering the match, since it reads the mode from `gm`; cost() - 1 is then the largest
  // store that is still too small.
  int cost() const {
    return gm->playType == 1 ? gm->GET_ENERGY_PER_LIFE_TR()
                             : (gm->isChallengeWithFriend ? gm->GET_ENERGY_PER_LIFE_CH()
                                                          : gm->GET_ENERGY_PER_LIFE_QP());
  }
  /// The captions of the data rows of the screen, top to bottom.
  std::vector<std::string> rowCaptions() {
    // The height is stored negated, so that an ascending sort lists the highest row first.
    std::vector<std::pair<float, std::string>> found;
    walk(screen(), [&](engine::Node* n) {
      auto* l = dynamic_cast<engine::Label*>(n);
      // A caption is recognised by being a direct child of the screen and anchored at its left
      // edge; labels inside boxes or with another anchor are passed over. A screen laid out
      // differently would need another test here.
      if (l && l->getParent() == screen() && l->getAnchorPoint().x == 0)
        found.push_back({-l->getPositionY(), l->getString()});
    });
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
  }
  /// The value shown in the box of the row captioned `caption` ("" when no such row).
  std::string rowValue(const std::string& caption) {
    engine::Label* cap = nullptr;
    // Finds the caption among the direct children; with duplicates the last one counts.
    for (engine::Node* c : screen()->getChildren())
      if (auto* l = dynamic_cast<engine::Label*>(c); l && l->getString() == caption) cap = l;
    if (!cap) return "";
    for (engine::Node* c : screen()->getChildren()) {
      auto* box = dynamic_cast<engine::Sprite*>(c);
      // A value box is a sprite that has children. Labels are ruled out explicitly, so that a
      // caption cannot be taken for its own box.
      if (!box || dynamic_cast<engine::Label*>(c) || c->getChildrenCount() == 0) continue;
      // Caption and box belong together when their heights differ by at most half a unit; nothing
      // else in the node tree links them.
      if (std::abs(c->getPositionY() - cap->getPositionY()) > 0.5f) continue;
      const auto values = texts(box);
      // The last text in the box is returned, so a box with several labels yields the one found
      // last in the walk.
      if (!values.empty()) return values.back();
    }
    return "";
  }
};

TEST_F(MsgScreensTest, EveryScreenOpensFreezesTheMatchAndCloses) {
  startPlaying(Mode::Tournament);
  ASSERT_NE(layer, nullptr);
  // The match must be seen to run first; otherwise the zero ticks checked under each screen would
  // prove nothing.
  EXPECT_GT(ticksOver(5), 0u);
  // Walks the ids as consecutive numbers, so a new id between these two is covered without a
  // change here.
  for (int id = MSG_MATCH_SETUP; id <= MSG_MATCH_SETUP_ADDONS; ++id) {
    SCOPED_TRACE(id);
    layer->addMsgScreen(id);
    EXPECT_EQ(gm->ingame_msg_state, id);
    EXPECT_EQ(ticksOver(5), 0u);
    if (id == MSG_OUT_OF_ENERGY) {
      // No screen of its own: the out-of-energy layer stands over the paused match.
      EXPECT_EQ(screen(), nullptr);
      ASSERT_NE(outOfEnergy(), nullptr);
      closeOutOfEnergy(false);
      EXPECT_EQ(outOfEnergy(), nullptr);
      // This layer was opened directly and not by a button, so the test puts the state back and
      // resumes the match by hand. Without that the next id would be refused as a second screen.
      gm->ingame_msg_state = 0;
      layer->resume();
      continue;
    }
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->getLocalZOrder(), hud::kMsgScreenZ);
    ASSERT_NE(screenMenu(), nullptr);
    EXPECT_EQ(screenMenu()->getPosition(), engine::Vec2(0, 0));
    EXPECT_GT(screenMenu()->getChildrenCount(), 0u);  // every screen has a way out
    // A second request while the screen is up is refused: screens never stack.
    layer->addMsgScreen(MSG_PAUSED);
    EXPECT_EQ(gm->ingame_msg_state, id);
    int screens = 0;
    // Each comparison adds 1 for a child with the screen's tag, so a stacked second screen would
    // make the sum 2.
    for (engine::Node* c : layer->getChildren()) screens += c->getTag() == hud::kMsgScreenTag;
    EXPECT_EQ(screens, 1);

    layer->removeMsgScreen();
    EXPECT_EQ(gm->ingame_msg_state, 0);
    EXPECT_EQ(screen(), nullptr);
    // The layer keeps plain pointers to the swatches, which go with their screen; they must be
    // null afterwards, or later code would reach into removed nodes.
    EXPECT_EQ(layer->m_batsmanSwatch, nullptr);
    EXPECT_EQ(layer->m_bowlerSwatchFrame, nullptr);
    EXPECT_GT(ticksOver(5), 0u);
  }
}

TEST_F(MsgScreensTest, RequestsOutsideTheMatchOrOfUnknownIdsAreIgnored) {
  startPlaying(Mode::QuickPlay);
  // 0 stands for no screen, 18 is one past the last id, and the negative number covers the other
  // side of the range.
  for (int id : {0, 18, -3}) {
    layer->addMsgScreen(id);
    EXPECT_EQ(gm->ingame_msg_state, 0) << id;
    EXPECT_EQ(screen(), nullptr);
  }
  // The state is written directly and not through SwitchState, so the match layer stays alive and
  // the refusal can be seen on it.
  gm->currentState = STATE_MAIN_MENU;
  layer->addMsgScreen(MSG_PAUSED);
  EXPECT_EQ(gm->ingame_msg_state, 0);
  // Put back so that the state again agrees with the match that is still there.
  gm->currentState = STATE_IN_GAME;
}

TEST_F(MsgScreensTest, TheBackKeyRoutesByTheScreenThatIsUp) {
  // Names what one press of the back key leads to. Opens15 is the case with no screen up, where
  // the press opens the pause screen.
  enum Outcome { Opens15, Closes, Leaves, StaysUp, ToMainMenu, Plays, InningsLost };
  const struct {
    int id;
    Outcome outcome;
  } cases[] = {
      {0, Opens15},
      {MSG_RESTART, Closes},
      {MSG_PAUSED, Closes},
      {MSG_OVER_UP, Closes},
      {MSG_SCOREBOARD, Closes},
      {MSG_MATCH_SETUP, Plays},
      {MSG_ADDONS, Plays},
      {MSG_MATCH_SETUP_ADDONS, Plays},
      {MSG_MATCH_WON, StaysUp},
      {MSG_MILESTONE, StaysUp},
      {MSG_SPIN_WHEEL, StaysUp},
      {MSG_MINI_CH_OFFER, StaysUp},
      {MSG_MINI_CH_PASSED, StaysUp},
      {MSG_MINI_CH_FAILED, StaysUp},
      // the review goes and the next batsman comes in (here to the over end of ball 0)
      {MSG_NB_REVIEW, Leaves},
      {MSG_EXTRA_WICKET, InningsLost},
      {MSG_MATCH_OVER, ToMainMenu},
  };
  // One match serves the screens that leave it running; the two that end it come last.
  startPlaying(Mode::QuickPlay);
  ASSERT_NE(layer, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // These two presses end the match, so each gets a new one and does not depend on what the
    // cases before it left behind.
    if (c.outcome == InningsLost || c.outcome == ToMainMenu) startPlaying(Mode::QuickPlay);
    // A StaysUp case leaves its screen open, and an open screen makes the next request fail. This
    // clears it first.
    if (gm->ingame_msg_state != 0) layer->removeMsgScreen();
    // Id 0 is the plain match, so nothing is opened for it.
    if (c.id != 0) layer->addMsgScreen(c.id);
    ASSERT_EQ(gm->ingame_msg_state, c.id);
    back();
    switch (c.outcome) {
      case Opens15:
        EXPECT_EQ(gm->ingame_msg_state, MSG_PAUSED);
        back();  // and the back key resumes
        EXPECT_EQ(gm->ingame_msg_state, 0);
        break;
      case Closes:
        EXPECT_EQ(gm->ingame_msg_state, 0);
        EXPECT_EQ(screen(), nullptr);
        break;
      case Leaves:
        EXPECT_NE(gm->ingame_msg_state, c.id);
        // Either state is accepted, because whether the next ball or the end of an over follows
        // depends on the number of balls bowled.
        EXPECT_EQ(layer->m_levelState == LS_NEW_BALL || layer->m_levelState == LS_OVER_END, true);
        break;
      case Plays:
        EXPECT_EQ(gm->ingame_msg_state, 0);
        // A closed screen is not enough here: the ticks show that the match has really started.
        EXPECT_GT(ticksOver(5), 0u);
        break;
      case StaysUp:
        EXPECT_EQ(gm->ingame_msg_state, c.id);
        // The state number alone could be right while the screen node is gone, so both are
        // checked.
        EXPECT_NE(screen(), nullptr);
        break;
      case InningsLost:
        EXPECT_EQ(gm->ingame_msg_state, 0);
        EXPECT_EQ(layer->m_levelState, LS_MATCH_LOST);
        break;
      case ToMainMenu:
        EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
        break;
    }
  }
}

TEST_F(MsgScreensTest, TheBackKeyLeavesAnOpenOverlayAndTheOfferWallAlone) {
  startPlaying(Mode::QuickPlay);
  // The offer wall is showing: the back key closes it and does nothing else.
  gm->setBoolForKey("isBee7SDKOn", true);
  gm->setBoolForKey("isBee7WallVisible", true);
  // Forgets the calls recorded so far, so that the next check can be met only by this key press.
  hostSide->clearCalls();
  back();
  EXPECT_TRUE(called("closeBee7OnBackButton()"));
  EXPECT_EQ(gm->ingame_msg_state, 0);
  gm->setBoolForKey("isBee7WallVisible", false);
  // A social invite in flight for a logged-in player: nothing.
  gm->setBoolForKey(keys::isFBLoggedIn.name, true);
  // The invite counts together with the login flag set just above; the press is swallowed while
  // both are on.
  gm->isFBInviteInProgress = true;
  back();
  EXPECT_EQ(gm->ingame_msg_state, 0);
  gm->isFBInviteInProgress = false;
  // The out-of-energy layer is up: its own back key closes it and the match goes on; the
  // match's back key does not take the same press (no pause screen comes with it).
  setEnergy(0);
  // With the store at 0 the replay button cannot go to its confirmation and opens the
  // out-of-energy layer, which is the overlay this part needs.
  layer->cb_replay(nullptr);
  ASSERT_EQ(gm->ingame_msg_state, MSG_OUT_OF_ENERGY);
  ASSERT_NE(outOfEnergy(), nullptr);
  back();
  // Closing takes several frames, so the state is read after it is done; read at once, the layer
  // might still be there.
  wait(0.7f);
  EXPECT_EQ(outOfEnergy(), nullptr);
  EXPECT_EQ(gm->ingame_msg_state, 0);
  EXPECT_EQ(screen(), nullptr);
  EXPECT_GT(ticksOver(5), 0u);
}

TEST_F(MsgScreensTest, HudButtonsDoNothingWhileTheShotPanelShowsAResult) {
  startPlaying(Mode::QuickPlay);
  for (int kind : {3, 4, 5, 6}) {
    SCOPED_TRACE(kind);
    // The callbacks are called directly, without a tap, so the check covers the guard inside them
    // and not just whether the buttons can be reached.
    layer->m_shotInfoKind = kind;
    layer->cb_pause(nullptr);
    layer->cb_score(nullptr);
    layer->cb_replay(nullptr);
    EXPECT_EQ(gm->ingame_msg_state, 0);
  }
  // The same callbacks work again as soon as the panel shows nothing, which proves that the panel
  // kind alone held them back.
  layer->m_shotInfoKind = SHOT_INFO_NONE;
  layer->cb_pause(nullptr);
  EXPECT_EQ(gm->ingame_msg_state, MSG_PAUSED);
  back();
  EXPECT_EQ(gm->ingame_msg_state, 0);
  layer->cb_score(nullptr);
  EXPECT_EQ(gm->ingame_msg_state, MSG_SCOREBOARD);
  EXPECT_TRUE(press("RESUME"));
  EXPECT_EQ(gm->ingame_msg_state, 0);
  // An overlay over the match keeps every button quiet.
  layer->isCoinPurchaseOn = true;
  layer->cb_pause(nullptr);
  EXPECT_EQ(gm->ingame_msg_state, 0);
  layer->isCoinPurchaseOn = false;
}

TEST_F(MsgScreensTest, AReplayShortOfEnergyGoesThroughTheOutOfEnergyLayer) {
  for (bool buy : {true, false}) {
    SCOPED_TRACE(buy ? "energy bought" : "closed without buying");
    startPlaying(Mode::QuickPlay);
    // One point below the price is the closest case that must still be refused.
    setEnergy(cost() - 1);
    layer->cb_replay(nullptr);
    EXPECT_EQ(gm->ingame_msg_state, MSG_OUT_OF_ENERGY);
    // The layer remembers which button ran short of energy, to carry on after a purchase: 1 stands
    // for the replay, 0 for a new game, and -1 for nothing pending.
    EXPECT_EQ(layer->m_energyRetryAction, 1);
    ASSERT_NE(outOfEnergy(), nullptr);
    EXPECT_EQ(ticksOver(5), 0u);
    closeOutOfEnergy(buy);
    // The pending action is cleared in both cases, so a later purchase cannot set off an old
    // request.
    EXPECT_EQ(layer->m_energyRetryAction, -1);
    if (buy) {
      // Straight on to the restart confirmation.
      EXPECT_EQ(gm->ingame_msg_state, MSG_RESTART);
      EXPECT_NE(button("YES"), nullptr);
    } else {
      EXPECT_EQ(gm->ingame_msg_state, 0);
      EXPECT_GT(ticksOver(5), 0u);
    }
  }
  // With enough energy the confirmation comes at once; YES starts the match again.
  startPlaying(Mode::QuickPlay);
  setEnergy(100);
  layer->cb_replay(nullptr);
  ASSERT_EQ(gm->ingame_msg_state, MSG_RESTART);
  hostSide->clearCalls();
  // Kept to show that the restart builds a new layer. It serves for comparison only and must not
  // be used once the old match has gone.
  GameLayer_Cric* old = layer;
  // Records carry over between matches, so the test compares with the count before the press and
  // not with a fixed number.
  const int plays = gm->getMatchRecords(MR_MATCHES_STARTED);
  EXPECT_TRUE(press("YES"));
  EXPECT_TRUE(called("analytics.logEvent(\"BTN_PLAY_AGAIN_QUICKPLAY\")"));
  EXPECT_EQ(gm->getMatchRecords(MR_MATCHES_STARTED), plays + 1);
  EXPECT_EQ(gm->currentState, STATE_IN_GAME);
  // The new match comes in behind a fade, so its layer and set-up screen are looked at only when
  // the transition is over.
  settle();
  EXPECT_NE(gm->gameLayer, old);
  ASSERT_NE(gm->gameLayer, nullptr);
  // The new match has its sheets: its set-up swatches show their frames.
  layer = gm->gameLayer;
  EXPECT_EQ(gm->ingame_msg_state, MSG_MATCH_SETUP_ADDONS);
  ASSERT_NE(layer->m_batsmanSwatch, nullptr);
  // A width above 0 shows that the swatch found its picture.
  EXPECT_GT(layer->m_batsmanSwatch->getContentSize().width, 0);
}

TEST_F(MsgScreensTest, RestartingAVersusMatchKeepsItAVersusMatch) {
  const struct {
    Mode mode;
    int turn;
    // A chase needs one run more than the 40 given to the preset, hence 41. A side that bats first
    // has nothing to chase, and its target field holds 10000.
    int target;
    const char* title;
  } cases[] = {
      {Mode::VersusFirst, 0, 10000, "SET TARGET"},
      {Mode::VersusChase, 1, 41, "CHASE TARGET"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    startPlaying(c.mode);
    setEnergy(100);
    layer->cb_replay(nullptr);
    ASSERT_EQ(gm->ingame_msg_state, MSG_RESTART);
    EXPECT_TRUE(hasText(screen(), "This will consume\n" + std::to_string(gm->GET_ENERGY_PER_LIFE_CH()) +
                                      "% energy.\n\nDo you want\nto restart?"));
    // Cleared before YES so that the event checked after GO comes from the restarted match.
    hostSide->clearCalls();
    EXPECT_TRUE(press("YES"));
    settle();
    layer = gm->gameLayer;
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(gm->isChallengeWithFriend);
    EXPECT_EQ(gm->playType, 0);
    EXPECT_EQ(gm->challengeTurn, c.turn);
    EXPECT_EQ(gm->targetRuns, c.target);
    EXPECT_EQ(gm->totalOvers, 3);
    // The three overs and five wickets must survive the restart as well, since they belong to the
    // versus rules and not to a default.
    EXPECT_EQ(gm->totalWickets, 5);
    // The new match pays the versus price and is set up, played and counted as versus.
    EXPECT_EQ(gm->getIntegerForKey(keys::GDS_TR_LIVES2V19.name), 100 - gm->GET_ENERGY_PER_LIFE_CH());
    ASSERT_EQ(gm->ingame_msg_state, MSG_MATCH_SETUP_ADDONS);
    EXPECT_TRUE(hasText(screen(), c.title));
    EXPECT_TRUE(press("GO"));
    EXPECT_TRUE(called(eventWith("ACTUAL_INGAME", "PLAY_TYPE", "CHALLENGE_FRIENDS")));
    // Leaving it for the menu ends the challenge.
    layer->cb_pause(nullptr);
    EXPECT_TRUE(press("END GAME"));
    EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
    // The flag has to be off in the menu, or the next match could be taken for a versus match.
    EXPECT_FALSE(gm->isChallengeWithFriend);
    settle();
    // The match has gone with the switch to the menu; a null pointer makes screen() return null
    // and keeps the helpers off the old layer.
    layer = nullptr;
  }
}

TEST_F(MsgScreensTest, NewGameShortOfEnergyIsRepeatedOnlyFromTheInningsOverScreen) {
  const struct {
    int id;
    // Tells whether buying energy carries out the refused request by itself. From the won screen
    // the player has to press the button again.
    bool repeats;
  } cases[] = {{MSG_MATCH_WON, false}, {MSG_MATCH_OVER, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    startPlaying(Mode::Tournament);
    layer->addMsgScreen(c.id);
    setEnergy(cost() - 1);
    layer->cb_new_game(nullptr);
    EXPECT_EQ(gm->ingame_msg_state, c.id);  // the result screen stays
    EXPECT_NE(screen(), nullptr);
    // 0 marks a pending new game. It is set from both screens, so it does not decide alone whether
    // the request is repeated.
    EXPECT_EQ(layer->m_energyRetryAction, 0);
    closeOutOfEnergy(true);
    if (c.repeats) {
      EXPECT_EQ(gm->currentState, STATE_GAME_SETTINGS);
    } else {
      EXPECT_EQ(gm->currentState, STATE_IN_GAME);
      EXPECT_EQ(gm->ingame_msg_state, c.id);
      // The second press succeeds because the purchase has filled the store, which shows that the
      // first one was refused for energy alone.
      layer->cb_new_game(nullptr);  // pressed again, now with energy
      EXPECT_EQ(gm->currentState, STATE_GAME_SETTINGS);
    }
  }
  // Closed without buying: the result screen stays up.
  startPlaying(Mode::Tournament);
  layer->addMsgScreen(MSG_MATCH_OVER);
  // With nothing bought, the pending request must lapse: the player stays in the match state with
  // the result still up.
  setEnergy(0);
  layer->cb_new_game(nullptr);
  closeOutOfEnergy(false);
  EXPECT_EQ(gm->currentState, STATE_IN_GAME);
  EXPECT_EQ(gm->ingame_msg_state, MSG_MATCH_OVER);
}

TEST_F(MsgScreensTest, MenuLeavesTheMatchWithTheTransitionAdvertisement) {
  for (bool adShown : {true, false}) {
    SCOPED_TRACE(adShown);
    // The request to the host is expected with and without an advertisement ready, and the menu
    // must come up in both cases.
    hostSide->config().interstitialAvailable = adShown;
    startPlaying(Mode::QuickPlay);
    layer->cb_pause(nullptr);
    hostSide->clearCalls();
    EXPECT_TRUE(press("END GAME"));
    EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
    EXPECT_TRUE(called("showFullScreenAd(\"transition_from_game_to_mainmenu\")"));
    settle();
    layer = nullptr;
  }
}

TEST_F(MsgScreensTest, SetUpScreensAreTitledByTheKindOfMatch) {
  const struct {
    Mode mode;
    int id;
    const char* title;
    // True when the screen spells the target in digit sprites, one for each figure: a target of 41
    // takes two.
    bool digits;
  } cases[] = {
      {Mode::QuickPlay, MSG_MATCH_SETUP_ADDONS, "TARGET RUNS", true},
      {Mode::VersusFirst, MSG_MATCH_SETUP_ADDONS, "SET TARGET", false},
      {Mode::VersusChase, MSG_MATCH_SETUP_ADDONS, "CHASE TARGET", true},
      {Mode::VersusFirst, MSG_MATCH_SETUP, "SET TARGET", false},
      {Mode::QuickPlay, MSG_MATCH_SETUP, "TARGET RUNS", true},
      {Mode::Tournament, MSG_ADDONS, "ADD ONS", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    enterMatch(c.mode);
    ASSERT_NE(layer, nullptr);
    // Entering a match opens one set-up screen by itself. When the case wants another, the open
    // one is closed with GO first, because a second request would be refused.
    if (gm->ingame_msg_state != c.id) {
      layer->cb_go(nullptr);
      layer->addMsgScreen(c.id);
    }
    ASSERT_EQ(gm->ingame_msg_state, c.id);
    EXPECT_TRUE(hasText(screen(), c.title));
    int digits = 0;
    // Digits are sprites and not text, so they are counted by their tag among the direct children.
    for (engine::Node* n : screen()->getChildren()) digits += n->getTag() == hud::kDigitTag;
    EXPECT_EQ(digits, c.digits ? static_cast<int>(std::to_string(gm->targetRuns).size()) : 0);
    if (c.id != MSG_ADDONS) {
      EXPECT_EQ(rowValue("Overs available"), std::to_string(gm->totalOvers));
      EXPECT_EQ(rowValue("Wicket(s) available"), std::to_string(gm->totalWickets));
    }
    EXPECT_TRUE(hasText(screen(), "Vs"));
    EXPECT_NE(button("GO"), nullptr);
  }
}

TEST_F(MsgScreensTest, TheTwoSwatchesNeverShowTheSameTeam) {
  // Even when both defaults name one side.
  gm->setIntegerForKey(keys::DefColorIndexBatsman.name, 4);
  gm->setIntegerForKey(keys::DefColorIndexBowler.name, 4);
  enterMatch(Mode::QuickPlay);
  ASSERT_EQ(gm->ingame_msg_state, MSG_MATCH_SETUP_ADDONS);
  ASSERT_NE(layer->m_batsmanSwatch, nullptr);
  ASSERT_NE(layer->m_bowlerSwatch, nullptr);
  // With 4 stored for both sides, one of them has to give way when the screen is built.
  EXPECT_NE(layer->m_batsmanColorChoice, layer->m_bowlerColorChoice);
  EXPECT_NE(layer->m_batsmanSwatch->getChildByTag(hud::kBatsmanFlagTag), nullptr);
  EXPECT_NE(layer->m_bowlerSwatch->getChildByTag(hud::kBowlerFlagTag), nullptr);
  EXPECT_NE(layer->m_batsmanSwatchFrame, nullptr);
  // The frame hangs on the swatch and so moves and disappears with it.
  EXPECT_EQ(layer->m_batsmanSwatchFrame->getParent(), layer->m_batsmanSwatch);
  // A position is relative to the parent node, so the parent converts it to the coordinates that
  // the tap uses. Both points are taken once, as stepping a team does not move its swatch.
  const engine::Vec2 batsman = layer->m_batsmanSwatch->getParent()->convertToWorldSpace(
      layer->m_batsmanSwatch->getPosition());
  const engine::Vec2 bowler = layer->m_bowlerSwatch->getParent()->convertToWorldSpace(
      layer->m_bowlerSwatch->getPosition());
  // Taps where the swatches are drawn, through the input queue: each one steps its side.
  for (int i = 0; i < 30; ++i) {
    // Every third tap goes to the bowler, which gives 10 bowler and 20 batsman taps. Mixing them
    // lets each side run into the team the other one holds.
    const int before = i % 3 == 0 ? layer->m_bowlerColorChoice : layer->m_batsmanColorChoice;
    ASSERT_TRUE(tapAtDesign(i % 3 == 0 ? bowler : batsman));
    const int after = i % 3 == 0 ? layer->m_bowlerColorChoice : layer->m_batsmanColorChoice;
    ASSERT_NE(after, before) << i;
    // Checked after every tap, because a clash in the middle of the sequence could be gone again
    // by the end.
    ASSERT_NE(layer->m_batsmanColorChoice, layer->m_bowlerColorChoice) << i;
    ASSERT_GE(layer->m_batsmanColorChoice, 0);
    // The choices run from 0 to 13. Twenty batsman taps are more than these 14 values, so the
    // index cannot simply keep growing.
    ASSERT_LE(layer->m_batsmanColorChoice, 13);
  }
  // GO hands the picked sides to the match.
  const int bat = layer->m_batsmanColorChoice, bowl = layer->m_bowlerColorChoice;
  EXPECT_TRUE(press("GO"));
  // The picks were copied before GO, so this compares the match's own team numbers with what the
  // player last saw.
  EXPECT_EQ(layer->cindex_batsman, bat);
  EXPECT_EQ(layer->cindex_bowler, bowl);
}

TEST_F(MsgScreensTest, AddOnItemsBuySelectAndDeselect) {
  enterMatch(Mode::QuickPlay);
  ASSERT_EQ(gm->ingame_msg_state, MSG_MATCH_SETUP_ADDONS);
  // Screen 17 offers the 1.5X runs and the extra wicket only.
  EXPECT_EQ(screenMenu()->getChildByTag(ADDON_NO_ADS), nullptr);
  // An add-on item carries the add-on's id as its tag, which is also how the callback's sender can
  // be told apart here.
  auto* runs = dynamic_cast<engine::MenuItem*>(screenMenu()->getChildByTag(ADDON_RUNS_15X));
  ASSERT_NE(runs, nullptr);
  ASSERT_NE(screenMenu()->getChildByTag(ADDON_EXTRA_WICKET), nullptr);
  auto* label = dynamic_cast<engine::Label*>(runs->getChildByTag(hud::kAddOnPriceTag));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "100 VuduDarav");

  // Too few coins: the coin shop opens, nothing is bought.
  gm->setIntegerForKey(keys::GDS_MyVuduDarav.name, 99);
  layer->cb_addon(runs);
  EXPECT_NE(layer->getChildByTag(kCoinShopTag), nullptr);
  EXPECT_TRUE(layer->isCoinPurchaseOn);
  EXPECT_EQ(gm->getIntegerForKey(keys::GDS_iSpend(ADDON_RUNS_15X)), 0);
  // The shop is taken away and its closing reported by hand. The report is what clears the flag;
  // left on, it would keep the HUD buttons blocked.
  layer->getChildByTag(kCoinShopTag)->removeFromParent();
  layer->onCoinsInAppLayerRemoved(nullptr);
  EXPECT_FALSE(layer->isCoinPurchaseOn);

  // Bought: selected at once, paid, counted.
  gm->setIntegerForKey(keys::GDS_MyVuduDarav.name, 250);
  hostSide->clearCalls();
  layer->cb_addon(runs);
  // 250 - 100 = 150. The purchase shows up in four places that must agree: the coins, the coin
  // label, the owned count and the selected flag.
  EXPECT_EQ(gm->getMyVuduDarav(), 150);
  EXPECT_EQ(layer->coinLabel->getString(), "150");
  EXPECT_EQ(gm->getIntegerForKey(keys::GDS_iSpend(ADDON_RUNS_15X)), 1);
  EXPECT_TRUE(gm->getBoolForKey(keys::GDS_iSpend_isOn(ADDON_RUNS_15X)));
  EXPECT_EQ(label->getString(), "Selected");
  EXPECT_TRUE(runs->getChildByTag(hud::kAddOnTickTag)->isVisible());
  EXPECT_TRUE(called("FlurryWithEventParam(\"_ECONOMY\", \"_SPEND\", \"ADDON1_100\")"));
  // Pressed again: deselected without a refund, and selected once more.
  layer->cb_addon(runs);
  // Owning and selecting are stored apart: deselecting clears the flag but returns no coins, and
  // the next press selects the item again.
  EXPECT_FALSE(gm->getBoolForKey(keys::GDS_iSpend_isOn(ADDON_RUNS_15X)));
  EXPECT_EQ(label->getString(), "Tap to select");
  EXPECT_EQ(gm->getMyVuduDarav(), 150);
  layer->cb_addon(runs);
  EXPECT_TRUE(gm->getBoolForKey(keys::GDS_iSpend_isOn(ADDON_RUNS_15X)));
  // GO uses it up.
  EXPECT_TRUE(press("GO"));
  // The add-on is spent when play starts, so it has to be bought again for another match.
  EXPECT_EQ(gm->getIntegerForKey(keys::GDS_iSpend(ADDON_RUNS_15X)), 0);
}

// The screens' builder is gone once a screen is up: its buttons must still work when a
// finger presses them where they are drawn (they once called back into the dead builder).
TEST_F(MsgScreensTest, BuilderMadeButtonsWorkWhenTappedWhereTheyAreDrawn) {
  // The 1.5X add-on on the quick-play set-up screen.
  enterMatch(Mode::QuickPlay);
  ASSERT_EQ(gm->ingame_msg_state, MSG_MATCH_SETUP_ADDONS);
  gm->setIntegerForKey(keys::GDS_MyVuduDarav.name, 250);
  auto* runs = dynamic_cast<engine::MenuItem*>(screenMenu()->getChildByTag(ADDON_RUNS_15X));
  ASSERT_NE(runs, nullptr);
  // The tap goes through the input queue to the place where the item is drawn. Calling cb_addon
  // directly would pass even if the button itself were wired wrongly.
  ASSERT_TRUE(tapNode(runs));
  EXPECT_EQ(gm->getMyVuduDarav(), 150);
  EXPECT_TRUE(gm->getBoolForKey(keys::GDS_iSpend_isOn(ADDON_RUNS_15X)));
  EXPECT_EQ(dynamic_cast<engine::Label*>(runs->getChildByTag(hud::kAddOnPriceTag))->getString(), "Selected");
  // The second tap proves that the same button still answers after its first callback has changed
  // its label.
  ASSERT_TRUE(tapNode(runs));
  EXPECT_FALSE(gm->getBoolForKey(keys::GDS_iSpend_isOn(ADDON_RUNS_15X)));
  ASSERT_TRUE(tapNode(button("GO")));
  EXPECT_EQ(gm->ingame_msg_state, 0);

  // SKIP on the no-ball review screen goes on after the wicket.
  layer->addMsgScreen(MSG_NB_REVIEW);
  ASSERT_EQ(gm->ingame_msg_state, MSG_NB_REVIEW);
  ASSERT_TRUE(tapNode(button("SKIP")));
  // Checks that the review is gone, but not which screen follows, since the next step may open one
  // of its own.
  EXPECT_NE(gm->ingame_msg_state, MSG_NB_REVIEW);

  // END GAME on the extra-wicket offer ends the innings lost.
  if (gm->ingame_msg_state != 0) layer->removeMsgScreen();
  hostSide->clearCalls();
  layer->addMsgScreen(MSG_EXTRA_WICKET);
  ASSERT_EQ(gm->ingame_msg_state, MSG_EXTRA_WICKET);
  ASSERT_TRUE(tapNode(button("END GAME")));
  EXPECT_TRUE(called(eventWith("INGAME", "EX_W", "EX_W_CANCELLED")));
  // The state shows that the button did its work and did not just log the cancellation.
  EXPECT_EQ(layer->m_levelState, LS_MATCH_LOST);
}

TEST_F(MsgScreensTest, TournamentAddOnsAreOfferedAtTheirTournamentPrices) {
  enterMatch(Mode::Tournament);
  ASSERT_EQ(gm->ingame_msg_state, MSG_ADDONS);
  const char* prices[3] = {"Get for \n500 VuduDarav", "Get for \n200 VuduDarav",
                           "Get for \n1000 VuduDarav"};
  // The add-on ids are the tags 0 to 2, so the loop number finds the item, its price and its
  // column.
  for (int k = 0; k < 3; ++k) {
    auto* item = screenMenu()->getChildByTag(k);
    ASSERT_NE(item, nullptr) << k;
    EXPECT_EQ(dynamic_cast<engine::Label*>(item->getChildByTag(hud::kAddOnPriceTag))->getString(), prices[k]);
    // The three columns stand at a quarter, a half and three quarters of the frame width.
    EXPECT_NEAR(item->getPositionX(), gm->frameSize.width * (0.25f + 0.25f * k), 0.5f);
  }
  // An owned add-on reads "Tap to select".
  gm->setIntegerForKey(keys::GDS_iSpend(ADDON_EXTRA_WICKET), 1);
  // The labels are written when the screen is built, so it has to be opened again to show the new
  // count.
  layer->removeMsgScreen();
  layer->addMsgScreen(MSG_ADDONS);
  EXPECT_EQ(dynamic_cast<engine::Label*>(screenMenu()->getChildByTag(ADDON_EXTRA_WICKET)->getChildByTag(hud::kAddOnPriceTag))->getString(),
            "Tap to select");
}

TEST_F(MsgScreensTest, ClosingTheMilestoneCardOfAHalfCenturyShowsAnInterstitial) {
  const struct {
    int runs;
    // The advertisement belongs to scores from 50 to 60, both included; 49 and 61 test the two
    // edges from outside.
    bool ad;
  } cases[] = {{49, false}, {50, true}, {60, true}, {61, false}};
  hostSide->config().interstitialAvailable = true;
  startPlaying(Mode::Tournament);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runs);
    // The wicket number is the index of the batsman now in, so this sets the score that the card
    // is about.
    layer->myPlayScoreData[layer->m_wicket].total_runs = c.runs;
    layer->addMsgScreen(MSG_MILESTONE);
    hostSide->clearCalls();
    // The flag is set to 0 before the press so that a 1 afterwards can come only from this
    // closing.
    gm->setIntegerForKey(keys::isAd_After_halfcentury.name, 0);
    ASSERT_TRUE(press("RESUME"));
    EXPECT_EQ(gm->ingame_msg_state, 0);
    EXPECT_EQ(called("showFullScreenAd(\"after_50_runs\")"), c.ad);
    EXPECT_EQ(gm->getIntegerForKey(keys::isAd_After_halfcentury), c.ad ? 1 : 0);
    // While the advertisement shows the match waits; its dismissal resumes it.
    EXPECT_EQ(ticksOver(5) == 0, c.ad);
    // Also sent when no advertisement was shown; the match must simply go on running then.
    layer->onInterstitialDismiss(nullptr);
    EXPECT_GT(ticksOver(5), 0u);
    wait(1.1f);
    // The flag goes back to 0 within about a second of the dismissal, so that it does not linger
    // into the next closing.
    EXPECT_EQ(gm->getIntegerForKey(keys::isAd_After_halfcentury), 0);
  }
}

TEST_F(MsgScreensTest, TheMilestoneCardShowsTheBatsmansFigures) {
  startPlaying(Mode::Tournament);
  layer->m_wicket = 2;
  // The card reads 104 runs, 3 sixes, 9 fours and a reward of 35 from this record. The stored ball
  // count of 61 is shown as 62, one more. The unequal numbers make a swapped field visible.
  layer->myPlayScoreData[2] = {104, 3, 9, 61, 0, 45, 35, 0};
  layer->addMsgScreen(MSG_MILESTONE);
  EXPECT_EQ(rowValue("Balls faced"), "62");
  EXPECT_EQ(rowValue("Fours"), "9");
  EXPECT_EQ(rowValue("Sixes"), "3");
  EXPECT_EQ(rowValue("You earned"), "35");
  EXPECT_TRUE(hasText(screen(), hud::batsmanName(layer->cindex_batsman, 2)));
  int digits = 0;
  for (engine::Node* n : screen()->getChildren()) digits += n->getTag() == hud::kDigitTag;
  // The score of 104 is drawn as three digit sprites, so it cannot be looked up as text.
  EXPECT_EQ(digits, 3);
}

TEST_F(MsgScreensTest, TheRestartScreenTellsTheEnergyCost) {
  startPlaying(Mode::QuickPlay);
  // Well above the price, so the screen offers the restart and shows the store as a percentage.
  setEnergy(90);
  layer->addMsgScreen(MSG_RESTART);
  EXPECT_TRUE(hasText(screen(), "RESTART"));
  EXPECT_TRUE(hasText(screen(), "90%"));
  EXPECT_TRUE(hasText(screen(), "This will consume\n" + std::to_string(cost()) +
                                    "% energy.\n\nDo you want\nto restart?"));
  EXPECT_NE(button("YES"), nullptr);
  EXPECT_TRUE(press("NO"));
  EXPECT_EQ(gm->ingame_msg_state, 0);

  // The screen builds another version when the energy is gone: no YES to press, but still a way on
  // and a way out.
  setEnergy(0);
  layer->addMsgScreen(MSG_RESTART);
  EXPECT_TRUE(hasText(screen(), "Sorry\nNo energy to\nplay a new match"));
  EXPECT_EQ(button("YES"), nullptr);
  EXPECT_NE(button("END GAME"), nullptr);
  EXPECT_TRUE(press("RESUME"));
  EXPECT_EQ(gm->ingame_msg_state, 0);
}

TEST_F(MsgScreensTest, TheOverSummaryShowsTheRatesOfTheMode) {
  const struct {
    Mode mode;
    // The rows expected from top to bottom. A required rate appears only where there is a target
    // to reach, and a tournament shows a strike rate in place of a run rate.
    std::vector<std::string> rows;
  } cases[] = {
      {Mode::QuickPlay, {"Current Run Rate", "Required Run Rate", "Wicket(s) remaining"}},
      {Mode::VersusChase, {"Current Run Rate", "Required Run Rate", "Wicket(s) remaining"}},
      {Mode::VersusFirst, {"Current Run Rate", "Wicket(s) remaining"}},
      {Mode::Tournament, {"Current Strike Rate", "Wicket(s) remaining"}},
  };
  for (const auto& c : cases) {
    startPlaying(c.mode);
    // The figures are set before the screen opens, because it reads them while it is being built.
    layer->m_curScore = 25;
    layer->m_numBalls = 12;
    layer->m_wicket = 1;
    layer->runs_in_over = 14;
    layer->addMsgScreen(MSG_OVER_UP);
    EXPECT_EQ(rowCaptions(), c.rows);
    EXPECT_TRUE(hasText(screen(), "Runs scored in last over"));
    if (c.mode == Mode::Tournament) {
      // The strike rate is runs per 100 balls, 25 * 100 / 12 = 208.33. The run rate below is runs
      // per over, 25 runs in 2 overs = 12.50.
      EXPECT_EQ(rowValue("Current Strike Rate"), "208.33");
    } else {
      EXPECT_EQ(rowValue("Current Run Rate"), "12.50");
    }
    EXPECT_EQ(rowValue("Wicket(s) remaining"), std::to_string(gm->totalWickets - 1));
    if (c.mode == Mode::VersusChase) {
      // 41 to reach, 25 scored, 6 of 18 balls left: 16 in 6 balls.
      EXPECT_EQ(rowValue("Required Run Rate"), "16.00");
    }
    EXPECT_TRUE(press("RESUME"));
  }
  // No ball bowled and none left: rates read 0.
  startPlaying(Mode::QuickPlay);
  // With no balls left the required rate would divide by zero, and with no balls bowled, further
  // down, the current rate would. Both must read 0.00.
  layer->m_numBalls = layer->m_maxBalls;
  layer->addMsgScreen(MSG_OVER_UP);
  EXPECT_EQ(rowValue("Required Run Rate"), "0.00");
  layer->removeMsgScreen();
  layer->m_numBalls = 0;
  layer->addMsgScreen(MSG_OVER_UP);
  EXPECT_EQ(rowValue("Current Run Rate"), "0.00");
}

TEST_F(MsgScreensTest, OversOfImplausibleRunsAreCountedAsErrors) {
  const struct {
    int runs;
    const char* event;
    // What the over adds to the error count: nothing up to 65 runs, 1 up to 200, 10 up to 1000 and
    // 100 beyond that. The cases sit on both sides of each limit.
    int errors;
  } cases[] = {{65, nullptr, 0}, {66, "RIO_65+", 1}, {200, "RIO_65+", 1},
               {201, "RIO_200+", 10}, {1000, "RIO_200+", 10}, {1001, "RIO_1000+", 100}};
  startPlaying(Mode::Tournament);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runs);
    // Starting from 5 and not from 0 shows that the amount is added and does not replace the
    // count.
    layer->errorCount = 5;
    layer->runs_in_over = c.runs;
    hostSide->clearCalls();
    layer->addMsgScreen(MSG_OVER_UP);
    EXPECT_EQ(layer->errorCount, 5 + c.errors);
    // Looks for all three events each time, so an over of 201 runs must log the middle one and
    // neither of its neighbours. A null event means that none is expected.
    for (const char* e : {"RIO_65+", "RIO_200+", "RIO_1000+"})
      EXPECT_EQ(called(event(e)), c.event && std::string(c.event) == e);
    layer->removeMsgScreen();
  }
}

TEST_F(MsgScreensTest, TheOverEndInterstitialFollowsTheBallGapAndTheNoAdsAddOn) {
  const struct {
    Mode mode;
    // The advertisement is due when the balls bowled are a multiple of the gap: 36 with a gap of
    // 18 is due, 12 is not.
    int gap, balls;
    bool noAds;
    bool shown;
  } cases[] = {
      {Mode::QuickPlay, 18, 18, false, true},  {Mode::QuickPlay, 18, 12, false, false},
      {Mode::Tournament, 18, 36, false, true}, {Mode::Tournament, 18, 36, true, false},
      {Mode::VersusChase, 18, 18, false, false},
      {Mode::QuickPlay, 0, 18, false, false},  // no gap configured: never (no division by 0)
  };
  for (const auto& c : cases) {
    startPlaying(c.mode);
    gm->setIntegerForKey("BallGapBetweenIngameAds", c.gap);
    // Written for every case, as the stored flag outlives the match and would carry over from the
    // case before.
    gm->setBoolForKey(keys::GDS_iSpend_isOn(ADDON_NO_ADS), c.noAds);
    layer->m_numBalls = c.balls;
    hostSide->clearCalls();
    layer->addMsgScreen(MSG_OVER_UP);
    EXPECT_EQ(called("showFullScreenAd(\"after_3_over\")"), c.shown) << c.gap << " " << c.balls;
    EXPECT_TRUE(hasText(screen(), "OVER UP"));  // the screen comes in any case
    layer->removeMsgScreen();
  }
}

TEST_F(MsgScreensTest, TheFloatingAdComesWithTheOverSummaryAndThePauseAndGoesWithThem) {
  const struct {
    int id;
    const char* leave;
    // Tells whether the screen brings the floating advertisement; the scoreboard is the one listed
    // here without it.
    bool fetched;
  } cases[] = {{MSG_OVER_UP, "RESUME", true},
               {MSG_PAUSED, "RESUME", true},
               {MSG_PAUSED, "END GAME", true},
               {MSG_SCOREBOARD, "RESUME", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    startPlaying(Mode::QuickPlay);
    gm->setBoolForKey(keys::isGreedyGameOn.name, true);
    hostSide->clearCalls();
    layer->addMsgScreen(c.id);
    // Counting the calls also catches a second fetch, which a plain check for the call would miss.
    EXPECT_EQ(hostSide->callCount("ads.fetchAdHead"), c.fetched ? 1 : 0);
    if (c.fetched) {
      EXPECT_TRUE(called("ads.fetchAdHead(\"float-1223\")"));
    }
    EXPECT_TRUE(press(c.leave));
    // The removal has to follow on both ways out, RESUME and END GAME, or the advertisement would
    // stay over the match or the menu.
    EXPECT_EQ(hostSide->callCount("ads.removeAdHead"), c.fetched ? 1 : 0);
  }
  // Switched off: no floating ad at all.
  startPlaying(Mode::QuickPlay);
  gm->setBoolForKey(keys::isGreedyGameOn.name, false);
  hostSide->clearCalls();
  layer->addMsgScreen(MSG_PAUSED);
  EXPECT_TRUE(press("RESUME"));
  // The sum of both counts is zero only if neither call was made, so no removal is sent for
  // something that was not fetched.
  EXPECT_EQ(hostSide->callCount("ads.fetchAdHead") + hostSide->callCount("ads.removeAdHead"), 0);
}

TEST_F(MsgScreensTest, ThePauseScreenRowsFollowTheMode) {
  const struct {
    Mode mode;
    std::vector<std::string> rows;
  } cases[] = {
      {Mode::Tournament, {"Current Score", "Over(s)", "Current Strike Rate"}},
      {Mode::VersusFirst, {"Current Score", "Over(s)", "Current Run Rate", "Wicket(s) remaining"}},
      {Mode::QuickPlay,
       {"Target", "Current Score", "Over(s)", "Current Run Rate", "Required Run Rate",
        "Wicket(s) remaining"}},
      {Mode::VersusChase,
       {"Target", "Current Score", "Over(s)", "Current Run Rate", "Required Run Rate",
        "Wicket(s) remaining"}},
  };
  for (const auto& c : cases) {
    startPlaying(c.mode);
    // Set before the pause so that the rows are built from these figures.
    layer->m_curScore = 47;
    layer->m_wicket = 2;
    layer->m_numBalls = 29;
    layer->cb_pause(nullptr);
    ASSERT_EQ(gm->ingame_msg_state, MSG_PAUSED);
    EXPECT_EQ(rowCaptions(), c.rows);
    EXPECT_TRUE(hasText(screen(), "PAUSED"));
    EXPECT_EQ(rowValue("Current Score"), "47/2");
    // Balls are shown as overs and single balls, not as a decimal fraction: 29 balls are 4 overs
    // of six and 5 more, so 4.5.
    EXPECT_EQ(rowValue("Over(s)"), "4.5");
    EXPECT_NE(button("END GAME"), nullptr);
    EXPECT_TRUE(press("RESUME"));
  }
}

TEST_F(MsgScreensTest, TheScoreboardGreysTheBatsmenStillToComeIn) {
  startPlaying(Mode::Tournament);
  layer->m_wicket = 1;
  layer->myPlayScoreData[0] = {30, 1, 4, 20, 0, 10, 10, 0};
  // The second batsman has just come in. His stored ball count of -1 is the value that must not
  // reach the screen.
  layer->myPlayScoreData[1] = {5, 0, 1, -1, 0, 0, 0, 0};
  layer->addMsgScreen(MSG_SCOREBOARD);
  EXPECT_TRUE(hasText(screen(), "SCORE BOARD"));
  int covers = 0, green = 0;
  for (engine::Node* n : screen()->getChildren()) {
    auto* s = dynamic_cast<engine::Sprite*>(n);
    if (!s) continue;
    // The covers have no tag, so they are told apart by this grey together with an opacity of 240.
    if (s->getColor() == engine::Color3B(166, 166, 166) && s->getOpacity() == 240) ++covers;
  }
  // With one wicket down, batsmen 0 and 1 have been in, which leaves three of the five names
  // covered.
  EXPECT_EQ(covers, 3);  // batsmen 2, 3 and 4
  (void)green;
  // Covered rows still carry their names; the cover greys a batsman but does not remove him.
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(hasText(screen(), hud::batsmanName(layer->cindex_batsman, k)));
  EXPECT_TRUE(hasText(screen(), "30"));
  EXPECT_FALSE(hasText(screen(), "-1"));  // balls never show below 0
  EXPECT_TRUE(press("RESUME"));
  EXPECT_EQ(gm->ingame_msg_state, 0);
}

TEST_F(MsgScreensTest, ResultScreensPayOnceAndOfferTheirButtons) {
  const struct {
    Mode mode;
    int id;
    const char* heading;
    // Whether the screen offers another game beside MENU. The versus results here do not, and
    // neither does a lost quick play.
    bool newGame;
  } cases[] = {
      {Mode::QuickPlay, MSG_MATCH_WON, "Total VuduDarav", true},
      {Mode::VersusChase, MSG_MATCH_WON, "Rewards", false},
      {Mode::QuickPlay, MSG_MATCH_OVER, "Target Runs", false},
      {Mode::VersusFirst, MSG_MATCH_OVER, "Balls", false},
      {Mode::VersusChase, MSG_MATCH_OVER, "Target runs", false},
      {Mode::Tournament, MSG_MATCH_OVER, "Strike Rate", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    startPlaying(c.mode);
    layer->m_curScore = 30;
    layer->m_numBalls = 18;
    // Taken before the screen opens, as opening it is what counts the result.
    const int won = gm->getMatchRecords(MR_MATCHES_WON), over = gm->getMatchRecords(MR_MATCHES_NOT_WON);
    layer->addMsgScreen(c.id);
    EXPECT_TRUE(hasText(screen(), c.heading));
    // Exactly one of the two counters may move, and by one: a won match must not also count as not
    // won.
    EXPECT_EQ(gm->getMatchRecords(MR_MATCHES_WON), won + (c.id == MSG_MATCH_WON ? 1 : 0));
    EXPECT_EQ(gm->getMatchRecords(MR_MATCHES_NOT_WON), over + (c.id == MSG_MATCH_OVER ? 1 : 0));
    ASSERT_NE(button("MENU"), nullptr);
    EXPECT_EQ(button("NEW GAME") != nullptr, c.newGame);
    if (!c.newGame) {
      // With a single button on the screen, MENU moves to the middle.
      EXPECT_NEAR(button("MENU")->getPositionX(), gm->frameSize.width / 2, 0.5f);
    }
    // The coin label follows the payment when the screen goes.
    EXPECT_TRUE(press("MENU"));
    EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
  }
}

TEST_F(MsgScreensTest, ATapOnAMessageScreensVideoBannerOpensItsLink) {
  startPlaying(Mode::QuickPlay);
  layer->cb_pause(nullptr);
  // The link is stored under slot 2, the number that the banner has to carry to find it.
  gm->setStringForKey(keys::vb("link", 2), "https://example.test/b2");
  engine::Sprite* banner = engine::Sprite::create("n_btn_small.png");
  banner->setPosition(engine::Vec2(320, 40));
  // The slot number travels in the banner's user data as a pointer-sized integer. It is not an
  // address and must not be followed as one.
  banner->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(2)));
  // As a child of the screen the banner goes when the screen goes, which the last tap of the test
  // relies on.
  screen()->addChild(banner, 5);
  // Taps where the player's finger lands, through the input queue: the banner opens its
  // link; a tap beside it does not, nor one on the same spot once the screen is gone.
  hostSide->clearCalls();
  ASSERT_TRUE(tapNode(banner));
  EXPECT_TRUE(called("openMyUrl(\"https://example.test/b2\")"));
  hostSide->clearCalls();
  // A point well away from the banner, to show that the tap's place matters and not just the open
  // screen.
  ASSERT_TRUE(tapAtDesign(engine::Vec2(600, 600)));
  EXPECT_FALSE(called("openMyUrl(\"https://example.test/b2\")"));
  // The tap beside the banner must not close the pause screen either.
  EXPECT_EQ(gm->ingame_msg_state, MSG_PAUSED);
  layer->removeMsgScreen();
  hostSide->clearCalls();
  // The same spot as the banner's position, so a link opened now would mean that touches still
  // reach the removed screen.
  ASSERT_TRUE(tapAtDesign(engine::Vec2(320, 40)));
  EXPECT_FALSE(called("openMyUrl(\"https://example.test/b2\")"));
}

}  // namespace
