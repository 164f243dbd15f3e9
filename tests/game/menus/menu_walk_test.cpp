// A player's walk through every menu screen, on a phone-sized and a large frame, by real
// input only (taps where the buttons are drawn and the back key, through the view's input
// queue): main menu with its daily bonus and drop-down, the mode screens, the intro with
// SKIP, a match left through its pause screen, and the help pages with swipes. Every screen
// is checked for what a player would find wrong (a picture off the frame, a button whose
// middle lies on another button) and saved as a picture into $TC_SCREENSHOT_DIR when set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "game/hosted_fixture.h"
#include "game/manager/game_manager.h"
#include "game/match/game_layer_cric.h"
#include "game/menus/game_settings_layer.h"
#include "game/menus/help_layer.h"
#include "game/menus/ingame_intro_anim.h"
#include "game/menus/main_menu_layer.h"
#include "game/menus/page_scroll_layer.h"
#include "engine/view.h"

namespace {

constexpr float kFrame = 1.0f / 60;

void walk(engine::Node* root, const std::function<void(engine::Node*)>& f) {
  f(root);
  for (engine::Node* child : root->getChildren()) walk(child, f);
}

bool shown(const engine::Node* n) {
  for (; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

engine::Rect worldBox(const engine::Node* n) {
  const engine::Size cs = n->getContentSize();
  const engine::Vec2 a = n->convertToWorldSpace(engine::Vec2(0, 0));
  const engine::Vec2 b = n->convertToWorldSpace(engine::Vec2(cs.width, cs.height));
  return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

std::string describe(const engine::Node* n) {
  if (const auto* l = dynamic_cast<const engine::Label*>(n)) return "label \"" + l->getString() + "\"";
  for (const engine::Node* c : n->getChildren())
    if (const auto* l = dynamic_cast<const engine::Label*>(c)) return "item \"" + l->getString() + "\"";
  const engine::Rect b = worldBox(n);
  char text[96];
  std::snprintf(text, sizeof text, "node at [%.0f,%.0f %.0fx%.0f]", b.origin.x, b.origin.y, b.size.width,
                b.size.height);
  return text;
}

class MenuWalkTest : public testsupport::HostedGameTest, public ::testing::WithParamInterface<engine::Size> {
 protected:
  void prepareHost(host::DesktopHost::Config& config) override {
    HostedGameTest::prepareHost(config);
    config.opponentScore = -1;
  }
  void SetUp() override {
    HostedGameTest::SetUp();
    store().setInt("EnergylossperplayV19_tr", 20);
    store().setInt("EnergylossperplayV19_qp", 20);
    store().setInt("EnergylossperplayV19_ch", 20);
    store().setInt("EnergyRefillSecondsV19", 600);
    store().setInt("EnergyRefillAmountV19", 10);
    size = GetParam();
    ASSERT_TRUE(launchApp(size));
    // Only the pictures looked at are drawn (a large frame draws slowly in software).
    engine::Director::shared().setDrawingEnabled(false);
    gm = GameManager::sharedGameManager();
    gm->isSoundOn = false;
    step(kFrame);
  }

  void TearDown() override {
    engine::Director::shared().setDrawingEnabled(true);
    HostedGameTest::TearDown();
  }

  void step(float seconds) {
    const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5f));
    for (int i = 0; i < frames; ++i) {
      engine::Director::shared().stepFrame(kFrame);
      hostSide->update();
    }
  }

  /// Pictures and labels of `root` that lie (partly) outside the frame.
  std::vector<std::string> offFrame(engine::Node* root) const {
    std::vector<std::string> out;
    walk(root, [&](engine::Node* n) {
      auto* s = dynamic_cast<engine::Sprite*>(n);
      if (!s || !shown(s) || s->getOpacity() == 0) return;
      engine::Rect b = worldBox(s);
      if (auto* l = dynamic_cast<engine::Label*>(s); l && l->getDimensions().height > 0) {
        // A label in a box: only its lines are drawn, placed in the box as it aligns them.
        const float scale = b.size.height / l->getContentSize().height;
        const float text = std::min(b.size.height, 1.3f * l->getFontSize() * l->getLineCount() * scale);
        float y = b.origin.y;
        if (l->getVerticalAlignment() == engine::TextVAlignment::Center) y += (b.size.height - text) / 2;
        if (l->getVerticalAlignment() == engine::TextVAlignment::Top) y += b.size.height - text;
        b = engine::Rect(b.origin.x, y, b.size.width, text);
      }
      if (b.size.width <= 0 || b.size.height <= 0) return;
      // Backdrops are meant to cover the frame and may overhang it.
      if (b.size.width >= size.width * 0.95f && b.size.height >= size.height * 0.6f) return;
      const float slack = 1.5f;
      if (b.getMinX() < -slack || b.getMinY() < -slack || b.getMaxX() > size.width + slack ||
          b.getMaxY() > size.height + slack)
        out.push_back(describe(s));
    });
    return out;
  }
  /// Shown, enabled buttons of `root` whose middle lies on another shown button: a tap
  /// there could reach the wrong one.
  std::vector<std::string> crowdedButtons(engine::Node* root) const {
    std::vector<engine::MenuItem*> items;
    walk(root, [&](engine::Node* n) {
      if (auto* item = dynamic_cast<engine::MenuItem*>(n))
        if (shown(item) && !dynamic_cast<engine::MenuItem*>(item->getParent())) items.push_back(item);
    });
    std::vector<std::string> out;
    for (engine::MenuItem* a : items) {
      const engine::Rect box = worldBox(a);
      const engine::Vec2 mid(box.getMidX(), box.getMidY());
      for (engine::MenuItem* b : items)
        if (a != b && worldBox(b).containsPoint(mid)) out.push_back(describe(a) + " on " + describe(b));
    }
    return out;
  }
  void expectClean(engine::Node* root) const {
    EXPECT_EQ(offFrame(root), std::vector<std::string>{});
    EXPECT_EQ(crowdedButtons(root), std::vector<std::string>{});
  }
  /// Saves the frame as drawn now into $TC_SCREENSHOT_DIR (when set).
  void shot(const std::string& name) {
    const char* dir = std::getenv("TC_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    engine::Director::shared().drawNow();
    engine::Renderer* r = engine::Director::shared().getRenderer();
    const std::string file = std::string(dir) + "/menu_" + name + "_" +
                             std::to_string(static_cast<int>(size.width)) + "x" +
                             std::to_string(static_cast<int>(size.height)) + ".png";
    EXPECT_TRUE(r && r->saveScreenshot(file)) << file;
  }

  static engine::MenuItem* item(const engine::Node* root, const std::string& caption) {
    engine::MenuItem* found = nullptr;
    walk(const_cast<engine::Node*>(root), [&](engine::Node* n) {
      auto* it = dynamic_cast<engine::MenuItem*>(n);
      if (found || !it) return;
      walk(it, [&](engine::Node* m) {
        if (auto* l = dynamic_cast<engine::Label*>(m))
          if (l->getString() == caption) found = it;
      });
    });
    return found;
  }
  static engine::MenuItem* itemTagged(const engine::Node* root, int tag) {
    engine::MenuItem* found = nullptr;
    walk(const_cast<engine::Node*>(root), [&](engine::Node* n) {
      auto* it = dynamic_cast<engine::MenuItem*>(n);
      if (!found && it && it->getTag() == tag) found = it;
    });
    return found;
  }
  engine::Store& store() { return engine::Store::shared(); }

  engine::Size size;
  GameManager* gm = nullptr;
};

TEST_P(MenuWalkTest, EveryMenuScreenByRealInput) {
  // The first menu of the day: its bonus panel.
  MainMenuLayer* menu = runningLayer<MainMenuLayer>();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->overlayLayer, nullptr);
  EXPECT_EQ(offFrame(menu->overlayLayer), std::vector<std::string>{});
  shot("01_daily_bonus");
  ASSERT_TRUE(tapNode(item(menu->overlayLayer, "CONTINUE")));
  EXPECT_EQ(menu->overlayLayer, nullptr);
  expectClean(menu);
  shot("02_main_menu");

  ASSERT_TRUE(tapNode(menu->settingsToggle));
  EXPECT_TRUE(menu->isSettingsOpen);
  expectClean(menu);
  shot("03_settings_open");

  ASSERT_TRUE(backKey());
  EXPECT_NE(menu->getChildByTag(MainMenuLayer::kExitPopupTag), nullptr);
  shot("04_exit_question");
  ASSERT_TRUE(backKey());
  EXPECT_EQ(menu->getChildByTag(MainMenuLayer::kExitPopupTag), nullptr);

  // Each mode's screen, left by BACK or by the back key.
  const struct {
    int mode;
    const char* name;
    bool byBackKey;
  } modes[] = {{MainMenuLayer::kTournament, "05_mode_tournament", false},
               {MainMenuLayer::kVersus, "06_mode_versus", true}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(tapNode(itemTagged(menu->menu, m.mode)));
    ASSERT_EQ(gm->currentState, STATE_GAME_SETTINGS);
    step(kFrame);
    GameSettingsLayer* screen = runningLayer<GameSettingsLayer>();
    ASSERT_NE(screen, nullptr);
    expectClean(screen);
    shot(m.name);
    if (m.byBackKey)
      ASSERT_TRUE(backKey());
    else
      ASSERT_TRUE(tapNode(item(screen, "BACK")));
    ASSERT_EQ(gm->currentState, STATE_MAIN_MENU);
    step(0.6f);
    menu = runningLayer<MainMenuLayer>();
    ASSERT_NE(menu, nullptr);
  }

  // Quick play with a refill pending: the countdown shows.
  store().setInt("GDS_TR_LIVES2V19", 99);
  ASSERT_TRUE(tapNode(itemTagged(menu->menu, MainMenuLayer::kQuickPlay)));
  step(kFrame);
  GameSettingsLayer* quick = runningLayer<GameSettingsLayer>();
  ASSERT_NE(quick, nullptr);
  step(0.5f);
  expectClean(quick);
  shot("07_mode_quick_play");
  ASSERT_TRUE(tapNode(quick->startButton));
  ASSERT_EQ(gm->currentState, STATE_INTRO_ANIM);

  // The intro at a few moments, then SKIP.
  step(0.6f);
  IngameIntroAnim* intro = runningLayer<IngameIntroAnim>();
  ASSERT_NE(intro, nullptr);
  shot("08_intro_start");
  step(0.5f);
  EXPECT_EQ(offFrame(item(intro, "SKIP")), std::vector<std::string>{});
  shot("09_intro_1s");
  step(3.0f);
  shot("09_intro_4s_zooming");
  step(2.0f);
  shot("09_intro_6s_fitted");
  ASSERT_TRUE(tapNode(item(intro, "SKIP")));
  EXPECT_EQ(gm->currentState, STATE_IN_GAME);

  // The match: its set-up screen, then the pause screen (back key) leads to the menu.
  step(1.0f);
  GameLayer_Cric* match = runningLayer<GameLayer_Cric>();
  ASSERT_NE(match, nullptr);
  ASSERT_TRUE(tapNode(item(match, "GO")));
  step(0.5f);
  ASSERT_TRUE(backKey());
  EXPECT_EQ(gm->ingame_msg_state, MSG_PAUSED);
  ASSERT_TRUE(tapNode(item(match, "END GAME")));
  step(1.0f);
  ASSERT_EQ(gm->currentState, STATE_MAIN_MENU);
  menu = runningLayer<MainMenuLayer>();
  ASSERT_NE(menu, nullptr);

  // Help from the drop-down (still open: the menu kept "Settings").
  EXPECT_TRUE(menu->isSettingsOpen);
  ASSERT_TRUE(tapNode(menu->helpButton));
  ASSERT_EQ(gm->currentState, STATE_HELP);
  step(kFrame);
  HelpLayer* help = runningLayer<HelpLayer>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(offFrame(item(help, "BACK")), std::vector<std::string>{});
  // Every page by swipes to the left, each looked at once it has settled.
  for (int page = 1; page <= HelpLayer::kPageCount; ++page) {
    SCOPED_TRACE(page);
    ASSERT_EQ(help->pager->getCurrentPage(), page);
    std::vector<engine::Layer*> pages;
    for (engine::Node* child : help->pager->getChildren())
      if (auto* l = dynamic_cast<engine::Layer*>(child)) pages.push_back(l);
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(HelpLayer::kPageCount));
    EXPECT_EQ(offFrame(pages[page - 1]), std::vector<std::string>{});
    shot("10_help_page" + std::to_string(page));
    engine::View* view = engine::Director::shared().getView();
    const engine::Vec2 from = view->designToFramePixels(engine::Vec2(0.8f * size.width, size.height / 2));
    const engine::Vec2 to = view->designToFramePixels(engine::Vec2(0.3f * size.width, size.height / 2));
    view->queueTouchBegan(0, from.x, from.y);
    view->queueTouchMoved(0, to.x, to.y);
    view->queueTouchEnded(0, to.x, to.y);
    step(0.5f);
  }
  EXPECT_EQ(help->pager->getCurrentPage(), HelpLayer::kPageCount) << "no page past the last";
  ASSERT_TRUE(backKey());
  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
}

INSTANTIATE_TEST_SUITE_P(Frames, MenuWalkTest,
                         ::testing::Values(engine::Size(640, 960), engine::Size(1080, 1920)),
                         [](const auto& frame) {
                           return std::to_string(static_cast<int>(frame.param.width)) + "x" +
                                  std::to_string(static_cast<int>(frame.param.height));
                         });

}  // namespace
