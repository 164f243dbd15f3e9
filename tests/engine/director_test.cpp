// Director: design resolution numbers, scene replacement with and without a fade, pause,
// end, lifecycle hooks, and a reset that leaves nothing alive.
#include "engine/director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions_interval.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/transition.h"
#include "engine/view.h"
#include "engine_test_fixtures.h"

using namespace engine;

namespace {

class DirectorTest : public etest::CleanDirectorTest {
 protected:
  Director& d = Director::shared();
  std::vector<std::string> log;  // outlives the scenes that write to it (reset in TearDown)
};

// A scene that logs its lifecycle.
class LoggingScene : public Scene {
 public:
  static LoggingScene* create(std::string name, std::vector<std::string>* log) {
    auto* s = createAutoreleased<LoggingScene>();
    if (s) {
      s->m_label = std::move(name);
      s->m_log = log;
    }
    return s;
  }
  ~LoggingScene() override {
    if (m_log) m_log->push_back(m_label + " deleted");
  }
  void onEnter() override {
    Scene::onEnter();
    m_log->push_back(m_label + " enter");
  }
  void onEnterTransitionDidFinish() override {
    Scene::onEnterTransitionDidFinish();
    m_log->push_back(m_label + " ready");
  }
  void onExit() override {
    m_log->push_back(m_label + " exit");
    Scene::onExit();
  }

 private:
  std::string m_label;
  std::vector<std::string>* m_log = nullptr;
};

struct ResolutionCase {
  Size frame;
  Size design;
  float scale;
  Size visible;
  Vec2 origin;
};

TEST_F(DirectorTest, NoBorderDesignResolutionFillsTheFrameAndCropsTheOverflow) {
  const ResolutionCase cases[] = {
      {{640, 960}, {640, 960}, 1, {640, 960}, {0, 0}},
      {{1080, 1920}, {640, 960}, 2, {540, 960}, {50, 0}},
      {{1080, 1920}, {1080, 1920}, 1, {1080, 1920}, {0, 0}},
      {{960, 960}, {640, 960}, 1.5f, {640, 640}, {0, 160}},
  };
  for (const ResolutionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
    d.reset();
    View* view = View::createHeadless(c.frame);
    ASSERT_NE(view, nullptr);
    d.setView(view);
    view->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::NoBorder);
    EXPECT_EQ(d.getWinSize(), c.design);
    EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
    EXPECT_EQ(d.getVisibleSize(), c.visible);
    EXPECT_EQ(d.getVisibleOrigin(), c.origin);
    // The visible rectangle's corners are the frame's corners.
    EXPECT_EQ(view->designToFramePixels(c.origin), Vec2(0, c.frame.height));
    Vec2 topRight = c.origin + Vec2(c.visible.width, c.visible.height);
    EXPECT_EQ(view->designToFramePixels(topRight), Vec2(c.frame.width, 0));
  }
}

TEST_F(DirectorTest, ContentScaleFactorForA640WideDesignOnAnyFrame) {
  // The game sets the design size to the frame and scales 640-wide pictures up to the width.
  for (float width : {640.0f, 1080.0f}) {
    d.reset();
    d.setView(View::createHeadless(Size(width, width * 1.5f)));
    Size frame = d.getView()->getFrameSize();
    d.getView()->setDesignResolutionSize(frame.width, frame.height, ResolutionPolicy::NoBorder);
    d.setContentScaleFactor(640 / frame.width);
    EXPECT_FLOAT_EQ(d.getContentScaleFactor(), 640 / width);
    EXPECT_EQ(d.getWinSize(), frame);
    EXPECT_FLOAT_EQ(640 / d.getContentScaleFactor(), width) << "a 640-pixel picture spans the frame";
  }
  d.setContentScaleFactor(0);
  EXPECT_FLOAT_EQ(d.getContentScaleFactor(), 640 / 1080.0f) << "non-positive factors are ignored";
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectInTheNextFrameAndReleasesTheOldScene) {
  d.runWithScene(LoggingScene::create("A", &log));
  EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A ready"}));
  d.stepFrame(0.016f);  // the pool lets go of A: the director is its only owner
  log.clear();
  auto* b = LoggingScene::create("B", &log);
  d.replaceScene(b);
  EXPECT_TRUE(log.empty()) << "the old scene survives the caller's callback";
  EXPECT_EQ(d.getNextScene(), b);
  d.stepFrame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"A exit", "A deleted", "B enter", "B ready"}));
  EXPECT_EQ(d.getRunningScene(), b);
}

