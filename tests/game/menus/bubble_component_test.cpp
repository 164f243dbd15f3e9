// The offer-wall bubble over a screen that counts the touches reaching it: taps, holds and
// drags through the platform input queue, the drift, the snap to the nearest magnet point
// and the burst with its one notification.
#include <vector>

#include "engine/notification_center.h"
#include "engine/text_object.h"
#include "game/menus/bubble_component.h"
#include "game/menus/meta_screen_fixture.h"

using metatest::MetaScreenTest;

namespace {

/// A full-frame layer under the bubble that claims every touch reaching it.
class CountingScreen : public engine::Layer {
 public:
  // Touch has to be switched on for onTouchBegan to be called at all; without it `touches` would
  // stay 0 and the swallowing checks would pass for nothing.
  bool init() override {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    return true;
  }
  bool onTouchBegan(engine::Touch*, engine::Event*) override {
    ++touches;
    return true;
  }
  int touches = 0;
};

// Runs a scene with a CountingScreen and counts the bubble's notifications in `notes`. A touch
// therefore shows up in `touches` if it got past the bubble, and in `notes` if it became a tap.
class BubbleTest : public MetaScreenTest {
 protected:
  void SetUp() override {
    MetaScreenTest::SetUp();
    launch();
    scene = engine::Scene::create();
    engine::Director::shared().replaceScene(scene.get());
    frame();
    screen = engine::createAutoreleased<CountingScreen>();
    scene->addChild(screen);
    // The text object merely serves as an identity to register under, so that TearDown can remove
    // the observer again.
    watcher = engine::TextObject::create("watcher");
    engine::NotificationCenter::shared().addObserver(
        watcher.get(), [this](engine::Ref*) { ++notes; }, "bee7BubbleTouched");
  }
  void TearDown() override {
    // The callback captures the fixture, so it must be unregistered before the fixture goes away.
    engine::NotificationCenter::shared().removeAllObservers(watcher.get());
    scene = nullptr;
    MetaScreenTest::TearDown();
  }
  /// A bubble as the screens make it, placed at `at` (its lower-left corner).
  BubbleComponent* makeBubble(std::vector<engine::Vec2> magnets, engine::Vec2 at,
                              bool hasBurst = true) {
    // The bubble is built in two phases. If init fails it is not yet in the autorelease pool, so
    // it is deleted directly and callers get null; after that the pool and the parent take over
    // its ownership.
    auto* b = new BubbleComponent("bubble/bubble_1.png", "bubble/bubble", std::move(magnets),
                                  hasBurst, 7, 0.8f, 1);
    if (!b->init()) {
      delete b;
      return nullptr;
    }
    b->autorelease();
    b->setPosition(at);
    screen->addChild(b, kBubbleZ, kBubbleTag);
    frame();
    return b;
  }
  // The order is left edge, right edge, top middle, and the drag test refers to these points by
  // index. They scale with the frame size.
  std::vector<engine::Vec2> screenMagnets() const {
    const engine::Size f = gm->frameSize;
    return {engine::Vec2(0, 0.6f * f.height), engine::Vec2(f.width, 0.45f * f.height),
            engine::Vec2(0.5f * f.width, f.height)};
  }
  engine::Vec2 centreOf(const BubbleComponent* b) const { return worldCentre(b); }

