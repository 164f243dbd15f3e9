// Director: design resolution numbers, scene replacement with and without a fade, pause,
// end, lifecycle hooks, and a reset that leaves nothing alive.
#include "engine/director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/actions_instant.h"
#include "engine/animation.h"
#include "engine/actions_interval.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine_internal/font.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/motion_streak.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "engine/touch.h"
#include "engine/transition.h"
#include "engine/view.h"
#include "engine_test_fixtures.h"
#include "render_test_support.h"
#include "support/fork_child.h"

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

// Hooks run in place (no copy per frame): a hook that adds hooks - enough to grow the list
// many times over - keeps running with its own captures intact; the added ones wait for the
// next frame; one removed by an earlier hook of the same frame does not run.
TEST_F(DirectorTest, HooksAddedOrRemovedWhileHooksRunTakeEffectNextTime) {
  std::vector<std::string> ran;
  std::vector<int> added;
  int victim = 0;
  const std::string name = "grower";
  int grower = d.addLifecycleHook(LifecycleEvent::FrameEnd, [&, name] {
    for (int i = 0; i < 64; ++i) added.push_back(d.addLifecycleHook(LifecycleEvent::FrameEnd, [] {}));
    added.push_back(d.addLifecycleHook(LifecycleEvent::FrameEnd, [&] { ran.push_back("late"); }));
    d.removeLifecycleHook(victim);
    ran.push_back(name);  // the capture is still whole after the list grew
  });
  victim = d.addLifecycleHook(LifecycleEvent::FrameEnd, [&] { ran.push_back("victim"); });
  d.stepFrame(0.016f);
  EXPECT_EQ(ran, (std::vector<std::string>{"grower"}));
  d.removeLifecycleHook(grower);
  ran.clear();
  d.stepFrame(0.016f);
  EXPECT_EQ(ran, (std::vector<std::string>{"late"}));
  for (int id : added) d.removeLifecycleHook(id);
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

TEST_F(DirectorTest, ASceneAskedForInTheFadesLastFrameIsNotOverwrittenByItsHandover) {
  // Between frames (a host answer, a timer of the game), while the fade is about to end: the
  // fade's own hand-over in the next frame must not put its scene back over the newer one.
  // Every moment of the fade, the last frame included, with and without a fade of its own.
  for (int framesBefore = 1; framesBefore <= 7; ++framesBefore) {
    for (float fade : {0.0f, 0.5f}) {
      SCOPED_TRACE(testing::Message() << framesBefore << " frames, fade " << fade);
      log.clear();
      d.reset();
      d.runWithScene(LoggingScene::create("A", &log));
      d.replaceScene(LoggingScene::create("B", &log), 0.5f);
      for (int i = 0; i < framesBefore; ++i) d.stepFrame(0.1f);
      auto* c = LoggingScene::create("C", &log);
      d.replaceScene(c, fade);
      for (int i = 0; i < 8; ++i) d.stepFrame(0.1f);
      EXPECT_EQ(d.getRunningScene(), c);
      EXPECT_TRUE(d.getEventDispatcher().isEnabled());
      EXPECT_EQ(log.back(), "C ready");
      EXPECT_NE(std::find(log.begin(), log.end(), "B exit"), log.end());
    }
  }
}

// A node that, as the match layer does, loads a sheet, a picture and an animation when it is
// made and gives them back when it dies.
class CacheUser : public Node {
 public:
  static CacheUser* create() { return createAutoreleased<CacheUser>(); }
  bool init() override {
    if (!Node::init()) return false;
    m_picture = rtest::writeSolidPng("exit_picture.png", 4, 4, Color4B(9, 9, 9, 255));
    m_sheet = rtest::dataPath("exit_sheet.plist");
    if (std::FILE* f = std::fopen(m_sheet.c_str(), "w")) {
      std::fputs("<plist><dict><key>frames</key><dict><key>a</key><dict><key>frame</key>"
                 "<string>{{0,0},{2,2}}</string></dict></dict></dict></plist>", f);
      std::fclose(f);
    }
    SpriteFrameCache::shared().addSpriteFramesWithFile(m_sheet, m_picture);
    TextureCache::shared().addImage(m_picture);
    AnimationCache::shared().addAnimation(Animation::create(), "run");
    FontCache::shared().getFont(FontCache::kSystemFallback, 12);
    return true;
  }
  ~CacheUser() override {
    SpriteFrameCache::shared().removeSpriteFramesFromFile(m_sheet);
    TextureCache::shared().removeTextureForKey(m_picture);
    AnimationCache::shared().removeAnimation("run");
    FontCache::shared().getFont(FontCache::kSystemFallback, 12);
  }

 private:
  std::string m_picture, m_sheet;
};

TEST_F(DirectorTest, AGameLeftByExitWithASceneUpTearsItDownWhileTheCachesStillLive) {
  // exit() (not _exit) with a scene running: the director's static teardown runs the nodes'
  // destructors, which reach caches that were made after the director. Under the sanitizer
  // build a cache already destroyed is a use after free, and the child dies of it.
  const testsupport::ChildResult child = testsupport::runInChild([](int) {
    Director& director = Director::shared();
    director.setView(View::createHeadless(Size(64, 96)));
    Scene* scene = Scene::create();
    scene->addChild(CacheUser::create());
    director.runWithScene(scene);
    director.stepFrame(0.1f);
    std::exit(0);
    return 1;
  });
  EXPECT_TRUE(child.exited());
  EXPECT_EQ(child.exitCode(), 0);
}

// ---- Frames drawn or not ------------------------------------------------------------------

enum class Drawing { EveryFrame, OnRequest, Never };

// What a seeded play left behind: its callbacks' log (with the autorelease pool and the live
// objects at every frame's end), the pictures of the frames looked at, and the tree at the end.
struct PlayRecord {
  std::vector<std::string> log;
  std::vector<std::vector<uint8_t>> pictures;
  std::string tree;
};

std::string describeTree(const Node* n, int depth = 0) {
  char line[320];
  const Vec2 p = n->getPosition();
  const Size c = n->getContentSize();
  std::snprintf(line, sizeof line, "%*s%s tag=%d z=%d pos=%.4f,%.4f scale=%.4f,%.4f rot=%.3f op=%d "
                "rgb=%d,%d,%d vis=%d size=%.3fx%.3f actions=%zu",
                depth * 2, "", typeid(*n).name(), n->getTag(), n->getLocalZOrder(), p.x, p.y,
                n->getScaleX(), n->getScaleY(), n->getRotation(), n->getOpacity(), n->getColor().r,
                n->getColor().g, n->getColor().b, n->isVisible(), c.width, c.height,
                n->getNumberOfRunningActions());
  std::string out = line;
  if (const auto* label = dynamic_cast<const Label*>(n))
    out += " text=\"" + label->getString() + "\" lines=" + std::to_string(label->getLineCount());
  out += "\n";
  for (const Node* child : n->getChildren()) out += describeTree(child, depth + 1);
  return out;
}

// A small game driven by one seed: sprites, labels and a streak moved by actions and by
// timers drawing from the generator, nodes added and removing themselves, touches that move
// what they hit, a density change, and a fade into a second scene. `lookAt` are the frames
// whose pictures are read back.
PlayRecord playSeeded(Drawing drawing, const std::set<int>& lookAt) {
  Director& d = Director::shared();
  d.reset();
  d.setView(View::createHeadless(Size(64, 96)));
  d.getView()->setDesignResolutionSize(64, 96, ResolutionPolicy::ExactFit);
  d.setDrawingEnabled(drawing == Drawing::EveryFrame);
  const std::string picture = rtest::writePng("seeded_play.png", 8, 8, [](int x, int y) {
    return Color4B(uint8_t(x * 30), uint8_t(y * 30), 200, 255);
  });

  PlayRecord rec;
  std::mt19937 rng(20261201);
  auto draw = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Scene* first = Scene::create();
  d.runWithScene(first);
  first->addChild(LayerColor::create(Color4B(20, 40, 60, 255)), -1);
  Label* score = Label::create("0", FontCache::kSystemFallback, 10);
  score->setPosition(32, 80);
  first->addChild(score, 2);
  MotionStreak* streak = MotionStreak::create(0.3f, 1, 3, Color3B(255, 255, 0), nullptr);
  first->addChild(streak, 1);
  streak->runAction(RepeatForever::create(
      Sequence::create(MoveBy::create(0.4f, Vec2(30, 20)), MoveBy::create(0.4f, Vec2(-30, -20)))));
  int spawned = 0;
  first->schedule(
      [&, first](float) {
        Sprite* s = Sprite::create(picture);
        s->setTag(++spawned);
        s->setPosition(float(draw(64)), float(draw(96)));
        first->addChild(s, draw(3));
        s->runAction(Sequence::create(
            Spawn::create(MoveBy::create(0.5f, Vec2(float(draw(21) - 10), float(draw(21) - 10))),
                          RotateBy::create(0.5f, float(draw(90))),
                          FadeTo::create(0.5f, uint8_t(100 + draw(156)))),
            CallFunc::create([&rec, s] { rec.log.push_back("settled " + std::to_string(s->getTag())); }),
            DelayTime::create(0.1f * float(draw(10))), RemoveSelf::create()));
        score->setString(spawned % 4 == 0 ? "row\nof " + std::to_string(spawned)
                                          : std::to_string(spawned * 7));
      },
      0.1f, "spawn");
  EventListenerTouchOneByOne* touches = EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [&](Touch* t, Event*) {
    rec.log.push_back("touch " + std::to_string(int(t->getLocation().x)) + "," +
                      std::to_string(int(t->getLocation().y)));
    for (Node* child : first->getChildren())
      if (child->getTag() > 0 && child->getBoundingBox().containsPoint(t->getLocation()))
        child->setScale(child->getScaleX() * 1.5f);
    return true;
  };
  d.getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, first);
  int endHook = d.addLifecycleHook(LifecycleEvent::FrameEnd, [&] {
    rec.log.push_back("pool " + std::to_string(AutoreleasePool::shared().size()) + " live " +
                      std::to_string(Ref::liveCount()));
  });

  std::mt19937 input(7);
  for (int f = 0; f < 150; ++f) {
    if (f % 9 == 4) {
      const float x = float(input() % 64), y = float(input() % 96);
      d.getView()->queueTouchBegan(0, x, y);
      d.getView()->queueTouchEnded(0, x, y);
    }
    // Twice the density: the labels follow it on the next frame, drawn or not.
    if (f == 50) d.getView()->setDesignResolutionSize(32, 48, ResolutionPolicy::ExactFit);
    if (f == 90) {
      Scene* second = Scene::create();
      second->addChild(LayerColor::create(Color4B(90, 10, 10, 255)));
      Label* banner = Label::create("second", FontCache::kSystemFallback, 8);
      banner->setPosition(16, 24);
      banner->runAction(ScaleTo::create(0.6f, 2));
      second->addChild(banner);
      d.replaceScene(second, 0.5f);
    }
    if (drawing == Drawing::OnRequest && lookAt.count(f)) d.requestDraw();
    d.stepFrame(1.0f / 60);
    if (lookAt.count(f)) {
      rec.pictures.emplace_back();
      d.getRenderer()->readPixels(rec.pictures.back());
    }
  }
  rec.tree = describeTree(d.getRunningScene());
  d.removeLifecycleHook(endHook);
  d.reset();
  return rec;
}

