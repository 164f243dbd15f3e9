// Shared set-up of the screen tests: the manager fixture plus a headless 640 x 960
// view, the generated asset pack on the "hd" search path, the desktop host recording
// every host and analytics call, and an empty running scene to put layers on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "game/manager/manager_fixture.h"
#include "host/desktop_host.h"

namespace testsupport {

class ScreenTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    hostSide = std::make_unique<host::DesktopHost>();
    hostSide->config().remoteConfig.clear();
    hostSide->install();
    engine::FileUtils::shared().setResourceRoot(TC_ASSET_DIR);
    engine::FileUtils::shared().setSearchPaths({"hd"});
    engine::Director::shared().setView(engine::View::createHeadless(engine::Size(640, 960), "test"));
    scene = engine::Scene::create();
    engine::Director::shared().runWithScene(scene.get());
    gm = manager();  // after the view: the manager reads its frame size
    gm->isSoundOn = false;
  }
  void TearDown() override {
    scene = nullptr;
    ManagerTest::TearDown();
    hostSide.reset();
    engine::Audio::shared().stopAllEffects();
    engine::Audio::shared().stopBackgroundMusic(true);
    engine::FileUtils::shared().setSearchPaths({});
    engine::FileUtils::shared().setResourceRoot("");
  }

  /// Steps whole frames of 1/60 s covering `seconds`, delivering the host's due answers.
  void step(float seconds) {
    const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5f));
    for (int i = 0; i < frames; ++i) {
      engine::Director::shared().stepFrame(1.0f / 60);
      hostSide->update();
    }
  }

  /// Every host call so far as text, e.g. doPurchase(3), analytics.logEvent("BTN_HELP").
  std::vector<std::string> hostCalls() const {
    std::vector<std::string> all;
    for (const host::HostCallRecord& c : hostSide->calls()) all.push_back(c.toString());
    return all;
  }
  bool called(const std::string& call) const {
    const auto all = hostCalls();
    return std::find(all.begin(), all.end(), call) != all.end();
  }
  static std::string event(const std::string& name) {
    return "analytics.logEvent(\"" + name + "\")";
  }
  static std::string eventWith(const std::string& category, const std::string& key,
                               const std::string& value) {
    return "FlurryWithEventParam(\"" + category + "\", \"" + key + "\", \"" + value + "\")";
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
  /// The first child of the running scene of type T, or null.
  template <class T>
  static T* runningLayer() {
    engine::Scene* running = engine::Director::shared().getRunningScene();
    if (!running) return nullptr;
    for (engine::Node* child : running->getChildren())
      if (T* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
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

  std::unique_ptr<host::DesktopHost> hostSide;
  engine::RefPtr<engine::Scene> scene;
  GameManager* gm = nullptr;
};

}  // namespace testsupport
