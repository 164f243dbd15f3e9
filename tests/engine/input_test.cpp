// Input dispatch: front-most first, swallowing, claiming, back key, queued platform
// input in frame pixels, and listeners or nodes removed while an event is delivered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "engine_test_fixtures.h"

using namespace engine;

namespace {

// The expected log entries spell the code out as "key 6", so a changed value stops the build here.
static_assert(static_cast<int>(KeyCode::Back) == 6, "the back key is code 6");

// A layer that records what reaches it.
class Probe : public Layer {
 public:
  // The probe is autoreleased, so a parent or a RefPtr has to take hold of it. The log is a
  // borrowed pointer that the callbacks use unchecked: it must be given and must outlive the
  // probe.
  static Probe* create(std::string name, std::vector<std::string>* log, bool claims = true) {
    Probe* p = createAutoreleased<Probe>();
    if (p) {
      p->m_nameForLog = std::move(name);
      p->m_log = log;
      p->m_claims = claims;
    }
    return p;
  }
  bool onTouchBegan(Touch* t, Event*) override {
    m_log->push_back(m_nameForLog + " began");
    lastLocation = t->getLocation();
    // The hook runs after the entry and location are stored, because a test may use it to remove
    // this very layer or cancel the touch.
    if (onBegan) onBegan();
    // The answer decides whether this layer gets the touch's later events, and whether its
    // swallowing takes effect.
    return m_claims;
  }
  void onTouchMoved(Touch*, Event*) override { m_log->push_back(m_nameForLog + " moved"); }
  void onTouchEnded(Touch* t, Event*) override {
    m_log->push_back(m_nameForLog + " ended");
    lastLocation = t->getLocation();
  }
  void onTouchCancelled(Touch*, Event*) override { m_log->push_back(m_nameForLog + " cancelled"); }
  void onKeyReleased(KeyCode code, Event*) override {
    m_log->push_back(m_nameForLog + " key " + std::to_string(static_cast<int>(code)));
  }
  std::function<void()> onBegan;
  Vec2 lastLocation;

 private:
  std::string m_nameForLog;
  std::vector<std::string>* m_log = nullptr;
  bool m_claims = true;
};

class InputTest : public etest::HeadlessSceneTest {
 protected:
  EventDispatcher& dispatcher() { return Director::shared().getEventDispatcher(); }
  // Goes straight to the dispatcher, so the events are delivered before this returns, without the
  // view's queue or a frame step.
  void tap(Vec2 p, int id = 0) {
    dispatcher().dispatchTouch(TouchPhase::Began, id, p);
    dispatcher().dispatchTouch(TouchPhase::Moved, id, p);
    dispatcher().dispatchTouch(TouchPhase::Ended, id, p);
  }
  // The raw pointer returned stays usable as long as the parent holds the child; tests that detach
  // the probe and go on using it keep a RefPtr.
  Probe* addProbe(Node* parent, const std::string& name, int z, bool swallow, bool claims = true) {
    Probe* p = Probe::create(name, &log, claims);
    parent->addChild(p, z);
    p->setTouchEnabled(true);
    p->setSwallowsTouches(swallow);
    return p;
  }
  // Probes write here through a pointer. TearDown resets the director, and so releases the scene,
  // before this member is destroyed.
  std::vector<std::string> log;
};

TEST_F(InputTest, TheFrontMostListenerGetsTheTouchFirstAndSwallowingStopsIt) {
  addProbe(scene, "back", 0, true);
  addProbe(scene, "front", 1, true);
  tap(Vec2(10, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"front began", "front moved", "front ended"}));
}

TEST_F(InputTest, WithoutSwallowingEveryClaimingListenerFollowsTheTouch) {
  addProbe(scene, "back", 0, false);
  addProbe(scene, "front", 1, false);
  tap(Vec2(10, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"front began", "back began", "front moved",
                                           "back moved", "front ended", "back ended"}));
}

