// The view: a real (dummy-driver) window whose SDL input becomes queued engine input,
// and the windowed main loop ending by request.
#include "engine/view.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine_test_fixtures.h"

using namespace engine;

namespace {

class Recorder : public Layer {
 public:
  static Recorder* create() { return createAutoreleased<Recorder>(); }
  bool onTouchBegan(Touch* t, Event*) override {
    log.push_back("began " + where(t));
    return true;
  }
  void onTouchMoved(Touch* t, Event*) override { log.push_back("moved " + where(t)); }
  void onTouchEnded(Touch* t, Event*) override { log.push_back("ended " + where(t)); }
  void onKeyReleased(KeyCode code, Event*) override {
    log.push_back("key " + std::to_string(static_cast<int>(code)));
  }
  static std::string where(Touch* t) {
    return std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y));
  }
  std::vector<std::string> log;
};

class ViewTest : public etest::CleanDirectorTest {};

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event mouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}

TEST_F(ViewTest, MouseAndKeysOfAWindowArriveAsTouchesAndTheBackKey) {
  View* view = View::createWindowed("TavrinCricket", Size(320, 480));
  ASSERT_NE(view, nullptr) << SDL_GetError();
  ASSERT_NE(view->getRenderer(), nullptr);
  EXPECT_FALSE(view->isHeadless());
  Director::shared().setView(view);
  view->setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
  Scene* scene = Scene::create();
  Director::shared().runWithScene(scene);
  Recorder* r = Recorder::create();
  scene->addChild(r);
  r->setTouchEnabled(true);
  r->setKeypadEnabled(true);

  SDL_Event motionIdle{};
  motionIdle.type = SDL_MOUSEMOTION;
  motionIdle.motion.x = 5;
  motionIdle.motion.y = 5;
  push(motionIdle);  // no button down: not a touch
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 160, 240));
  SDL_Event motion = motionIdle;
  motion.motion.x = 170;
  motion.motion.y = 240;
  push(motion);
  push(mouseButton(SDL_MOUSEBUTTONUP, 170, 480));
  push(key(SDL_KEYUP, SDLK_ESCAPE));
  push(key(SDL_KEYUP, SDLK_AC_BACK));
  push(key(SDL_KEYUP, SDLK_F13));  // not a key the engine reports
  EXPECT_TRUE(view->pollPlatformEvents());
  Director::shared().stepFrame(1.0f / 60);
  EXPECT_EQ(r->log, (std::vector<std::string>{"began 320,480", "moved 340,480", "ended 340,0",
                                              "key 6", "key 6"}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_FALSE(view->pollPlatformEvents());
  EXPECT_TRUE(view->isQuitRequested());
}

TEST_F(ViewTest, ViewsRefuseAnEmptyFrame) {
  EXPECT_EQ(View::createHeadless(Size(0, 100)), nullptr);
  EXPECT_EQ(View::createHeadless(Size(100, -1)), nullptr);
}

class CountingApp : public Application {
 public:
  bool applicationDidFinishLaunching() override {
    ++launches;
    Director& d = Director::shared();
    d.setView(View::createHeadless(Size(64, 96), "TavrinCricket"));
    d.setAnimationInterval(1.0 / 1000);
    Scene* scene = Scene::create();
    // End the loop from inside the game after a few frames.
    scene->schedule([this](float) {
      if (++frames == 3) Director::shared().end();
    }, "count");
    d.runWithScene(scene);
    return launchResult;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
  bool launchResult = true;
  int launches = 0;
  int frames = 0;
};

TEST_F(ViewTest, TheApplicationRunsTheMainLoopUntilTheGameEndsIt) {
  CountingApp app;
  EXPECT_EQ(Application::shared(), &app);
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(app.launches, 1);
  EXPECT_EQ(app.frames, 3);
  EXPECT_TRUE(Director::shared().isEnded());
  EXPECT_EQ(Director::shared().getView()->getTitle(), "TavrinCricket");
}

TEST_F(ViewTest, AFailedLaunchReportsFailureWithoutRunningTheLoop) {
  CountingApp app;
  app.launchResult = false;
  EXPECT_EQ(app.run(), 1);
  EXPECT_EQ(app.frames, 0);
}

TEST_F(ViewTest, NoApplicationIsSharedOnceItIsGone) {
  { CountingApp app; }
  EXPECT_EQ(Application::shared(), nullptr);
}

}  // namespace
