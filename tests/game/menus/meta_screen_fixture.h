// Shared set-up of the tests of the out-of-energy screen, the login prompt and the offer-wall
// bubble: the game launched on a headless frame with the generated asset pack and the desktop
// host (its remote values, answers one frame late), and helpers that step frames with the
// host's answers, drive touches through the platform input queue and take screenshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "game/hosted_fixture.h"
#include "game/manager/store_keys.h"
#include "game/menus/main_menu_layer.h"

namespace metatest {

class MetaScreenTest : public testsupport::HostedGameTest {
 protected:
  void SetUp() override {
    HostedGameTest::SetUp();
    hostSide->applyRemoteConfig();
  }

  /// The desktop's remote values, answers one frame after the request.
  void prepareHost(host::DesktopHost::Config&) override {}

  /// Launches the game on a headless frame; the main menu comes up.
  void launch(engine::Size frameSize = engine::Size(640, 960)) {
    ASSERT_TRUE(launchApp(frameSize));
    // Only the frames looked at are drawn (screenshot): the scene runs the same either way.
    engine::Director::shared().setDrawingEnabled(false);
    gm = GameManager::sharedGameManager();
    gm->isSoundOn = false;
    settle();
    // The first menu of the day shows its daily bonus first: continue past it.
    MainMenuLayer* menu = mainMenu();
    if (menu && menu->overlayLayer) {
      EXPECT_TRUE(tapNode(itemWithCaption(menu->overlayLayer, "CONTINUE")));
      frame();
    }
  }

  /// One frame of 1/60 s, then the host's answers that are due.
  void frame() {
    engine::Director::shared().stepFrame(1.0f / 60);
    hostSide->update();
  }
  /// Frames of 1/60 s covering `seconds`.
  void step(float seconds) {
    const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5f));
    for (int i = 0; i < frames; ++i) frame();
  }
  /// Lets a scene transition (0.5 s fade) finish.
  void settle() { step(0.7f); }

  /// The main menu now running, or null.
  static MainMenuLayer* mainMenu() { return runningLayer<MainMenuLayer>(); }
  /// The item of `menu` tagged `tag`, or null.
  static engine::MenuItem* itemTagged(const engine::Node* root, int tag) {
    for (engine::MenuItem* item : descendantsOf<engine::MenuItem>(root))
      if (item->getTag() == tag) return item;
    return nullptr;
  }

  /// True when `node` and every ancestor are shown.
  static bool shown(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
      if (!n->isVisible()) return false;
    return node != nullptr;
  }
  /// `node`'s box in world (design) space.
  static engine::Rect worldBox(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(s.width, s.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                        std::abs(b.y - a.y));
  }
  static engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Rect r = worldBox(node);
    return engine::Vec2(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
  }

  // --- real input beyond the shared taps ---------------------------------------------------

  /// A finger goes down at design point `at`, is held for `holdFrames` frames, moves to `to`
  /// in `moveFrames` steps and is lifted there: every event through the view's input queue.
  void drag(engine::Vec2 at, engine::Vec2 to, int holdFrames, int moveFrames) {
    engine::View* view = engine::Director::shared().getView();
    ASSERT_NE(view, nullptr);
    const engine::Vec2 down = view->designToFramePixels(at);
    view->queueTouchBegan(0, down.x, down.y);
    for (int i = 0; i < holdFrames; ++i) frame();
    for (int i = 1; i <= moveFrames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
      const engine::Vec2 p = view->designToFramePixels(at + (to - at) * t);
      view->queueTouchMoved(0, p.x, p.y);
      frame();
    }
    const engine::Vec2 up = view->designToFramePixels(to);
    view->queueTouchEnded(0, up.x, up.y);
    frame();
  }

  /// Draws one frame; with $TC_SCREENSHOT_DIR set, saves it there as `name`.png (to look at).
  bool screenshot(const std::string& name) {
    engine::Director::shared().requestDraw();
    frame();
    return savePictureIfAsked(name);
  }

  GameManager* gm = nullptr;
};

}  // namespace metatest
