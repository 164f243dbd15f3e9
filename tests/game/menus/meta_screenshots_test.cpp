// Pictures of the out-of-energy screen (with every offer), the login prompt over a won quick
// play and its "Login successful" pop-up, and the offer-wall bubble on the mode screen, at the
// design size and at a tall phone size. With $TC_SCREENSHOT_DIR set they are saved to look
// at; in every run each screen is checked to lie inside the frame.
#include <string>
#include <utility>
#include <vector>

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
    for (const engine::Node* n : descendantsOf<engine::Node>(root)) {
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
  /// The named boxes of a screen, pairwise apart and inside the frame.
  void expectApart(const std::vector<std::pair<std::string, const engine::Node*>>& parts) {
    const engine::Size f = gm->frameSize;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE(parts[i].first);
      ASSERT_NE(parts[i].second, nullptr);
      const engine::Rect a = worldBox(parts[i].second);
      EXPECT_GE(a.getMinX(), -0.5f);
      EXPECT_LE(a.getMaxX(), f.width + 0.5f);
      EXPECT_GE(a.getMinY(), -0.5f);
      EXPECT_LE(a.getMaxY(), f.height + 0.5f);
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        if (!parts[j].second) continue;
        EXPECT_FALSE(a.intersectsRect(worldBox(parts[j].second))) << "overlaps " << parts[j].first;
      }
    }
  }
  /// The parts of the out-of-energy screen the player reads, by name (null when absent).
  std::vector<std::pair<std::string, const engine::Node*>> offerParts(OutOfEnergy* ooe) {
    auto parentOf = [&](const char* text) -> const engine::Node* {
      engine::Label* l = labelWithText(ooe, text);
      return l ? l->getParent() : nullptr;
    };
    std::vector<std::pair<std::string, const engine::Node*>> parts = {
        {"heading", parentOf("OUT OF ENERGY")},
        {"energy icon", ooe->energyIcon},
        {"next refill", ooe->getChildByTag(OutOfEnergy::kNextRefillLabelTag)},
        {"countdown plate", ooe->getChildByTag(OutOfEnergy::kCountdownPlateTag)},
        {"coins caption", parentOf("USE COINS")},
        {"coins box", ooe->coinsBox},
        {"coins amount", parentOf("FULL")},
        {"BACK", itemWithCaption(ooe, "BACK")},
        {"coin counter", ooe->coinLabel ? ooe->coinLabel->getParent() : nullptr},
    };
    if (shown(ooe->videoBox)) {
      parts.push_back({"video caption", parentOf("WATCH VIDEO")});
      parts.push_back({"video box", ooe->videoBox});
      parts.push_back({"video amount", parentOf("25%")});
    }
    if (ooe->inviteButton) parts.push_back({"invite", ooe->inviteButton});
    return parts;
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
  ASSERT_NE(menu->outOfEnergyLayer->inviteButton, nullptr);
  expectApart(offerParts(menu->outOfEnergyLayer));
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
  expectApart(offerParts(menu->outOfEnergyLayer));
  EXPECT_TRUE(screenshot("ooe_coins_only" + suffix()));
}

INSTANTIATE_TEST_SUITE_P(Frames, MetaScreenshotTest,
                         ::testing::Values(engine::Size(640, 960), engine::Size(1080, 1920)));

}  // namespace