TEST_F(InputTest, OnlyListenersThatClaimedTheTouchGetItsLaterEvents) {
  addProbe(scene, "claims", 0, true);
  // It is set to swallow but does not claim, so the touch still reaches the layer behind it:
  // swallowing needs a claim.
  addProbe(scene, "declines", 1, true, /*claims=*/false);
  tap(Vec2(10, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"declines began", "claims began", "claims moved",
                                           "claims ended"}));
}

TEST_F(InputTest, OrderFollowsDrawingOrderThroughTheWholeTree) {
  // A child drawn behind its parent (negative z) is behind it for touches too; a later
  // sibling of equal z is in front of an earlier one.
  Probe* parent = addProbe(scene, "parent", 0, false);
  addProbe(parent, "behind parent", -1, false);
  addProbe(parent, "child", 0, false);
  addProbe(scene, "sibling", 0, false);
  dispatcher().dispatchTouch(TouchPhase::Began, 0, Vec2(1, 1));
  EXPECT_EQ(log, (std::vector<std::string>{"sibling began", "child began", "parent began",
                                           "behind parent began"}));
}

TEST_F(InputTest, ListenersOfPausedOrRemovedNodesHearNothing) {
  Probe* paused = addProbe(scene, "paused", 0, false);
  // The RefPtr keeps the layer alive while it has no parent.
  RefPtr<Probe> off = addProbe(scene, "off stage", 1, false);
  Probe* disabled = addProbe(scene, "disabled", 2, false);
  paused->pause();
  // Without cleanup the layer keeps its touch listener, so adding it back is enough for it to hear
  // touches again.
  off->removeFromParentAndCleanup(false);
  disabled->getTouchListener()->setEnabled(false);
  tap(Vec2(1, 1));
  EXPECT_TRUE(log.empty());
  paused->resume();
  scene->addChild(off.get());
  tap(Vec2(1, 1));
  EXPECT_EQ(log.front(), "off stage began");
  // Two layers, "off stage" and "paused", each log began, moved and ended, which makes 6; the
  // disabled listener stays silent.
  EXPECT_EQ(log.size(), 6u);
}

TEST_F(InputTest, AListenerMayRemoveItsOwnNodeOrAnotherListenerDuringDispatch) {
  Probe* back = addProbe(scene, "back", 0, false);
  Probe* middle = addProbe(scene, "middle", 1, false);
  Probe* front = addProbe(scene, "front", 2, false);
  front->onBegan = [&] {
    middle->setTouchEnabled(false);  // removed before its turn
    front->removeFromParent();       // frees the layer once the dispatch lets go of it
  };
  tap(Vec2(1, 1));
  // The front layer claimed the touch but left the scene in the same call, so its moved and ended
  // events are not delivered.
  EXPECT_EQ(log, (std::vector<std::string>{"front began", "back began", "back moved",
                                           "back ended"}));
  // The middle layer lost its touch listener but is still a child, so it and the back layer
  // remain.
  EXPECT_EQ(scene->getChildrenCount(), 2u);
  log.clear();
  // The claiming layer now removes itself and its sibling, so the move and end of the same tap
  // find no listener.
  back->onBegan = [&] { scene->removeAllChildren(); };
  tap(Vec2(1, 1));
  EXPECT_EQ(log, (std::vector<std::string>{"back began"}));
  EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(InputTest, ATouchCancelledFromInsideItsOwnDispatchGoesNoFurther) {
  Probe* back = addProbe(scene, "back", 0, false);
  Probe* front = addProbe(scene, "front", 1, false, /*claims=*/false);
  // The front layer has not claimed the touch at this point, so it gets no cancelled event; the
  // back layer has not been asked yet and must not be.
  front->onBegan = [&] { dispatcher().cancelAllTouches(); };
  dispatcher().dispatchTouch(TouchPhase::Began, 4, Vec2(7, 9));
  EXPECT_EQ(log, (std::vector<std::string>{"front began"})) << "the cancelled touch is over";
  // The location still has its default value, which confirms that the back layer was not called.
  EXPECT_EQ(back->lastLocation, Vec2());
  EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
  // Touch 4 is no longer known to the dispatcher, so its end reaches nobody.
  dispatcher().dispatchTouch(TouchPhase::Ended, 4, Vec2(8, 9));
  EXPECT_EQ(log.size(), 1u);
  // The next touch goes through as usual.
  front->onBegan = nullptr;
  tap(Vec2(3, 3), 5);
  // The first entry is left from the cancelled touch. In the new tap the front layer declines
  // again, so the back layer alone follows it.
  EXPECT_EQ(log, (std::vector<std::string>{"front began", "front began", "back began",
                                           "back moved", "back ended"}));
}

TEST_F(InputTest, TheBackKeyReachesEveryKeypadLayerFrontFirst) {
  Probe* a = Probe::create("a", &log);
  Probe* b = Probe::create("b", &log);
  scene->addChild(a, 0);
  scene->addChild(b, 1);
  // Keypad input is switched on separately from touch, which these layers leave off.
  a->setKeypadEnabled(true);
  b->setKeypadEnabled(true);
  Director::shared().getView()->queueKeyReleased(KeyCode::Back);
  EXPECT_TRUE(log.empty()) << "queued input waits for the next frame";
  Director::shared().stepFrame(1.0f / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"b key 6", "a key 6"}));
  b->setKeypadEnabled(false);
  log.clear();
  // The false marks a release, which is why it arrives in onKeyReleased. A direct dispatch needs
  // no frame step.
  dispatcher().dispatchKey(KeyCode::Back, false);
  EXPECT_EQ(log, (std::vector<std::string>{"a key 6"}));
}

