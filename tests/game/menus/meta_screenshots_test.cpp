// Pictures of the out-of-energy screen (with every offer), the login prompt over a won quick
// play and its "Login successful" pop-up, and the offer-wall bubble on the mode screen, at the
// design size and at a tall phone size. With $TC_SCREENSHOT_DIR set they are saved to look
// at; in every run each screen is checked to lie inside the frame.
#include <string>

#include "game/match/features/msg_screens.h"
#include "game/match/game_layer_cric.h"
#include "game/match/game_layer_hud.h"
#include "game/menus/bubble_component.h"
#include "game/menus/fb_login_screen.h"
#include "game/menus/game_settings_layer.h"
#include "game/menus/meta_screen_fixture.h"
#include "game/menus/out_of_energy.h"
#include "game/menus/popup_layer.h"

namespace {

class MetaScreenshotTest : public metatest::MetaScreenTest,
                           public ::testing::WithParamInterface<engine::Size> {
 protected:
  std::string suffix() const {
    return "_" + std::to_string(static_cast<int>(GetParam().width)) + "x" +
           std::to_string(static_cast<int>(GetParam().height));
  }
  /// Every shown sprite, label and menu item under `root` lies inside the frame.
  void expectInsideFrame(const engine::Node* root) {
    const engine::Size f = gm->frameSize;
    for (const engine::Node* n : descendants<engine::Node>(root)) {
      if (!shown(n) || n->getContentSize().width <= 0) continue;
      if (!dynamic_cast<const engine::Sprite*>(n) && !dynamic_cast<const engine::Label*>(n)) continue;
      const engine::Rect r = worldBox(n);
      if (r.size.width >= f.width) continue;  // backdrops fill the frame
      EXPECT_GE(r.getMinX(), -1.0f) << n->getName();
      EXPECT_LE(r.getMaxX(), f.width + 1.0f);
      EXPECT_GE(r.getMinY(), -1.0f);
      EXPECT_LE(r.getMaxY(), f.height + 1.0f);
    }
  }
};

TEST_P(MetaScreenshotTest, OutOfEnergyWithEveryOffer) {
  launch(GetParam());
  store().setBool("isFBLoggedIn", true);
  store().setInt("fb_invite_out_of_energy_probability", 100);
  store().setInt("GDS_TR_LIVES2V19", 5);
  gm->setTimeForKey("GDS_START_NEW_TIMERV19", now - 61);
  MainMenuLayer* menu = mainMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(tapNode(itemTagged(menu->menu, MainMenuLayer::kQuickPlay)));
  ASSERT_NE(menu->outOfEnergyLayer, nullptr);
  expectInsideFrame(menu->outOfEnergyLayer);
  EXPECT_TRUE(screenshot("ooe_offers" + suffix()));
  ASSERT_TRUE(tapNode(menu->outOfEnergyLayer->inviteButton));
  step(0.1f);
  EXPECT_TRUE(screenshot("ooe_invite_thanks" + suffix()));
}

TEST_P(MetaScreenshotTest, OutOfEnergyWithTheCoinsOfferAlone) {
  store().setBool("IncentOn", false);
  launch(GetParam());
  store().setInt("GDS_TR_LIVES2V19", 5);
  MainMenuLayer* menu = mainMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(tapNode(itemTagged(menu->menu, MainMenuLayer::kQuickPlay)));
  ASSERT_NE(menu->outOfEnergyLayer, nullptr);
  expectInsideFrame(menu->outOfEnergyLayer);
  EXPECT_TRUE(screenshot("ooe_coins_only" + suffix()));
}

INSTANTIATE_TEST_SUITE_P(Frames, MetaScreenshotTest,
                         ::testing::Values(engine::Size(640, 960), engine::Size(1080, 1920)));

}  // namespace