TEST_F(DirectorTest, AFrameNotDrawnRunsExactlyAsADrawnOne) {
  const std::set<int> lookAt{0, 33, 51, 95, 149};
  PlayRecord all = playSeeded(Drawing::EveryFrame, lookAt);
  PlayRecord some = playSeeded(Drawing::OnRequest, lookAt);
  PlayRecord none = playSeeded(Drawing::Never, lookAt);
  ASSERT_GT(all.log.size(), 150u);
  EXPECT_NE(std::find(all.log.begin(), all.log.end(), "settled 3"), all.log.end());
  EXPECT_NE(all.tree.find("text=\"second\""), std::string::npos) << all.tree;
  EXPECT_EQ(some.log, all.log) << "callbacks, the autorelease pool and the live objects alike";
  EXPECT_EQ(none.log, all.log);
  EXPECT_EQ(some.tree, all.tree);
  EXPECT_EQ(none.tree, all.tree);
}

TEST_F(DirectorTest, AFrameAskedForIsDrawnAsIfEveryFrameHadBeen) {
  const std::set<int> lookAt{0, 33, 51, 95, 110, 149};
  PlayRecord all = playSeeded(Drawing::EveryFrame, lookAt);
  PlayRecord some = playSeeded(Drawing::OnRequest, lookAt);
  ASSERT_EQ(all.pictures.size(), lookAt.size());
  ASSERT_EQ(some.pictures.size(), lookAt.size());
  auto frame = lookAt.begin();
  for (std::size_t i = 0; i < lookAt.size(); ++i, ++frame) {
    ASSERT_FALSE(all.pictures[i].empty());
    EXPECT_TRUE(some.pictures[i] == all.pictures[i]) << "picture of frame " << *frame;
    if (i > 0) {
      EXPECT_FALSE(all.pictures[i] == all.pictures[i - 1]) << "the play moves";
    }
  }
}