TEST_F(DirectorTest, AFadeReplacementShowsTheOldSceneThenTheNewOneAndThenHandsOver) {
  d.setView(View::createHeadless(Size(64, 96)));
  d.runWithScene(LoggingScene::create("A", &log));
  auto* b = LoggingScene::create("B", &log);
  // The new scene's own actions run during the fade.
  Node* mover = Node::create();
  b->addChild(mover);
  mover->runAction(MoveBy::create(1, Vec2(100, 0)));
  log.clear();
  d.replaceScene(b, 0.5f);
  d.stepFrame(0.1f);
  auto* transition = dynamic_cast<TransitionScene*>(d.getRunningScene());
  ASSERT_NE(transition, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"A exit", "B enter"}));
  EXPECT_FALSE(d.getEventDispatcher().isEnabled()) << "no input during a transition";
  // The fade's clock starts with the frame after the one that started it.
  for (int i = 0; i < 4; ++i) d.stepFrame(0.1f);
  EXPECT_NE(d.getRunningScene(), b);
  d.stepFrame(0.1f);  // 0.5 s of the fade have passed
  EXPECT_EQ(d.getRunningScene(), b);
  EXPECT_EQ(log, (std::vector<std::string>{"A exit", "B enter", "A deleted", "B ready"}));
  EXPECT_TRUE(d.getEventDispatcher().isEnabled());
  EXPECT_NEAR(mover->getPositionX(), 50, 1e-3);
}

