// A menu screen decodes its pictures at its entry and none while it is played: the player
// walks every menu screen and the overlays that open over them (daily bonus, drop-down, exit
// question, out-of-energy screen, coin shop, mode screens, intro, help pages) by real input,
// with every frame drawn, and the texture cache reports each file it decodes. A decode is
// only allowed in the frame that switched to a new screen (its entry) and, for the first
// screen of the application, in its first two frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/texture_cache.h"
#include "engine/view.h"
#include "game/menus/game_settings_layer.h"
#include "game/menus/help_layer.h"
#include "game/menus/ingame_intro_anim.h"
#include "game/menus/main_menu_layer.h"
#include "game/menus/meta_screen_fixture.h"
#include "game/menus/out_of_energy.h"
#include "game/menus/page_scroll_layer.h"
#include "game/match/game_layer_cric.h"

namespace {

class MenuDecodesTest : public metatest::MetaScreenTest {
 protected:
  void SetUp() override {
    MetaScreenTest::SetUp();
    store().setBool("isFBLoggedIn", false);
    engine::TextureCache::shared().setDecodeObserver([this](const std::string& path) {
      if (watching) decodes.push_back({screen, path});
    });
    // A small frame: every frame is drawn (so every picture shown is made), quickly.
    ASSERT_TRUE(launchApp(engine::Size(160, 240)));
    gm = GameManager::sharedGameManager();
    gm->isSoundOn = false;
  }
  void TearDown() override {
    engine::TextureCache::shared().setDecodeObserver(nullptr);
    MetaScreenTest::TearDown();
  }

  /// One frame; decodes in it count unless it switched the screen.
  void play(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      const int before = gm->currentState;
      const std::size_t seen = decodes.size();
      watching = true;
      screen = "state " + std::to_string(before);
      frame();
      watching = false;
      if (gm->currentState != before) decodes.resize(seen);  // the new screen's entry
    }
  }
  void playSeconds(float seconds) { play(std::max(1, static_cast<int>(seconds * 60 + 0.5f))); }
  bool tap(const engine::Node* node) {
    if (!node || !node->isVisible()) return false;
    const engine::Size s = node->getContentSize();
    engine::View* view = engine::Director::shared().getView();
    const engine::Vec2 px = view->designToFramePixels(
        node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    view->queueTouchBegan(0, px.x, px.y);
    view->queueTouchEnded(0, px.x, px.y);
    play();
    return true;
  }
  bool back() {
    engine::View* view = engine::Director::shared().getView();
    view->queueKeyPressed(engine::KeyCode::Back);
    view->queueKeyReleased(engine::KeyCode::Back);
    play();
    return true;
  }
  engine::Store& store() { return engine::Store::shared(); }

  struct Decode {
    std::string screen;
    std::string path;
  };
  std::vector<Decode> decodes;
  std::string screen;
  bool watching = false;
};

TEST_F(MenuDecodesTest, EveryMenuScreenAndOverlayShowsOnlyWhatItLoadedAtItsEntry) {
  // The application's first screen: its first frame shows what it built, the next loads the
  // rest (its entry at start-up).
  frame();
  frame();
  EXPECT_GT(engine::TextureCache::shared().size(), 60u) << "the main menu's overlays are loaded";
  playSeconds(0.7f);
  MainMenuLayer* menu = mainMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->overlayLayer, nullptr) << "the first menu of the day shows its bonus";
  ASSERT_TRUE(tap(itemWithCaption(menu->overlayLayer, "CONTINUE")));
  playSeconds(1.0f);  // the coins fly to the counter

  // The drop-down, the exit question and the modes' screens and back.
  ASSERT_TRUE(tap(menu->settingsToggle));
  playSeconds(0.5f);
  ASSERT_TRUE(back());
  ASSERT_NE(menu->getChildByTag(MainMenuLayer::kExitPopupTag), nullptr);
  playSeconds(0.3f);
  ASSERT_TRUE(back());
  for (int mode : {MainMenuLayer::kTournament, MainMenuLayer::kVersus}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(tap(itemTagged(menu->menu, mode)));
    ASSERT_EQ(gm->currentState, STATE_GAME_SETTINGS);
    playSeconds(0.7f);
    GameSettingsLayer* screenLayer = runningLayer<GameSettingsLayer>();
    ASSERT_NE(screenLayer, nullptr);
    ASSERT_TRUE(back());
    ASSERT_EQ(gm->currentState, STATE_MAIN_MENU);
    playSeconds(0.7f);
    menu = mainMenu();
    ASSERT_NE(menu, nullptr);
  }