TEST_F(DirectorTest, WithDrawingOffOnlyTheFramesAskedForAreDrawn) {
  d.setView(View::createHeadless(Size(8, 8)));
  d.runWithScene(Scene::create());
  LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 255));
  d.getRunningScene()->addChild(layer);
  auto red = [&] {
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(d.getRenderer()->readPixels(rgba));
    return int(rgba[0]);
  };
  EXPECT_TRUE(d.isDrawingEnabled()) << "drawing is on by default";
  d.setDrawingEnabled(false);
  d.stepFrame(0);
  EXPECT_EQ(d.getDrawnFrames(), 0u);
  EXPECT_EQ(red(), 0) << "nothing drawn yet";
  EXPECT_FALSE(d.isPictureUpToDate());

  d.requestDraw();  // before the frame: this frame
  d.stepFrame(0);
  EXPECT_EQ(d.getDrawnFrames(), 1u);
  EXPECT_EQ(red(), 255);
  EXPECT_TRUE(d.isPictureUpToDate());
  EXPECT_FALSE(d.isDrawRequested()) << "one request, one frame";

  layer->setColor(Color3B(100, 0, 0));
  d.stepFrame(0);
  EXPECT_EQ(red(), 255) << "the picture stays behind";
  EXPECT_FALSE(d.isPictureUpToDate());
  EXPECT_TRUE(d.drawNow());
  EXPECT_EQ(red(), 100);
  EXPECT_TRUE(d.isPictureUpToDate());
  EXPECT_EQ(d.getDrawnFrames(), 2u);

  // Asked for from a FrameEnd hook, after this frame's drawing step: the next frame.
  int ask = d.addLifecycleHook(LifecycleEvent::FrameEnd, [&] { d.requestDraw(); });
  layer->setColor(Color3B(50, 0, 0));
  d.stepFrame(0);
  d.removeLifecycleHook(ask);
  EXPECT_EQ(red(), 100);
  d.stepFrame(0);
  EXPECT_EQ(red(), 50);

  // A paused frame draws nothing; the request waits for the frame after the pause.
  layer->setColor(Color3B(25, 0, 0));
  d.pause();
  d.requestDraw();
  d.stepFrame(0);
  EXPECT_EQ(red(), 50);
  EXPECT_TRUE(d.isDrawRequested());
  d.resume();
  d.stepFrame(0);
  EXPECT_EQ(red(), 25);

  d.setDrawingEnabled(true);
  layer->setColor(Color3B(10, 0, 0));
  d.stepFrame(0);
  EXPECT_EQ(red(), 10);
  d.setDrawingEnabled(false);
  d.reset();
  EXPECT_TRUE(d.isDrawingEnabled()) << "reset turns drawing back on";
  EXPECT_EQ(d.getDrawnFrames(), 0u);
}

}  // namespace