TEST_F(DirectorTest, AFadeIsBlackHalfWayAndClearAtBothEnds) {
  d.setView(View::createHeadless(Size(8, 8)));
  d.runWithScene(Scene::create());
  d.getRunningScene()->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
  RefPtr<Scene> b = Scene::create();
  b->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
  auto pixel = [&] {
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(d.getRenderer()->readPixels(rgba));
    return std::vector<int>{rgba[0], rgba[1], rgba[2]};
  };
  d.stepFrame(0);
  EXPECT_EQ(pixel(), (std::vector<int>{255, 0, 0}));
  d.replaceScene(b.get(), 1);
  d.stepFrame(0);  // the transition starts
  EXPECT_EQ(pixel(), (std::vector<int>{255, 0, 0}));
  d.stepFrame(0.5f);
  EXPECT_EQ(pixel(), (std::vector<int>{0, 0, 0}));
  d.stepFrame(0.25f);
  std::vector<int> halfClear = pixel();
  EXPECT_EQ(halfClear[0], 0);
  EXPECT_NEAR(halfClear[2], 128, 1) << "half the black cover left over blue";
  d.stepFrame(0.25f);
  EXPECT_EQ(pixel(), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(d.getRunningScene(), b.get());
}

TEST_F(DirectorTest, PauseStopsActionsSchedulesAndDrawingAndRunsTheHooks) {
  d.setView(View::createHeadless(Size(8, 8)));
  std::vector<std::string> hooks;
  int pauseHook = d.addLifecycleHook(LifecycleEvent::Pause, [&] { hooks.push_back("pause"); });
  int resumeHook = d.addLifecycleHook(LifecycleEvent::Resume, [&] { hooks.push_back("resume"); });
  int frameHook = d.addLifecycleHook(LifecycleEvent::FrameEnd, [&] { hooks.push_back("frame"); });
  Scene* s = Scene::create();
  d.runWithScene(s);
  Node* n = Node::create();
  s->addChild(n);
  int ticks = 0;
  n->schedule([&](float) { ++ticks; }, "t");
  n->runAction(MoveBy::create(1, Vec2(10, 0)));
  d.stepFrame(0.5f);
  d.pause();
  d.pause();  // twice is once
  LayerColor* cover = LayerColor::create(Color4B(255, 255, 255, 255));
  s->addChild(cover);
  d.stepFrame(0.5f);
  EXPECT_EQ(ticks, 1);
  EXPECT_FLOAT_EQ(n->getPositionX(), 5);
  std::vector<uint8_t> rgba;
  d.getRenderer()->readPixels(rgba);
  EXPECT_EQ(rgba[0], 0) << "nothing is drawn while paused";
  d.resume();
  d.stepFrame(0.5f);
  EXPECT_EQ(ticks, 2);
  EXPECT_FLOAT_EQ(n->getPositionX(), 10);
  EXPECT_EQ(hooks, (std::vector<std::string>{"frame", "pause", "frame", "resume", "frame"}));
  for (int id : {pauseHook, resumeHook, frameHook}) d.removeLifecycleHook(id);
}

TEST_F(DirectorTest, EndFinishesAfterTheFrameExitsTheSceneAndRunsEndHooks) {
  int hook = d.addLifecycleHook(LifecycleEvent::End, [&] { log.push_back("end hook"); });
  d.runWithScene(LoggingScene::create("A", &log));
  log.clear();
  d.end();
  EXPECT_FALSE(d.isEnded());
  d.stepFrame(0.016f);
  EXPECT_TRUE(d.isEnded());
  EXPECT_EQ(log, (std::vector<std::string>{"end hook", "A exit", "A deleted"}));
  EXPECT_EQ(d.getRunningScene(), nullptr);
  unsigned long frames = d.getTotalFrames();
  d.stepFrame(0.016f);
  EXPECT_EQ(d.getTotalFrames(), frames) << "an ended director steps no more";
  d.removeLifecycleHook(hook);
}

TEST_F(DirectorTest, AHookMayRemoveItselfWhileHooksRun) {
  int calls = 0;
  int id = 0;
  id = d.addLifecycleHook(LifecycleEvent::FrameEnd, [&] {
    ++calls;
    d.removeLifecycleHook(id);
  });
  d.stepFrame(0.016f);
  d.stepFrame(0.016f);
  EXPECT_EQ(calls, 1);
}

TEST_F(DirectorTest, ResetReleasesScenesNodesListenersActionsAndTheView) {
  d.setView(View::createHeadless(Size(64, 64)));
  Scene* s = Scene::create();
  d.runWithScene(s);
  Layer* l = Layer::create();
  s->addChild(l);
  l->setTouchEnabled(true);
  l->setKeypadEnabled(true);
  l->runAction(RepeatForever::create(MoveBy::create(1, Vec2(1, 1))));
  l->schedule([](float) {}, 1, "x");
  d.replaceScene(Scene::create(), 0.5f);
  d.pause();
  d.reset();
  EXPECT_EQ(d.getRunningScene(), nullptr);
  EXPECT_EQ(d.getView(), nullptr);
  EXPECT_FALSE(d.isPaused());
  EXPECT_EQ(d.getEventDispatcher().listenerCount(), 0u);
  EXPECT_EQ(d.getScheduler().entryCount(), 0u);
  EXPECT_EQ(Ref::liveCount(), 0);
}

TEST_F(DirectorTest, ReplacingWhileAFadeRunsLandsOnTheLastScene) {
  d.runWithScene(LoggingScene::create("A", &log));
  d.replaceScene(LoggingScene::create("B", &log), 1);
  d.stepFrame(0.1f);
  auto* c = LoggingScene::create("C", &log);
  d.replaceScene(c);
  d.stepFrame(0.1f);
  EXPECT_EQ(d.getRunningScene(), c);
  d.stepFrame(0.1f);
  EXPECT_TRUE(d.getEventDispatcher().isEnabled());
  EXPECT_EQ(log.back(), "C ready");
  EXPECT_NE(std::find(log.begin(), log.end(), "B exit"), log.end());
}

}  // namespace
