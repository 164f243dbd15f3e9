// Shared set-up of the tests of the match HUD and the message screens: the game launched on
// a headless frame with the generated asset pack and the desktop host recording every call
// (hosted_fixture.h), and helpers to enter a match of any kind, step frames, find nodes and
// take screenshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "game/hosted_fixture.h"
#include "game/manager/store_keys.h"
#include "game/match/game_layer_cric.h"
#include "game/match/game_layer_hud.h"

namespace screentest {

enum class Mode { QuickPlay, Tournament, VersusFirst, VersusChase };

class MatchScreenTest : public testsupport::HostedGameTest {
 protected:
  void SetUp() override {
    HostedGameTest::SetUp();
    hostSide->applyRemoteConfig();
  }
  /// The desktop's remote values; the host's answers come 1000 frames late (not within a test).
  void prepareHost(host::DesktopHost::Config& config) override { config.answerDelayFrames = 1000; }

  /// Launches the game on a headless frame (the main menu comes up).
  void launch(engine::Size frame = engine::Size(640, 960)) {
    ASSERT_TRUE(launchApp(frame));
    gm = GameManager::sharedGameManager();
  }

  /// Enters a match of `mode` (its set-up screen comes up); returns the match layer.
  GameLayer_Cric* enterMatch(Mode mode) {
    // Leaving a match clears the versus flag, so a new match is entered from the mode screen.
    if (gm->currentState == STATE_IN_GAME) {
      gm->SwitchState(STATE_GAME_SETTINGS);
      frame();
    }
    gm->setIntegerForKey(keys::GDS_TR_LIVES2V19.name, 100);
    gm->setStringForKey(keys::FRND_CH_DATA_NAME.name, "Asha");
    gm->setStringForKey(keys::FRND2_CH_DATA_NAME.name, "Ravi");
    switch (mode) {
      case Mode::QuickPlay:
        gm->setQuickPlayPreset();
        gm->isChallengeWithFriend = false;
        break;
      case Mode::Tournament:
        gm->setTournamentPreset();
        gm->isChallengeWithFriend = false;
        break;
      case Mode::VersusFirst:
        gm->setVersusFirstTurnPreset();
        gm->isChallengeWithFriend = true;
        break;
      case Mode::VersusChase:
        gm->setVersusChasePreset(40);
        gm->isChallengeWithFriend = true;
        break;
    }
    gm->SwitchState(STATE_IN_GAME);
    settle();
    layer = gm->gameLayer;
    return layer;
  }

  /// Enters a match and closes its set-up screen: the first ball is on its way.
  GameLayer_Cric* startPlaying(Mode mode) {
    enterMatch(mode);
    if (layer && gm->ingame_msg_state != 0) layer->cb_go(nullptr);
    return layer;
  }

  void step(float seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) engine::Director::shared().stepFrame(1.0f / 60);
  }
  void frame() { engine::Director::shared().stepFrame(1.0f / 60); }
  /// One frame of one logic tick.
  void tick() { engine::Director::shared().stepFrame(0.031f); }
  /// Ticks until `done` (true) or `limit` ticks went by (false).
  template <class F>
  bool tickUntil(F done, int limit = 4000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      tick();
    }
    return done();
  }
  /// Closes an over summary or a milestone card with its RESUME, tapped where it is drawn
  /// (summariesClosed counts the over summaries); false for any other screen.
  bool closeRoutineScreen() {
    const int id = gm->ingame_msg_state;
    if (id != MSG_OVER_UP && id != MSG_MILESTONE) return false;
    if (id == MSG_OVER_UP) ++summariesClosed;
    EXPECT_TRUE(tapNode(button("RESUME"))) << "screen " << id;
    return true;
  }
  /// Lets `seconds` of time pass in frames of 0.1 s (timers and actions, few drawings).
  void wait(float seconds) {
    for (float t = 0; t < seconds; t += 0.1f) engine::Director::shared().stepFrame(0.1f);
  }
  /// Lets a scene transition (0.5 s fade) finish in a few long frames.
  void settle() {
    for (int i = 0; i < 7; ++i) engine::Director::shared().stepFrame(0.1f);
  }

  /// The message screen layer over the match, or null.
  engine::Node* screen() const { return layer ? layer->getChildByTag(hud::kMsgScreenTag) : nullptr; }
  engine::Menu* screenMenu() const {
    engine::Node* s = screen();
    return s ? dynamic_cast<engine::Menu*>(s->getChildByTag(hud::kMsgMenuTag)) : nullptr;
  }

  /// Every node under `root` (depth first), `root` included.
  static void walk(engine::Node* root, const std::function<void(engine::Node*)>& fn) {
    if (!root) return;
    fn(root);
    for (engine::Node* c : root->getChildren()) walk(c, fn);
  }
  /// The texts of every label under `root`.
  static std::vector<std::string> texts(engine::Node* root) {
    std::vector<std::string> out;
    walk(root, [&](engine::Node* n) {
      if (auto* l = dynamic_cast<engine::Label*>(n)) out.push_back(l->getString());
    });
    return out;
  }
  static bool hasText(engine::Node* root, const std::string& text) {
    for (const auto& t : texts(root))
      if (t == text) return true;
    return false;
  }
  /// The menu item of the screen whose caption is `text`, or null.
  engine::MenuItem* button(const std::string& text) const {
    engine::Menu* menu = screenMenu();
    if (!menu) return nullptr;
    for (engine::Node* c : menu->getChildren()) {
      auto* item = dynamic_cast<engine::MenuItem*>(c);
      if (item && hasText(item, text)) return item;
    }
    return nullptr;
  }
  /// Presses the screen's button captioned `text` (its callback, as a tap does).
  bool press(const std::string& text) {
    engine::MenuItem* item = button(text);
    if (!item || !item->isVisible()) return false;
    item->activate();
    return true;
  }

  /// Draws one frame; when $TC_SCREENSHOT_DIR is set, saves it there as `name`.png (for a
  /// look by eye). Returns false when a frame was asked for and could not be saved.
  bool screenshot(const std::string& name) {
    frame();
    return savePictureIfAsked(name);
  }

  GameManager* gm = nullptr;
  GameLayer_Cric* layer = nullptr;
  int summariesClosed = 0;
};

}  // namespace screentest