namespace {

TEST_F(DirectorTest, FrameTimingNotesEachStepOfTheFrameBeingEnded) {
  d.setView(View::createHeadless(Size(8, 8)));
  d.runWithScene(Scene::create());
  // What a FrameEnd hook (the runner's frame statistics) sees of the frame it ends.
  std::vector<FrameTimes> seen;
  const int hook = d.addLifecycleHook(LifecycleEvent::FrameEnd, [&] { seen.push_back(d.getFrameTimes()); });

  EXPECT_FALSE(d.isFrameTiming()) << "off by default: it reads the clock";
  d.stepFrame(0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].start, FrameTimes{}.start) << "nothing noted while off";

  d.setFrameTiming(true);
  d.stepFrame(0);  // drawn
  d.setDrawingEnabled(false);
  d.stepFrame(0);  // not drawn
  ASSERT_EQ(seen.size(), 3u);
  const FrameTimes& drawn = seen[1];
  const FrameTimes& undrawn = seen[2];
  EXPECT_GT(drawn.start, FrameTimes{}.start);
  EXPECT_LE(drawn.start, drawn.updated);
  EXPECT_LE(drawn.updated, drawn.drawn);
  EXPECT_LE(drawn.drawn, drawn.presented);
  EXPECT_GE(undrawn.start, drawn.presented) << "the hook saw its own frame, not the one before";
  EXPECT_LE(undrawn.start, undrawn.updated);
  EXPECT_EQ(undrawn.drawn, undrawn.updated) << "a frame not drawn spends nothing on drawing";
  EXPECT_EQ(undrawn.presented, undrawn.updated);

  d.removeLifecycleHook(hook);
  d.reset();
  EXPECT_FALSE(d.isFrameTiming());
}

}  // namespace
