// Shared set-up of the screen tests: the hosted game fixture (the desktop host recording
// every host and analytics call, hosted_fixture.h) plus a headless 640 x 960 view, the
// generated asset pack on the "hd" search path, and an empty running scene to put layers on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "game/hosted_fixture.h"

namespace testsupport {

class ScreenTest : public HostedGameTest {
 protected:
  void SetUp() override {
    HostedGameTest::SetUp();
    engine::FileUtils::shared().setSearchPaths({"hd"});
    engine::Director::shared().setView(engine::View::createHeadless(engine::Size(640, 960), "test"));
    scene = engine::Scene::create();
    engine::Director::shared().runWithScene(scene.get());
    gm = manager();  // after the view: the manager reads its frame size
    gm->isSoundOn = false;
  }
  void TearDown() override {
    scene = nullptr;
    HostedGameTest::TearDown();
  }

  /// Steps whole frames of 1/60 s covering `seconds`, delivering the host's due answers.
  void step(float seconds) {
    const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5f));
    for (int i = 0; i < frames; ++i) {
      engine::Director::shared().stepFrame(1.0f / 60);
      hostSide->update();
    }
  }

  /// The direct children of `parent` that are of type T, in drawing order.
  template <class T>
  static std::vector<T*> childrenOf(const engine::Node* parent) {
    std::vector<T*> found;
    if (!parent) return found;
    for (engine::Node* child : parent->getChildren())
      if (T* t = dynamic_cast<T*>(child)) found.push_back(t);
    return found;
  }
  /// A tap (down and up) at a design point, delivered through the event dispatcher.
  static void tapAt(engine::Vec2 point) {
    engine::EventDispatcher& d = engine::Director::shared().getEventDispatcher();
    d.dispatchTouch(engine::TouchPhase::Began, 1, point);
    d.dispatchTouch(engine::TouchPhase::Ended, 1, point);
  }
  /// Taps the centre of `item` in world space.
  static void tap(const engine::Node* item) {
    if (!item) {
      ADD_FAILURE() << "nothing to tap";
      return;
    }
    tapAt(item->convertToWorldSpace(engine::Vec2(item->getContentSize().width / 2,
                                                 item->getContentSize().height / 2)));
  }
  static void pressBackKey() {
    engine::EventDispatcher& d = engine::Director::shared().getEventDispatcher();
    d.dispatchKey(engine::KeyCode::Back, true);
    d.dispatchKey(engine::KeyCode::Back, false);
  }

  engine::RefPtr<engine::Scene> scene;
  GameManager* gm = nullptr;
};

}  // namespace testsupport
