// The social-login prompt over the match's result screens: when it is due, what it keeps
// quiet, and the login through it answered by the desktop host (the reward, the "Login
// successful" pop-up and the way back to the result's own buttons). Pressed through the
// platform input queue where the buttons are drawn.
#include <string>

#include "game/manager/store_keys.h"
#include "game/match/features/match_screen_fixture.h"
#include "game/menus/fb_login_screen.h"
#include "game/menus/popup_layer.h"

using screentest::Mode;

namespace {

class LoginPromptTest : public screentest::MatchScreenTest {
 protected:
  /// The desktop's remote values, each answer one frame after its request.
  void prepareHost(host::DesktopHost::Config& config) override { config.answerDelayFrames = 1; }
  void SetUp() override {
    MatchScreenTest::SetUp();
    launch();
    gm->isSoundOn = false;
    store().setBool("isFBEnabled", true);
    store().setBool("FB_SHOW_BUTTON_IN_SETTINGS", false);
    store().setBool("isFBLoggedIn", false);
  }
  /// Frames of 1/60 s with the host's answers.
  void play(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      frame();
      hostSide->update();
    }
  }
  /// A quick play (or `mode`) with its result screen `id` up and the prompt `due` or not.
  void result(Mode mode, int id, bool due) {
    startPlaying(mode);
    ASSERT_NE(layer, nullptr);
    layer->m_curScore = 40;
    layer->m_numBalls = 20;
    gm->showFBLoginPromptDue = due;
    hostSide->clearCalls();
    layer->addMsgScreen(id);
    frame();
  }
  FBLoginScreen* prompt() const { return layer ? layer->m_fbLoginScreen : nullptr; }
  PopupLayer* loginPopup() const {
    return layer ? dynamic_cast<PopupLayer*>(layer->getChildByTag(GameLayer_Cric::kLoginResponsePopupTag))
                 : nullptr;
  }
};