TEST_F(InputTest, QueuedTouchesArriveInDesignPointsThroughTheNoBorderMapping) {
  // Drops the fixture's view and scene, so the scene pointer must not be used until it is assigned
  // again below.
  Director::shared().reset();
  View* view = View::createHeadless(Size(1080, 1920));
  Director::shared().setView(view);
  // The scale is the larger of 1080 / 640 = 1.6875 and 1920 / 960 = 2. At 2 the design is 1280
  // pixels wide, 200 more than the frame, hence 100 cropped on each side.
  view->setDesignResolutionSize(640, 960, ResolutionPolicy::NoBorder);
  scene = Scene::create();
  Director::shared().runWithScene(scene);
  Probe* p = addProbe(scene, "p", 0, true);
  // Scale 2 (the height decides), 100 pixels cropped at each side; y flips.
  view->queueTouchBegan(3, 540, 960);
  Director::shared().stepFrame(0.016f);
  // x is (540 + 100) / 2 = 320, and y is (1920 - 960) / 2 = 480, measured from the bottom.
  EXPECT_EQ(p->lastLocation, Vec2(320, 480));
  // The frame's bottom-left pixel shows the visible origin, (50, 0).
  view->queueTouchEnded(3, 0, 1920);
  Director::shared().stepFrame(0.016f);
  EXPECT_EQ(p->lastLocation, Vec2(50, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"p began", "p ended"}));
}

TEST_F(InputTest, TouchesThatNobodyClaimedAreForgotten) {
  addProbe(scene, "declines", 0, true, false);
  dispatcher().dispatchTouch(TouchPhase::Began, 1, Vec2(1, 1));
  // With no claim the touch is dropped as soon as the began event has gone round, so its end below
  // has nobody to go to.
  EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
  dispatcher().dispatchTouch(TouchPhase::Ended, 1, Vec2(1, 1));
  EXPECT_EQ(log, (std::vector<std::string>{"declines began"}));
}