  engine::RefPtr<engine::Scene> scene;
  // A plain pointer: the scene owns the layer, so it is valid as long as `scene` is held.
  CountingScreen* screen = nullptr;
  int notes = 0;
  /// Observes the notification for the test.
  engine::RefPtr<engine::TextObject> watcher;
};

// Offsets are in bubble sizes, so the edge lies at 0.5: 0.45 on both axes is still inside, 0.55 is
// outside. Hiding the bubble makes even its centre let the touch through.
TEST_F(BubbleTest, OnlyATouchOnTheShownBubbleIsItsOwnTheRestReachTheScreenBelow) {
  const struct {
    const char* what;
    engine::Vec2 offset;  // from the bubble's centre, in bubble sizes
    bool hidden;
    bool reachesScreen;
  } cases[] = {
      {"centre", {0, 0}, false, false},
      {"inside, near the edge", {0.45f, -0.45f}, false, false},
      {"just outside", {0.55f, 0}, false, true},
      {"far away", {3, 3}, false, true},
      {"centre of a hidden bubble", {0, 0}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BubbleComponent* b = makeBubble(screenMagnets(), engine::Vec2(200, 200));
    ASSERT_NE(b, nullptr);
    b->setVisible(!c.hidden);
    screen->touches = 0;
    const engine::Size s = b->getContentSize();
    ASSERT_TRUE(tapAtDesign(centreOf(b) + engine::Vec2(c.offset.x * s.width, c.offset.y * s.height)));
    EXPECT_EQ(screen->touches, c.reachesScreen ? 1 : 0);
    // Removes this row's bubble so that the next row's touches meet a single one.
    b->removeFromParent();
  }
}

// Taps at about 0, 0.3 and 0.5 s fall into one 0.8 s burst. If a later tap restarted it, the burst
// would still be running at 0.9 s, where the test expects it to be over with one notification.
TEST_F(BubbleTest, ATapBurstsOnceAndPostsOnceWhateverTapsComeDuringTheBurst) {
  BubbleComponent* b = makeBubble(screenMagnets(), engine::Vec2(200, 200));
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->hasTouchListener()) << "a new bubble takes taps";
  ASSERT_TRUE(tapNode(b));
  EXPECT_TRUE(b->getIsBlastAnimationOn());
  EXPECT_EQ(notes, 0);
  step(0.3f);
  ASSERT_TRUE(tapNode(b));  // during the burst
  step(0.2f);
  ASSERT_TRUE(tapNode(b));
  EXPECT_EQ(notes, 0);
  step(0.4f);  // the burst (0.8 s) is over
  EXPECT_FALSE(b->getIsBlastAnimationOn());
  EXPECT_EQ(notes, 1);
  step(1.0f);
  EXPECT_EQ(notes, 1);
  ASSERT_TRUE(tapNode(b));  // a new burst
  step(1.0f);
  EXPECT_EQ(notes, 2);
  // Taps during a burst are ignored but still swallowed, so none reaches the layer below.
  EXPECT_EQ(screen->touches, 0);
}

// No time is stepped between the tap and the check, so the notification has to come from the touch
// itself and not from a delayed action.
TEST_F(BubbleTest, WithoutABurstATapPostsAtOnce) {
  BubbleComponent* b = makeBubble(screenMagnets(), engine::Vec2(200, 200), /*hasBurst=*/false);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(tapNode(b));
  EXPECT_EQ(notes, 1);
  EXPECT_FALSE(b->getIsBlastAnimationOn());
}

// The 15 held frames, 0.25 s at 60 frames a second, turn the touch into a drag; the next test
// stays at 0.1 s and gets a tap.
TEST_F(BubbleTest, AHeldTouchDragsTheBubbleAndTheReleaseSnapsItToTheNearestMagnet) {
  const engine::Size f = gm->frameSize;
  const struct {
    const char* what;
    engine::Vec2 dropAt;
    int magnet;
  } cases[] = {
      {"near the left magnet", {0.1f * f.width, 0.55f * f.height}, 0},
      {"near the right magnet", {0.9f * f.width, 0.4f * f.height}, 1},
      {"near the top magnet", {0.45f * f.width, 0.9f * f.height}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BubbleComponent* b = makeBubble(screenMagnets(), engine::Vec2(0.3f * f.width, 0.2f * f.height));
    ASSERT_NE(b, nullptr);
    notes = 0;
    drag(centreOf(b), c.dropAt, /*holdFrames=*/15, /*moveFrames=*/10);
    EXPECT_EQ(b->getTouchMode(), BubbleComponent::kTouchDrag);
    // Checked right after the release, while the snap is still pending; the following 2.1 s let it
    // finish.
    EXPECT_NE(b->getActionByTag(BubbleComponent::kSnapActionTag), nullptr);
    step(2.1f);
    // Reads the bubble's own points rather than the ones passed in: a point on the right or top
    // edge cannot be used as it is, because the position is the lower-left corner and the bubble
    // would sit outside the frame.
    const engine::Vec2 m = b->getMagnetPoints()[static_cast<std::size_t>(c.magnet)];
    EXPECT_NEAR(b->getPositionX(), m.x, 0.5f);
    EXPECT_NEAR(b->getPositionY(), m.y, 0.5f);
    EXPECT_EQ(notes, 0) << "a drag is no tap";
    EXPECT_EQ(screen->touches, 0);
    b->removeFromParent();
  }
}

// Duration decides, not movement: 30 units of travel within 0.1 s still burst the bubble where it
// stands.
TEST_F(BubbleTest, AShortTouchIsATapEvenWhenTheFingerMoves) {
  BubbleComponent* b = makeBubble(screenMagnets(), engine::Vec2(200, 200));
  ASSERT_NE(b, nullptr);
  const engine::Vec2 start = centreOf(b);
  drag(start, start + engine::Vec2(30, 0), /*holdFrames=*/3, /*moveFrames=*/3);  // 0.1 s
  EXPECT_EQ(b->getTouchMode(), BubbleComponent::kTouchTap);
  EXPECT_NEAR(centreOf(b).x, start.x, 0.5f) << "a tap does not move the bubble";
  // Longer than the 0.8 s burst, after which the notification is due.
  step(1.0f);
  EXPECT_EQ(notes, 1);
}

// Uses a single magnet, so the target is certain. The last row lies 50 units outside on both axes,
// so pulling a point in by the bubble's size alone would not be enough.
TEST_F(BubbleTest, MagnetsAtTheRightOrTopEdgeKeepTheSettledBubbleOnScreen) {
  const engine::Size f = gm->frameSize;
  const struct {
    const char* what;
    engine::Vec2 magnet;
  } cases[] = {
      {"right edge", {f.width, 0.45f * f.height}},
      {"top edge", {0.5f * f.width, f.height}},
      {"top right corner", {f.width, f.height}},
      {"beyond the corner", {f.width + 50, f.height + 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BubbleComponent* b = makeBubble({c.magnet}, engine::Vec2(100, 100));
    ASSERT_NE(b, nullptr);
    // With false the bubble settles at once; no frame runs before its box is measured.
    b->doBezierAnimation(false);
    const engine::Rect r = worldBox(b);
    EXPECT_LE(r.getMaxX(), f.width + 0.5f);
    EXPECT_LE(r.getMaxY(), f.height + 0.5f);
    EXPECT_GE(r.getMinX(), -0.5f);
    EXPECT_GE(r.getMinY(), -0.5f);
    b->removeFromParent();
  }
}

// Distances are taken from the position (200, 300): (100, 300) and (300, 300) are both 100 away,
// so index 0 wins, while (200, 250) is 50 away and wins from index 2. A later point must be
// strictly nearer to replace an earlier one.
TEST_F(BubbleTest, OfMagnetsAtTheSameDistanceTheFirstListedWins) {
  const struct {
    const char* what;
    std::vector<engine::Vec2> magnets;
    int nearest;
  } cases[] = {
      {"left before right", {{100, 300}, {300, 300}}, 0},
      {"right before left", {{300, 300}, {100, 300}}, 0},
      {"a nearer one later", {{100, 300}, {300, 300}, {200, 250}}, 2},
      {"three alike", {{200, 400}, {100, 300}, {300, 300}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BubbleComponent* b = makeBubble(c.magnets, engine::Vec2(200, 300));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->bubbleClosestToMagnet(), c.nearest);
    b->removeFromParent();
  }
}

// The drift must still be running after 2.0 s and be gone after 4.1 s in total.
TEST_F(BubbleTest, TheDriftTakesFourSecondsAlongACurveToTheNearestMagnet) {
  BubbleComponent* b = makeBubble(screenMagnets(), engine::Vec2(0.2f * gm->frameSize.width,
                                                                0.2f * gm->frameSize.height));
  ASSERT_NE(b, nullptr);
  // Asked before the drift starts, because the answer depends on where the bubble is.
  const int nearest = b->bubbleClosestToMagnet();
  b->doBezierAnimation(true);
  EXPECT_NE(b->getActionByTag(BubbleComponent::kDriftActionTag), nullptr);
  step(2.0f);
  EXPECT_NE(b->getActionByTag(BubbleComponent::kDriftActionTag), nullptr);
  step(2.1f);
  EXPECT_EQ(b->getActionByTag(BubbleComponent::kDriftActionTag), nullptr);
  const engine::Vec2 m = b->getMagnetPoints()[static_cast<std::size_t>(nearest)];
  EXPECT_NEAR(b->getPositionX(), m.x, 0.5f);
  EXPECT_NEAR(b->getPositionY(), m.y, 0.5f);
}

TEST_F(BubbleTest, ATouchStopsTheDriftWhereTheBubbleIs) {
  BubbleComponent* b = makeBubble(screenMagnets(), engine::Vec2(0.2f * gm->frameSize.width,
                                                                0.2f * gm->frameSize.height));
  ASSERT_NE(b, nullptr);
  b->doBezierAnimation(true);
  step(1.0f);
  engine::View* view = engine::Director::shared().getView();
  // The bubble has moved for a second, so its present centre is used; the input queue takes frame
  // pixels, not design units.
  const engine::Vec2 px = view->designToFramePixels(centreOf(b));
  view->queueTouchBegan(0, px.x, px.y);
  frame();
  // Checked while the finger is still down: the press alone stops the drift, not the release.
  EXPECT_EQ(b->getActionByTag(BubbleComponent::kDriftActionTag), nullptr);
  view->queueTouchEnded(0, px.x, px.y);
  frame();
}

// The expected values follow low + draw % (high - low + 1), with the modulus cut to a whole
// number. For 10 and 5 with draw 6 that is 5 + 6 % 6 = 5; for 2.5 and 4 the modulus 2.5 becomes 2,
// giving 2.5 + 1 = 3.5.
TEST_F(BubbleTest, RandomValuesAreTheLowerBoundPlusAWholeNumberWithinTheSpan) {
  const struct {
    float a, b;
    long draw;
    float expected;
  } cases[] = {
      {10, 5, 0, 5},       // bounds in either order
      {10, 5, 5, 10},
      {10, 5, 6, 5},       // the draw wraps over the span of 6
      {0, 640, 641, 0},
      {2.5f, 4.0f, 1, 3.5f},  // span 2.5: one whole step
      {3, 3, 99, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    // The draw is copied into the lambda, so the installed source does not depend on the loop
    // variable.
    GameManager::setRandomSources([d = c.draw] { return d; }, [] { return 7u; });
    EXPECT_FLOAT_EQ(BubbleComponent::getRandomValue(c.a, c.b), c.expected);
  }
}

}  // namespace
