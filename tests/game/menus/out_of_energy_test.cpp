// The out-of-energy screen as the player meets it: opened from the main menu by a mode
// button without the energy for it, its offers pressed where they are drawn (through the
// platform input queue), the desktop host answering videos, invites and the network check.
#include <string>

#include "engine/notification_center.h"
#include "game/manager/store_keys.h"
#include "game/menus/coins_in_app.h"
#include "game/menus/game_settings_layer.h"
#include "game/menus/meta_screen_fixture.h"
#include "game/menus/out_of_energy.h"
#include "game/menus/popup_layer.h"

using metatest::MetaScreenTest;

namespace {

// Each test steers the screen from outside: it writes store keys, the fake clock or the host's
// config, calls open() and then taps what is drawn. Settings are written before open(), because
// the screen is built anew there. Tests that read a screen after it may have closed hold a RefPtr
// to it first.
class OutOfEnergyTest : public MetaScreenTest {
 protected:
  // Starts logged out, so tests that need the invite offer must log in themselves, before they
  // call open().
  void SetUp() override {
    MetaScreenTest::SetUp();
    store().setBool("isFBLoggedIn", false);
    launch();
  }

  /// Opens the screen from the main menu's QUICK PLAY with `energy`.
  OutOfEnergy* open(int energy) {
    if (!gm) return nullptr;
    // A bought refill ends in STATE_GAME_SETTINGS, so the next case of a loop has to be brought
    // back to the main menu first.
    if (gm->currentState != STATE_MAIN_MENU || !mainMenu()) {
      gm->SwitchState(STATE_MAIN_MENU);
      settle();
    }
    MainMenuLayer* menu = mainMenu();
    if (!menu) return nullptr;
    // A case that leaves the screen open would otherwise pass its old offers on to the next one;
    // the menu item under the screen has to be reachable again too.
    if (menu->outOfEnergyLayer) {
      menu->removeChild(menu->outOfEnergyLayer);
      frame();
    }
    store().setInt("GDS_TR_LIVES2V19", energy);
    // Starting the refill period at `now` means no time has passed in it, so the energy on the
    // screen is the one asked for. Tests about the countdown move the clock or this key
    // afterwards.
    gm->setTimeForKey("GDS_START_NEW_TIMERV19", now);
    tapNode(itemTagged(menu->menu, MainMenuLayer::kQuickPlay));
    return menu->outOfEnergyLayer;
  }
  // The caption's parent is what gets placed and hidden, so visibility and position are checked on
  // it; null when no label has the text.
  static engine::Node* captionPlate(OutOfEnergy* ooe, const std::string& text) {
    engine::Label* l = labelWithText(ooe, text);
    return l ? l->getParent() : nullptr;
  }
  int energy() { return store().getInt("GDS_TR_LIVES2V19"); }
};

// Two offers share the width, video in the left half and coins in the right; with IncentOn false
// the coins offer moves to the exact middle. The second pass also shows that the setting is read
// at each opening, not just at launch.
TEST_F(OutOfEnergyTest, WithoutVideosOnlyTheCoinsOfferShowsCentred) {
  for (bool incent : {true, false}) {
    SCOPED_TRACE(incent ? "videos on" : "videos off");
    store().setBool("IncentOn", incent);
    OutOfEnergy* ooe = open(5);
    ASSERT_NE(ooe, nullptr);
    const float W = gm->frameSize.width;
    EXPECT_EQ(shown(ooe->videoBox), incent);
    EXPECT_EQ(shown(captionPlate(ooe, "WATCH VIDEO")), incent);
    ASSERT_TRUE(shown(ooe->coinsBox));
    const float coinsX = worldCentre(ooe->coinsBox).x;
    if (incent) {
      EXPECT_LT(worldCentre(ooe->videoBox).x, W / 2);
      EXPECT_GT(coinsX, W / 2);
    } else {
      EXPECT_FLOAT_EQ(coinsX, W / 2);
      EXPECT_NEAR(worldCentre(captionPlate(ooe, "USE COINS")).x, W / 2, 1.0f);
    }
  }
}

// Opens the screen ten times per case, once for each draw from 0 to 9, and counts the openings
// with an invite button. Feeding in the draws makes the count exact: 10 means that no draw
// withholds the offer, 0 that none grants it.
TEST_F(OutOfEnergyTest, InviteOfferFollowsItsProbabilityForALoggedInPlayer) {
  const struct {
    const char* what;
    bool loggedIn;
    int probability;
    int shownOfTen;
  } cases[] = {
      {"probability 0: all draws but the last", true, 0, 9},
      {"probability 50", true, 50, 9},
      {"probability 100: always", true, 100, 10},
      {"probability above 100", true, 250, 10},
      {"negative: never", true, -1, 0},
      {"logged out: never", false, 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store().setBool("isFBLoggedIn", c.loggedIn);
    store().setInt("fb_invite_out_of_energy_probability", c.probability);
    int shownCount = 0;
    for (int r = 0; r < 10; ++r) {
      // The draw r of getRandomNumber(0, 9).
      GameManager::setRandomSources([r] { return static_cast<long>(r); }, [] { return 7u; });
      // Drops the calls of earlier openings, so an OUT_OF_ENERGY_SHOW event found below belongs to
      // this one.
      hostSide->clearCalls();
      OutOfEnergy* ooe = open(5);
      ASSERT_NE(ooe, nullptr);
      const bool offered = ooe->inviteButton != nullptr;
      shownCount += offered;
      // The pointer, the item on the screen and the logged event have to agree; a button that is
      // created but not shown, or shown without its event, fails here.
      EXPECT_EQ(offered, shown(itemWithCaption(ooe, "INVITE FRIENDS")));
      EXPECT_EQ(called(eventWith("FB_INVITE", "EVENT", "OUT_OF_ENERGY_SHOW")), offered);
    }
    EXPECT_EQ(shownCount, c.shownOfTen);
  }
}

// The price is 200, so the cases stand on both sides of it: 200 leaves 0 coins and 201 leaves 1,
// both with energy 100. With 199 nothing is taken, energy stays 5 and the shop opens as a child of
// the screen, which stays.
TEST_F(OutOfEnergyTest, CoinsBuyTheRefillExactlyAtTheirPriceElseTheShopOpens) {
  const struct {
    int balance;
    bool bought;
  } cases[] = {{200, true}, {201, true}, {199, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    store().setInt("CoinsForFullEnergy", 200);
    store().setInt("GDS_MyVuduDarav", c.balance);
    OutOfEnergy* ooe = open(5);
    ASSERT_NE(ooe, nullptr);
    // Buying takes the screen off the menu, which may drop its last reference; this one keeps
    // getParent() below valid.
    engine::RefPtr<OutOfEnergy> keep(ooe);
    ASSERT_TRUE(tapNode(ooe->coinsBox));
    EXPECT_EQ(gm->getMyVuduDarav(), c.bought ? c.balance - 200 : c.balance);
    EXPECT_EQ(energy(), c.bought ? 100 : 5);
    EXPECT_EQ(ooe->getParent() == nullptr, c.bought);
    EXPECT_EQ(ooe->getChildByTag(kCoinShopTag) != nullptr, !c.bought);
    if (c.bought) {
      EXPECT_EQ(gm->currentState, STATE_GAME_SETTINGS);  // the chosen mode opens
      // Lets the change to the mode screen finish before the next open() switches back to the
      // menu.
      settle();
    } else {
      EXPECT_TRUE(called(event("OUT_OF_ENERGY_INAPP_POPUP")));
    }
  }
}

// The grant is 25, cut off at 100: 5 becomes 30, while 90 and 99 would reach 115 and 124 and both
// end at 100. Without a video the tap still lands on the box, but the host is not asked to play,
// the energy stays and so does the screen.
TEST_F(OutOfEnergyTest, AWatchedVideoAddsItsEnergyCappedAtTheMaximumHalfASecondLater) {
  const struct {
    int energy;
    bool videoReady;
    int expected;
    bool closes;
  } cases[] = {
      {5, true, 30, true},     // 5 + 25
      {90, true, 100, true},   // capped
      {99, true, 100, true},
      {5, false, 5, false},    // no video: the tap does nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.energy);
    store().setBool("IncentOn", true);
    store().setInt("EnergyRefillOnVideo", 25);
    // At a price of 100 even 99 falls short, so QUICK PLAY opens the screen in each case.
    store().setInt("EnergylossperplayV19_qp", 100);  // any energy is too little
    hostSide->config().videoAvailable = c.videoReady;
    OutOfEnergy* ooe = open(c.energy);
    ASSERT_NE(ooe, nullptr);
    engine::RefPtr<OutOfEnergy> keep(ooe);
    hostSide->clearCalls();
    ASSERT_TRUE(tapNode(ooe->videoBox));
    EXPECT_EQ(called("playIncentVideo(\"out_of_energy_video\")"), c.videoReady);
    step(0.2f);  // the host's answer has come; the grant waits
    EXPECT_EQ(energy(), c.energy);
    // Now 0.7 s after the tap, past the half second the grant waits; the check before this step
    // would catch a grant paid at once.
    step(0.5f);
    EXPECT_EQ(energy(), c.expected);
    EXPECT_EQ(ooe->getParent() == nullptr, c.closes);
  }
}

// Two ways lead to no pop-up. Without a network the request never goes out and
// isFBInviteInProgress is not raised; with nobody invited the request goes out, the flag goes up,
// and the host's answer lowers it again. The text differs for one friend and for several.
TEST_F(OutOfEnergyTest, InvitesThroughTheHostEndInTheThankYouPopUpOrNothing) {
  const struct {
    const char* what;
    bool network;
    int sent;
    const char* message;  // null: no pop-up
  } cases[] = {
      {"three friends", true, 3, "Thanks! Your friends have been invited."},
      {"one friend", true, 1, "Thanks! Your friend has been invited."},
      {"none sent", true, 0, nullptr},
      {"no network", false, 3, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store().setBool("isFBLoggedIn", true);
    store().setInt("fb_invite_out_of_energy_probability", 100);
    hostSide->config().networkAvailable = c.network;
    hostSide->config().invitesSent = c.sent;
    OutOfEnergy* ooe = open(5);
    ASSERT_NE(ooe, nullptr);
    ASSERT_NE(ooe->inviteButton, nullptr);
    hostSide->clearCalls();
    ASSERT_TRUE(tapNode(ooe->inviteButton));
    EXPECT_EQ(hostSide->callCount("fbSendGameRequestButtonPressed"), c.network ? 1 : 0);
    EXPECT_EQ(gm->isFBInviteInProgress, c.network);
    step(0.1f);
    auto* popup = dynamic_cast<PopupLayer*>(ooe->getChildByTag(OutOfEnergy::kInvitePopupTag));
    EXPECT_EQ(popup != nullptr, c.message != nullptr);
    if (popup) {
      EXPECT_EQ(popup->getLocalZOrder(), OutOfEnergy::kInvitePopupZ);
      EXPECT_NE(labelWithText(popup, c.message), nullptr);
      EXPECT_TRUE(gm->isFBInviteInProgress);  // until OKAY
    } else {
      EXPECT_FALSE(gm->isFBInviteInProgress);
      EXPECT_EQ(ooe->getParent() != nullptr, true);  // the screen stays
    }
  }
}

// Tag 0 stands for the pop-up's own OKAY, 1 and 7 for a button added by the test. OKAY turns 5
// into 5 + 10 = 15 and closes the screen; the others only close the pop-up.
TEST_F(OutOfEnergyTest, ThankYouOkayGrantsTheInviteEnergyAndAnyOtherButtonDoesNot) {
  for (int tag : {0, 1, 7}) {
    SCOPED_TRACE(tag);
    store().setBool("isFBLoggedIn", true);
    store().setInt("fb_invite_out_of_energy_probability", 100);
    store().setInt("fb_invite_energy_gain", 10);
    OutOfEnergy* ooe = open(5);
    ASSERT_NE(ooe, nullptr);
    engine::RefPtr<OutOfEnergy> keep(ooe);
    ASSERT_TRUE(tapNode(ooe->inviteButton));
    step(0.1f);
    auto* popup = dynamic_cast<PopupLayer*>(ooe->getChildByTag(OutOfEnergy::kInvitePopupTag));
    ASSERT_NE(popup, nullptr);
    engine::Node* button = itemWithCaption(popup, "OKAY");
    if (tag != 0) {
      // A second button on the pop-up, pressed where it is drawn.
      popup->addButton("n_btn_small.png", "n_btn_small.png", "OTHER", tag);
      button = itemWithCaption(popup, "OTHER");
    }
    ASSERT_TRUE(tapNode(button));
    EXPECT_EQ(ooe->getChildByTag(OutOfEnergy::kInvitePopupTag), nullptr);  // the pop-up goes
    // OKAY has paid by the end of this wait, so an energy still at 5 for the other tags means no
    // grant, not a late one.
    step(0.6f);
    EXPECT_EQ(energy(), tag == 0 ? 15 : 5);
    EXPECT_EQ(ooe->getParent() == nullptr, tag == 0);
    EXPECT_EQ(gm->isFBInviteInProgress, tag != 0);
  }
}

// The presses are judged by their effects, not by whether the taps landed: a parent still set
// answers for BACK and the back key, 1000 coins for the coins box and no playIncentVideo call for
// the video box.
TEST_F(OutOfEnergyTest, WhileInvitesAreOutEveryButtonAndTheBackKeyWait) {
  store().setBool("isFBLoggedIn", true);
  store().setInt("fb_invite_out_of_energy_probability", 100);
  store().setInt("GDS_MyVuduDarav", 1000);
  // Far more frames than this test runs, so the answer stays out and the flag stays up throughout.
  hostSide->config().answerDelayFrames = 100000;  // the host keeps the player waiting
  OutOfEnergy* ooe = open(5);
  ASSERT_NE(ooe, nullptr);
  engine::RefPtr<OutOfEnergy> keep(ooe);
  ASSERT_TRUE(tapNode(ooe->inviteButton));
  ASSERT_TRUE(gm->isFBInviteInProgress);
  hostSide->clearCalls();
  tapNode(ooe->videoBox);
  tapNode(ooe->coinsBox);
  tapNode(itemWithCaption(ooe, "BACK"));
  backKey();
  // Gives a delayed effect of the presses time to show before the checks.
  step(0.6f);
  EXPECT_NE(ooe->getParent(), nullptr);
  EXPECT_EQ(gm->getMyVuduDarav(), 1000);
  EXPECT_EQ(hostSide->callCount("playIncentVideo"), 0);
}

// The label shows what is left of the 300 s period: 61 s in, 239 s remain, shown as 03:59. No case
// completes a period, so the energy must not change.
TEST_F(OutOfEnergyTest, CountdownShowsTheTimeToTheNextRefillAndRefills) {
  store().setInt("EnergyRefillSecondsV19", 300);
  store().setInt("EnergyRefillAmountV19", 10);
  const struct {
    const char* what;
    int energy;
    long startAgo;  // -1: never written
    const char* countdown;
    int energyAfter;
  } cases[] = {
      {"a period just started", 5, 0, "00:00", 5},
      {"61 s into it", 5, 61, "03:59", 5},
      {"one second left", 5, 299, "00:01", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OutOfEnergy* ooe = open(c.energy);
    ASSERT_NE(ooe, nullptr);
    // Has to follow open(), which sets this key to `now`; the frame after it lets the screen
    // update its label.
    gm->setTimeForKey("GDS_START_NEW_TIMERV19", now - c.startAgo);
    frame();
    auto* countdown = dynamic_cast<engine::Label*>(ooe->getChildByTag(OutOfEnergy::kCountdownLabelTag));
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(shown(countdown));
    EXPECT_EQ(countdown->getString(), c.countdown);
    EXPECT_EQ(energy(), c.energyAfter);
    EXPECT_NE(labelWithText(ooe, "Next 10% energy"), nullptr);
  }
}

// One period adds 10: 5 becomes 15 and the countdown goes on, 95 is capped at 100 and the
// countdown plate is hidden. After a second period the first case stands at 25 and the other still
// at 100.
TEST_F(OutOfEnergyTest, ARefillDuringTheScreenRaisesTheEnergyAndAtTheMaximumTheCountdownGoes) {
  store().setInt("EnergyRefillSecondsV19", 300);
  store().setInt("EnergyRefillAmountV19", 10);
  // Without this price 95 might be enough for QUICK PLAY, and the screen would not open.
  store().setInt("EnergylossperplayV19_qp", 100);
  const struct {
    int energy;
    int after;
    bool countdownShown;
  } cases[] = {{5, 15, true}, {95, 100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.energy);
    OutOfEnergy* ooe = open(c.energy);
    ASSERT_NE(ooe, nullptr);
    now += 300;  // the period runs out
    frame();
    EXPECT_EQ(energy(), c.after);
    auto* energyLabel = dynamic_cast<engine::Label*>(ooe->getChildByTag(OutOfEnergy::kEnergyLabelTag));
    ASSERT_NE(energyLabel, nullptr);
    EXPECT_EQ(energyLabel->getString(), std::to_string(c.after) + "%");
    EXPECT_EQ(shown(ooe->getChildByTag(OutOfEnergy::kCountdownPlateTag)), c.countdownShown);
    if (c.countdownShown) {
      // The refill restarts the period at its own moment, so the next 300 s count from here.
      EXPECT_EQ(gm->getTimeForKey("GDS_START_NEW_TIMERV19"), now);
    }
    now += 300;
    frame();
    EXPECT_EQ(energy(), c.countdownShown ? c.after + 10 : 100);
  }
}

// 920 s hold three full periods, so 5 + 3 * 10 = 35. The 20 s left over count towards the fourth,
// which leaves 280 s, shown as 04:40. The frame that catches up also clears isBackFromBackground.
TEST_F(OutOfEnergyTest, BackFromTheBackgroundTheClockIsReadAgain) {
  store().setInt("EnergyRefillSecondsV19", 300);
  store().setInt("EnergyRefillAmountV19", 10);
  store().setInt("EnergylossperplayV19_qp", 100);
  OutOfEnergy* ooe = open(5);
  ASSERT_NE(ooe, nullptr);
  now += 3 * 300 + 20;  // three periods passed in the background
  gm->isBackFromBackground = true;
  frame();
  EXPECT_FALSE(gm->isBackFromBackground);
  EXPECT_EQ(energy(), 35);
  auto* countdown = dynamic_cast<engine::Label*>(ooe->getChildByTag(OutOfEnergy::kCountdownLabelTag));
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->getString(), "04:40");
}

// Unlike a purchase, leaving does not go on to the chosen mode: the state stays on the main menu
// and the menu's callBackObject is marked cancelled.
TEST_F(OutOfEnergyTest, BackKeyLeavesWithoutEnergyAndTheMenuStays) {
  OutOfEnergy* ooe = open(5);
  ASSERT_NE(ooe, nullptr);
  engine::RefPtr<OutOfEnergy> keep(ooe);
  ASSERT_TRUE(backKey());
  EXPECT_EQ(ooe->getParent(), nullptr);
  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
  EXPECT_EQ(energy(), 5);
  ASSERT_NE(mainMenu(), nullptr);
  EXPECT_TRUE(mainMenu()->callBackObject && mainMenu()->callBackObject->isCancelled);
}

}  // namespace
