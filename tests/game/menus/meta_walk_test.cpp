// A walk through the meta screens as a player makes it, by touches and the back key through
// the platform input queue, the desktop host answering: out of energy on the main menu, energy
// bought with coins, with a video and with invites, the match started from the mode screen; a
// won quick play with the login prompt due this launch, the login through it and its reward;
// the offer-wall bubble dragged, let go and tapped. At the design size and a tall phone size,
// with a picture of each screen when $TC_SCREENSHOT_DIR is set.
#include <string>

#include "engine/text_object.h"
#include "engine/notification_center.h"
#include "game/manager/store_keys.h"
#include "game/match/game_layer_cric.h"
#include "game/match/game_layer_hud.h"
#include "game/menus/bubble_component.h"
#include "game/menus/fb_login_screen.h"
#include "game/menus/game_settings_layer.h"
#include "game/menus/meta_screen_fixture.h"
#include "game/menus/out_of_energy.h"
#include "game/menus/popup_layer.h"

namespace {

class MetaWalkTest : public metatest::MetaScreenTest,
                     public ::testing::WithParamInterface<engine::Size> {
 protected:
  void SetUp() override {
    MetaScreenTest::SetUp();
    // This launch is the fifth since the prompt was last due: it is due again.
    store().setInt("fb_login_show_probability", 5);
    store().setInt("FB_LOGIN_SHOW_PROBABILITY_COUNTER", 4);
    store().setBool("isFBLoggedIn", true);  // for the invites
    store().setInt("fb_invite_out_of_energy_probability", 100);
    store().setInt("fb_invite_energy_gain", 10);
    store().setInt("EnergyRefillOnVideo", 25);
    store().setInt("CoinsForFullEnergy", 200);
  }
  std::string shot(const std::string& name) const {
    return "walk_" + name + "_" + std::to_string(static_cast<int>(GetParam().width)) + "x" +
           std::to_string(static_cast<int>(GetParam().height));
  }
  /// Opens the out-of-energy screen from QUICK PLAY with 5% energy.
  OutOfEnergy* outOfEnergy() {
    MainMenuLayer* menu = mainMenu();
    if (!menu) return nullptr;
    store().setInt("GDS_TR_LIVES2V19", 5);
    if (!tapNode(itemTagged(menu->menu, MainMenuLayer::kQuickPlay))) return nullptr;
    return menu->outOfEnergyLayer;
  }
  /// From the mode screen the back key leads to the menu again.
  void backToMenu() {
    ASSERT_EQ(gm->currentState, STATE_GAME_SETTINGS);
    settle();
    ASSERT_NE(runningLayer<GameSettingsLayer>(), nullptr);
    ASSERT_TRUE(backKey());
    settle();
    ASSERT_NE(mainMenu(), nullptr);
  }
  engine::MenuItem* screenItem(const std::string& caption) const {
    GameLayer_Cric* layer = gm->gameLayer;
    return layer ? itemWithCaption(layer->getChildByTag(hud::kMsgScreenTag), caption) : nullptr;
  }
};

TEST_P(MetaWalkTest, EnergyThreeWaysThenAWonQuickPlayWithTheLoginThroughThePrompt) {
  launch(GetParam());
  ASSERT_TRUE(gm->showFBLoginPromptDue);
  store().setInt("GDS_MyVuduDarav", 1000);

  // 1. Coins: 200 of 1000 for the full refill; the chosen mode opens.
  OutOfEnergy* ooe = outOfEnergy();
  ASSERT_NE(ooe, nullptr);
  EXPECT_TRUE(screenshot(shot("1_out_of_energy")));
  ASSERT_TRUE(tapNode(ooe->coinsBox));
  EXPECT_EQ(gm->getMyVuduDarav(), 800);
  EXPECT_EQ(store().getInt("GDS_TR_LIVES2V19"), 100);
  backToMenu();

  // 2. A video: the host plays it, 25% half a second after its end.
  ooe = outOfEnergy();
  ASSERT_NE(ooe, nullptr);
  ASSERT_TRUE(tapNode(ooe->videoBox));
  EXPECT_EQ(hostSide->callCount("playIncentVideo"), 1);
  step(0.7f);
  EXPECT_EQ(store().getInt("GDS_TR_LIVES2V19"), 30);
  backToMenu();

  // 3. Invites: the host sends them, the thank-you pop-up's OKAY adds 10%.
  ooe = outOfEnergy();
  ASSERT_NE(ooe, nullptr);
  ASSERT_NE(ooe->inviteButton, nullptr);
  ASSERT_TRUE(tapNode(ooe->inviteButton));
  step(0.1f);
  auto* thanks = dynamic_cast<PopupLayer*>(ooe->getChildByTag(OutOfEnergy::kInvitePopupTag));
  ASSERT_NE(thanks, nullptr);
  EXPECT_TRUE(screenshot(shot("2_invite_thanks")));
  ASSERT_TRUE(tapNode(itemWithCaption(thanks, "OKAY")));
  step(0.6f);
  EXPECT_EQ(store().getInt("GDS_TR_LIVES2V19"), 15);
  ASSERT_EQ(gm->currentState, STATE_GAME_SETTINGS);
  settle();

  // 4. START, the intro skipped, GO: the match runs.
  GameSettingsLayer* modes = runningLayer<GameSettingsLayer>();
  ASSERT_NE(modes, nullptr);
  ASSERT_TRUE(tapNode(itemWithCaption(modes, "START")));
  settle();
  for (int i = 0; i < 20 && gm->currentState != STATE_IN_GAME; ++i) {
    if (engine::MenuItem* skip = itemWithCaption(engine::Director::shared().getRunningScene(), "SKIP"))
      tapNode(skip);
    step(0.5f);
  }
  ASSERT_EQ(gm->currentState, STATE_IN_GAME);
  settle();
  GameLayer_Cric* layer = gm->gameLayer;
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(tapNode(screenItem("GO")));
  ASSERT_EQ(gm->ingame_msg_state, 0);

  // 5. The innings stands one run past the target: the next tick wins it.
  layer->m_curScore = layer->m_target + 1;
  for (int i = 0; i < 120 && gm->ingame_msg_state != MSG_MATCH_WON; ++i) frame();
  ASSERT_EQ(gm->ingame_msg_state, MSG_MATCH_WON);
  FBLoginScreen* prompt = layer->m_fbLoginScreen;
  ASSERT_NE(prompt, nullptr);
  EXPECT_NE(labelWithText(prompt, "Coins : 1000"), nullptr);
  EXPECT_TRUE(screenshot(shot("3_login_prompt")));

  // 6. LOG IN: the host logs in; the reward is paid and said.
  store().setBool("isFBLoggedIn", false);
  const int coins = gm->getMyVuduDarav();
  ASSERT_TRUE(tapNode(prompt->loginButton));
  step(0.3f);
  EXPECT_EQ(layer->m_fbLoginScreen, nullptr);
  EXPECT_TRUE(store().getBool("isFBLoggedIn"));
  EXPECT_EQ(gm->getMyVuduDarav(), coins + 1000);
  auto* said = dynamic_cast<PopupLayer*>(layer->getChildByTag(GameLayer_Cric::kLoginResponsePopupTag));
  ASSERT_NE(said, nullptr);
  EXPECT_TRUE(screenshot(shot("4_login_rewarded")));
  ASSERT_TRUE(tapNode(itemWithCaption(said, "OKAY")));
  ASSERT_TRUE(tapNode(screenItem("MENU")));
  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
  settle();
  EXPECT_NE(mainMenu(), nullptr);
}

TEST_P(MetaWalkTest, TheBubbleIsDraggedLetGoAndTappedOpensTheWallOnce) {
  store().setBool("isBee7SDKOn", true);
  launch(GetParam());
  OutOfEnergy* ooe = outOfEnergy();
  ASSERT_NE(ooe, nullptr);
  BubbleComponent* bubble = ooe->bubble;
  ASSERT_NE(bubble, nullptr);
  EXPECT_FALSE(shown(mainMenu()->bubble)) << "the menu's own bubble hides under the screen";
  step(4.2f);  // the drift ends at the nearest magnet
  EXPECT_TRUE(screenshot(shot("5_bubble")));
  const engine::Size f = gm->frameSize;
  drag(worldCentre(bubble), engine::Vec2(0.85f * f.width, 0.5f * f.height), 15, 10);
  step(2.1f);
  const engine::Vec2 right = bubble->getMagnetPoints()[1];
  EXPECT_NEAR(bubble->getPositionX(), right.x, 0.5f);
  EXPECT_NEAR(bubble->getPositionY(), right.y, 0.5f);
  EXPECT_EQ(hostSide->callCount("showBee7GameWallImpression"), 0);
  hostSide->clearCalls();
  ASSERT_TRUE(tapNode(bubble));
  step(1.0f);
  EXPECT_EQ(hostSide->callCount("showBee7GameWallImpression"), 1);
  EXPECT_TRUE(called(event("BTN_BEE7_OOE")));
  EXPECT_NE(ooe->getParent(), nullptr);  // the screen stays under the wall
  // The wall shows: the back key closes it, not the screen.
  ASSERT_TRUE(backKey());
  EXPECT_EQ(hostSide->callCount("closeBee7OnBackButton"), 1);
  EXPECT_NE(ooe->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Frames, MetaWalkTest,
                         ::testing::Values(engine::Size(640, 960), engine::Size(1080, 1920)));

}  // namespace