  // Too little energy for quick play: the out-of-energy screen, then its coins offer with too
  // few coins opens the coin shop over it.
  store().setInt("CoinsForFullEnergy", 200);
  store().setInt("GDS_MyVuduDarav", 10);
  store().setInt("GDS_TR_LIVES2V19", 5);
  gm->setTimeForKey("GDS_START_NEW_TIMERV19", 1767225600);
  ASSERT_TRUE(tap(itemTagged(menu->menu, MainMenuLayer::kQuickPlay)));
  OutOfEnergy* outOfEnergy = menu->outOfEnergyLayer;
  ASSERT_NE(outOfEnergy, nullptr);
  playSeconds(0.5f);
  ASSERT_TRUE(tap(outOfEnergy->coinsBox));
  playSeconds(0.5f);
  ASSERT_TRUE(back());  // the shop closes
  playSeconds(0.3f);
  ASSERT_TRUE(back());  // and the out-of-energy screen
  playSeconds(0.3f);

  // Quick play with energy: its screen, the intro, SKIP, the match left from its pause screen.
  store().setInt("GDS_TR_LIVES2V19", 100);
  menu = mainMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(tap(itemTagged(menu->menu, MainMenuLayer::kQuickPlay)));
  ASSERT_EQ(gm->currentState, STATE_GAME_SETTINGS);
  playSeconds(0.7f);
  GameSettingsLayer* quick = runningLayer<GameSettingsLayer>();
  ASSERT_NE(quick, nullptr);
  ASSERT_TRUE(tap(quick->startButton));
  ASSERT_EQ(gm->currentState, STATE_INTRO_ANIM);
  playSeconds(2.0f);
  IngameIntroAnim* intro = runningLayer<IngameIntroAnim>();
  ASSERT_NE(intro, nullptr);
  ASSERT_TRUE(tap(itemWithCaption(intro, "SKIP")));
  ASSERT_EQ(gm->currentState, STATE_IN_GAME);
  playSeconds(1.0f);
  GameLayer_Cric* match = runningLayer<GameLayer_Cric>();
  ASSERT_NE(match, nullptr);
  ASSERT_TRUE(tap(itemWithCaption(match, "GO")));
  playSeconds(0.5f);
  ASSERT_TRUE(back());
  ASSERT_TRUE(tap(itemWithCaption(match, "END GAME")));
  ASSERT_EQ(gm->currentState, STATE_MAIN_MENU);
  playSeconds(1.0f);

  // Help from the drop-down, every page by a swipe, and back.
  menu = mainMenu();
  ASSERT_NE(menu, nullptr);
  if (!menu->isSettingsOpen) {
    ASSERT_TRUE(tap(menu->settingsToggle));
  }
  playSeconds(0.5f);
  ASSERT_TRUE(tap(menu->helpButton));
  ASSERT_EQ(gm->currentState, STATE_HELP);
  playSeconds(0.3f);
  HelpLayer* help = runningLayer<HelpLayer>();
  ASSERT_NE(help, nullptr);
  engine::View* view = engine::Director::shared().getView();
  for (int page = 1; page < HelpLayer::kPageCount; ++page) {
    const engine::Vec2 from = view->designToFramePixels(engine::Vec2(0.8f * 160, 120));
    const engine::Vec2 to = view->designToFramePixels(engine::Vec2(0.3f * 160, 120));
    view->queueTouchBegan(0, from.x, from.y);
    view->queueTouchMoved(0, to.x, to.y);
    view->queueTouchEnded(0, to.x, to.y);
    playSeconds(0.5f);
  }
  EXPECT_EQ(help->pager->getCurrentPage(), HelpLayer::kPageCount);
  ASSERT_TRUE(back());
  EXPECT_EQ(gm->currentState, STATE_MAIN_MENU);
  playSeconds(1.0f);

  std::string list;
  for (const Decode& d : decodes) list += "\n  " + d.screen + ": " + d.path;
  EXPECT_TRUE(decodes.empty()) << decodes.size() << " decodes while a screen was played:" << list;
}

}  // namespace