TEST_F(LoginPromptTest, ThePromptCoversTheResultScreensOnlyWhenItIsDue) {
  const struct {
    const char* what;
    Mode mode;
    int id;
    bool due, enabled, inSettings;
    const char* popupEvent;  // null: no prompt
  } cases[] = {
      {"quick-play win", Mode::QuickPlay, MSG_MATCH_WON, true, true, false, "POPUP_QUICK_PLAY"},
      {"quick-play loss", Mode::QuickPlay, MSG_MATCH_OVER, true, true, false, "POPUP_QUICK_PLAY"},
      {"tournament end", Mode::Tournament, MSG_MATCH_OVER, true, true, false, "POPUP_TOURNAMENT"},
      {"versus turn passed", Mode::VersusFirst, MSG_MATCH_OVER, true, true, false, "POPUP_VERSUS"},
      {"challenge won", Mode::Tournament, MSG_MINI_CH_PASSED, true, true, false, "POPUP_TOURNAMENT"},
      {"not due", Mode::QuickPlay, MSG_MATCH_WON, false, true, false, nullptr},
      {"social service off", Mode::QuickPlay, MSG_MATCH_WON, true, false, false, nullptr},
      {"login already in the settings", Mode::QuickPlay, MSG_MATCH_WON, true, true, true, nullptr},
      {"pause screen", Mode::QuickPlay, MSG_PAUSED, true, true, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store().setBool("isFBEnabled", c.enabled);
    store().setBool("FB_SHOW_BUTTON_IN_SETTINGS", c.inSettings);
    result(c.mode, c.id, c.due);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(prompt() != nullptr, c.popupEvent != nullptr);
    EXPECT_EQ(layer->isCoinPurchaseOn, c.popupEvent != nullptr);
    if (c.popupEvent) {
      EXPECT_EQ(prompt()->getParent(), layer);
      EXPECT_EQ(prompt()->getLocalZOrder(), GameLayer_Cric::kFBLoginScreenZ);
      EXPECT_TRUE(called(eventWith("FB_LOGIN", "EVENT", c.popupEvent)));
      EXPECT_TRUE(called(eventWith("FB_LOGIN", "EVENT", "POPUP")));
      ASSERT_TRUE(backKey());  // closes the prompt, not the screen
      EXPECT_EQ(prompt(), nullptr);
      EXPECT_EQ(gm->ingame_msg_state, c.id);
      EXPECT_FALSE(layer->isCoinPurchaseOn);
    }
  }
}

TEST_F(LoginPromptTest, WhileThePromptIsUpTheResultsButtonsWaitAndAfterItTheyWork) {
  result(Mode::QuickPlay, MSG_MATCH_WON, true);
  ASSERT_NE(prompt(), nullptr);
  engine::MenuItem* menuButton = button("MENU");
  ASSERT_NE(menuButton, nullptr);
  // MENU lies under the dimmed field: the press does not reach it.
  tapNode(menuButton);
  EXPECT_EQ(gm->currentState, STATE_IN_GAME);
  ASSERT_TRUE(tapNode(prompt()->closeButton));
  EXPECT_EQ(prompt(), nullptr);
  EXPECT_FALSE(gm->showFBLoginPromptDue);
  ASSERT_TRUE(tapNode(button("MENU")));
  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
}

TEST_F(LoginPromptTest, ALoginThroughThePromptPaysTheRewardAndSaysSo) {
  const struct {
    const char* what;
    bool succeeds;
    int answerFrames;  // frames the host takes to answer
  } cases[] = {
      {"answer while the prompt closes", true, 1},
      {"answer after it closed", true, 30},
      {"login refused", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store().setBool("isFBLoggedIn", false);
    store().setBool("FB_SHOW_BUTTON_IN_SETTINGS", false);
    store().setInt("fb_login_coins_reward", 1000);
    hostSide->config().loginSucceeds = c.succeeds;
    hostSide->config().answerDelayFrames = c.answerFrames;
    result(Mode::QuickPlay, MSG_MATCH_WON, true);
    ASSERT_NE(prompt(), nullptr);
    const int drawn = store().getInt("FB_LOGIN_POWERUP");
    const std::string addOnKey = "GDS_iSpend_" + std::to_string(drawn);
    const int owned = store().getInt(addOnKey);
    const int coins = gm->getMyVuduDarav();
    ASSERT_TRUE(tapNode(prompt()->loginButton));
    EXPECT_EQ(hostSide->callCount("fbLogInButtonPressed"), 1);
    play(0.2f + c.answerFrames / 60.0f);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(store().getBool("isFBLoggedIn"), c.succeeds);
    EXPECT_EQ(gm->getMyVuduDarav(), coins + (c.succeeds ? 1000 : 0));
    EXPECT_EQ(store().getInt(addOnKey), owned + (c.succeeds ? 1 : 0));
    EXPECT_EQ(store().getBool("FB_SHOW_BUTTON_IN_SETTINGS"), c.succeeds);
    EXPECT_EQ(called(eventWith("FB_LOGIN", "EVENT", "INGAME_LOGIN_SUCCESS")), c.succeeds);
    PopupLayer* popup = loginPopup();
    EXPECT_EQ(popup != nullptr, c.succeeds);
    EXPECT_EQ(layer->isCoinPurchaseOn, c.succeeds);
    if (popup) {
      EXPECT_EQ(popup->getLocalZOrder(), GameLayer_Cric::kLoginResponsePopupZ);
      ASSERT_NE(popup->getLabelContentText(), nullptr);
      EXPECT_EQ(popup->getLabelContentText()->getString(), "Login successful and \n rewards claimed.");
      tapNode(button("MENU"));  // waits for OKAY
      EXPECT_EQ(gm->currentState, STATE_IN_GAME);
      ASSERT_TRUE(tapNode(itemWithCaption(popup, "OKAY")));
      EXPECT_EQ(loginPopup(), nullptr);
      EXPECT_FALSE(layer->isCoinPurchaseOn);
    }
    ASSERT_TRUE(tapNode(button("MENU")));
    EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);  // the result's own buttons work again
    settle();
  }
}

}  // namespace