TEST_F(InputTest, RawListenersWithFixedPriorityAndTouchDeltas) {
  auto* listener = EventListenerTouchOneByOne::create();
  std::vector<Vec2> deltas;
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  listener->onTouchMoved = [&](Touch* t, Event*) { deltas.push_back(t->getDelta()); };
  listener->onTouchEnded = [&](Touch* t, Event*) {
    // The start stays at the began position through both moves, unlike the delta, which is taken
    // from the event before.
    EXPECT_EQ(t->getStartLocation(), Vec2(10, 10));
  };
  listener->setSwallowTouches(true);
  // This listener is tied to no node, so its place is set by the number alone. It claims and
  // swallows the touch, which keeps the probe's log empty.
  dispatcher().addEventListenerWithFixedPriority(listener, -1);
  addProbe(scene, "graph", 0, true);
  dispatcher().dispatchTouch(TouchPhase::Began, 0, Vec2(10, 10));
  dispatcher().dispatchTouch(TouchPhase::Moved, 0, Vec2(15, 12));
  dispatcher().dispatchTouch(TouchPhase::Moved, 0, Vec2(15, 20));
  dispatcher().dispatchTouch(TouchPhase::Ended, 0, Vec2(15, 20));
  // From (10, 10) to (15, 12) is (5, 2), then from there to (15, 20) is (0, 8).
  EXPECT_EQ(deltas, (std::vector<Vec2>{Vec2(5, 2), Vec2(0, 8)}));
  EXPECT_TRUE(log.empty()) << "a negative fixed priority comes before the scene graph";
  // The callbacks refer to the local deltas vector, so the listener leaves the dispatcher before
  // the test body ends.
  dispatcher().removeEventListener(listener);
}

TEST_F(InputTest, ALayerRemovedWithCleanupCanBeEnabledAgainWhenReAdded) {
  RefPtr<Probe> p = addProbe(scene, "p", 0, true);
  // Unlike removal without cleanup, this takes the touch listener away, so adding the layer back
  // does not restore touch; it has to be enabled again.
  p->removeFromParent();
  scene->addChild(p.get());
  tap(Vec2(1, 1));
  EXPECT_TRUE(log.empty());
  p->setTouchEnabled(true);
  tap(Vec2(1, 1));
  EXPECT_EQ(log.size(), 3u);
}

}  // namespace

namespace {

TEST_F(InputTest, ALayerFrozenUnderADialogStillHearsTouchesAndTheBackKey) {
  Probe* match = addProbe(scene, "match", 0, true);
  match->setKeypadEnabled(true);
  int ticks = 0;
  match->schedule([&](float) { ++ticks; }, "tick");
  // Stops the scheduled callback but leaves the listeners working, whereas pause() silences the
  // touch listener as well.
  match->pauseSchedulerAndActions();
  Director::shared().stepFrame(0.1f);
  EXPECT_EQ(ticks, 0);
  tap(Vec2(1, 1));
  dispatcher().dispatchKey(KeyCode::Back, false);
  EXPECT_EQ(log, (std::vector<std::string>{"match began", "match moved", "match ended", "match key 6"}));
  match->resumeSchedulerAndActions();
  Director::shared().stepFrame(0.1f);
  // One tick for the one frame after resuming: the frame spent frozen is not made up.
  EXPECT_EQ(ticks, 1);
}

}  // namespace

namespace {

TEST_F(InputTest, ASceneFadeCancelsTouchesInProgressAndMutesInputUntilItEnds) {
  addProbe(scene, "old", 0, true);
  dispatcher().dispatchTouch(TouchPhase::Began, 0, Vec2(1, 1));
  Scene* next = Scene::create();
  addProbe(next, "new", 0, true);
  // The change takes effect in the next frame step, which is also when the old layer's touch is
  // cancelled.
  Director::shared().replaceScene(next, 0.2f);
  Director::shared().stepFrame(0.1f);  // the fade starts
  EXPECT_EQ(log, (std::vector<std::string>{"old began", "old cancelled"}));
  dispatcher().dispatchTouch(TouchPhase::Ended, 0, Vec2(1, 1));
  // This touch begins during the fade and is not registered, so its end is ignored later even
  // though input is back by then.
  dispatcher().dispatchTouch(TouchPhase::Began, 1, Vec2(1, 1));
  Director::shared().stepFrame(0.1f);
  Director::shared().stepFrame(0.1f);  // the fade is over
  dispatcher().dispatchTouch(TouchPhase::Ended, 1, Vec2(1, 1));  // began while muted
  // The first touch to begin after the fade goes to the new scene's layer, and the old one hears
  // nothing more.
  tap(Vec2(2, 2));
  EXPECT_EQ(log, (std::vector<std::string>{"old began", "old cancelled", "new began", "new moved",
                                           "new ended"}));
}

}  // namespace
