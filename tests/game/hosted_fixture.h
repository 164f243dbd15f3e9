// Shared set-up of the game tests that run against the desktop host: the manager fixture plus
// the host recording every outbound and analytics call, the generated asset pack as the
// resource root, an optional application launched on a headless frame, and helpers over the
// call log and the running scene. Every piece a test changes (host, sound, search paths,
// resource root) is put back on tear-down.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/app/game_app.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "game/manager/manager_fixture.h"
#include "host/desktop_host.h"
#include "game/manager/store_keys.h"

namespace testsupport {

class HostedGameTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    hostSide = std::make_unique<host::DesktopHost>();
    hostSide->config().coinBalanceKey = keys::GDS_MyVuduDarav.name;
    prepareHost(hostSide->config());
    hostSide->install();
    engine::FileUtils::shared().setResourceRoot(TC_ASSET_DIR);
  }
  void TearDown() override {
    app.reset();
    ManagerTest::TearDown();
    hostSide.reset();
    engine::Audio::shared().stopAllEffects();
    engine::Audio::shared().stopBackgroundMusic(true);
    engine::FileUtils::shared().setSearchPaths({});
    engine::FileUtils::shared().setResourceRoot("");
  }

  /// Adjusts the host before it is installed; by default it brings no remote values.
  virtual void prepareHost(host::DesktopHost::Config& config) { config.remoteConfig.clear(); }

  /// Launches the game on a headless frame of `frame` (no view at all when the size is
  /// empty). True when the application came up.
  bool launchApp(engine::Size frame = engine::Size(640, 960)) {
    if (frame.width > 0) {
      engine::View* view = engine::View::createHeadless(frame, "test");
      if (!view) return false;
      engine::Director::shared().setView(view);
    }
    app = std::make_unique<GameApp>();
    return app->launch();
  }

  /// Every host call so far as text, e.g. doPurchase(3), analytics.logEvent("BTN_HELP").
  std::vector<std::string> callLog() const {
    std::vector<std::string> all;
    for (const host::HostCallRecord& c : hostSide->calls()) all.push_back(c.toString());
    return all;
  }
  bool called(const std::string& call) const {
    const auto all = callLog();
    return std::find(all.begin(), all.end(), call) != all.end();
  }
  /// The call-log text of a plain analytics event and of an event with a parameter.
  static std::string event(const std::string& name) { return "analytics.logEvent(\"" + name + "\")"; }
  static std::string eventWith(const std::string& category, const std::string& key,
                               const std::string& value) {
    return "FlurryWithEventParam(\"" + category + "\", \"" + key + "\", \"" + value + "\")";
  }

  /// The first child of the running scene of type T, or null (also during a transition).
  template <class T>
  static T* runningLayer() {
    engine::Scene* running = engine::Director::shared().getRunningScene();
    if (!running) return nullptr;
    for (engine::Node* child : running->getChildren())
      if (T* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
  }

  // --- the scene as the player sees it -------------------------------------------------

  /// Every node of type T in the subtree under `root` (depth first).
  template <class T>
  static std::vector<T*> descendantsOf(const engine::Node* root) {
    std::vector<T*> found;
    if (!root) return found;
    for (engine::Node* child : root->getChildren()) {
      if (T* t = dynamic_cast<T*>(child)) found.push_back(t);
      for (T* t : descendantsOf<T>(child)) found.push_back(t);
    }
    return found;
  }
  /// The first label under `root` showing `text`, or null.
  static engine::Label* labelWithText(const engine::Node* root, const std::string& text) {
    for (engine::Label* label : descendantsOf<engine::Label>(root))
      if (label->getString() == text) return label;
    return nullptr;
  }
  /// The first menu item under `root` carrying a label `caption`, or null.
  static engine::MenuItem* itemWithCaption(const engine::Node* root, const std::string& caption) {
    for (engine::MenuItem* item : descendantsOf<engine::MenuItem>(root))
      if (labelWithText(item, caption)) return item;
    return nullptr;
  }
  /// With $TC_SCREENSHOT_DIR set, saves the last drawn frame there as `name`.png (to look at).
  /// True when no picture was asked for or it was saved.
  static bool savePictureIfAsked(const std::string& name) {
    const char* dir = std::getenv("TC_SCREENSHOT_DIR");
    if (!dir || !*dir) return true;
    engine::Renderer* r = engine::Director::shared().getRenderer();
    return r && r->saveScreenshot(std::string(dir) + "/" + name + ".png");
  }

  // --- real input: the platform input queue, delivered at the next frame ---------------

  /// Presses and releases a finger at design point `at`, as the window's mouse would: both
  /// events go through the view's input queue and one frame delivers them. False without a view.
  static bool tapAtDesign(engine::Vec2 at) {
    engine::View* view = engine::Director::shared().getView();
    if (!view) return false;
    const engine::Vec2 px = view->designToFramePixels(at);
    view->queueTouchBegan(0, px.x, px.y);
    view->queueTouchEnded(0, px.x, px.y);
    engine::Director::shared().stepFrame(1.0f / 60);
    return true;
  }
  /// Taps the middle of `node` where it is drawn. False when it is missing or hidden.
  static bool tapNode(const engine::Node* node) {
    if (!node || !node->isVisible()) return false;
    const engine::Size s = node->getContentSize();
    return tapAtDesign(node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
  }
  /// Presses and releases the back key through the input queue (one frame).
  static bool backKey() {
    engine::View* view = engine::Director::shared().getView();
    if (!view) return false;
    view->queueKeyPressed(engine::KeyCode::Back);
    view->queueKeyReleased(engine::KeyCode::Back);
    engine::Director::shared().stepFrame(1.0f / 60);
    return true;
  }

  std::unique_ptr<host::DesktopHost> hostSide;
  /// The launched application (null until launchApp).
  std::unique_ptr<GameApp> app;
};

}  // namespace testsupport
