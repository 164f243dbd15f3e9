// Set-up of the tests that play through the real match layer: the director stepped frame by
// frame (with a headless 640 x 960 view when a test looks at the picture), the generated asset
// pack on the "hd" search path, a fresh store and manager with seeded random
// sources, and helpers that step the director one logic tick at a time and tap the screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "../manager/manager_fixture.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "game/match/game_layer_cric.h"

namespace matchtest {

/// The match settings the game manager would hold for a match.
struct MatchSettings {
  int playType = 0;
  int overs = 5;
  int target = 10000;  // out of reach: the innings runs on
  int wickets = 5;
};

class MatchLayerTest : public testsupport::ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    engine::FileUtils::shared().setResourceRoot(TC_ASSET_DIR);
    engine::FileUtils::shared().setSearchPaths({"hd/"});
    // The match's geometry comes from its pictures (the crease from the pitch's size).
    ASSERT_TRUE(engine::FileUtils::shared().isFileExist("grp_pitch.png"))
        << "the asset pack is missing from " << TC_ASSET_DIR << " (build the 'assets' target)";
  }

  /// A headless 640 x 960 view, for the tests that look at the drawn frame. Without one the
  /// director steps frames without drawing (the manager then assumes the design frame).
  /// Call before the first use of the manager.
  void useView() {
    engine::View* view = engine::View::createHeadless(engine::Size(640, 960), "match");
    ASSERT_NE(view, nullptr);
    engine::Director::shared().setView(view);
  }
  void TearDown() override {
    layer = nullptr;
    engine::Director::shared().reset();
    engine::FileUtils::shared().setSearchPaths({});
    engine::FileUtils::shared().setResourceRoot("");
    ManagerTest::TearDown();
  }

  /// Builds a match as the game manager's state 7 does and leaves it at the set-up screen.
  GameLayer_Cric* buildMatch(uint64_t seed, MatchSettings s = MatchSettings()) {
    GameManager::useSeededRandomSources(seed);
    GameManager* gm = manager();
    gm->playType = s.playType;
    gm->totalOvers = s.overs;
    gm->targetRuns = s.target;
    gm->totalWickets = s.wickets;
    gm->isChallengeWithFriend = false;
    gm->currentState = STATE_IN_GAME;
    gm->ingame_msg_state = 0;
    engine::Scene* scene = GameLayer_Cric::scene();
    if (!scene) return nullptr;
    engine::Director::shared().runWithScene(scene);
    layer = nullptr;
    for (engine::Node* child : scene->getChildren())
      if (auto* l = dynamic_cast<GameLayer_Cric*>(child)) layer = l;
    gm->gameLayer = layer;
    engine::Director::shared().stepFrame(0);
    return layer;
  }

  /// A match past its set-up screen (GO pressed): the logic tick runs.
  GameLayer_Cric* startMatch(uint64_t seed, MatchSettings s = MatchSettings()) {
    if (!buildMatch(seed, s)) return nullptr;
    layer->cb_go(nullptr);
    return layer;
  }

  /// One frame long enough for exactly one logic tick.
  void tick() { engine::Director::shared().stepFrame(0.04f); }

  /// Closes the end-of-over summary when it is up (as its RESUME button would) and passes the
  /// no-ball review (as its SKIP would: the next batsman comes in), so an innings played by a
  /// loop of ticks goes on past its over ends and wickets.
  void closeOverSummary() {
    if (!layer) return;
    if (manager()->ingame_msg_state == MSG_OVER_UP) layer->removeMsgScreen();
    if (manager()->ingame_msg_state == MSG_NB_REVIEW) {
      layer->removeMsgScreen();
      layer->afterWicket();
    }
  }

  /// Frames until `done` holds (at most `limit`); true when it held.
  bool tickUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      tick();
    }
    return done();
  }

  /// A finger down and up in the middle of the pitch.
  void tap(engine::Vec2 at = engine::Vec2(320, 300)) {
    auto& d = engine::Director::shared().getEventDispatcher();
    d.dispatchTouch(engine::TouchPhase::Began, 0, at);
    d.dispatchTouch(engine::TouchPhase::Ended, 0, at);
  }

  GameLayer_Cric* layer = nullptr;
};

}  // namespace matchtest
