// A cached node shows exactly what drawing its subtree directly shows, after every kind of
// change to the subtree, to what it inherits and to the view; it draws the subtree again
// only after such a change, and its kept picture goes with it.
#include "engine/cached_node.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions_interval.h"
#include "engine/motion_streak.h"
#include "engine/sprite.h"
#include "render_test_support.h"

namespace {

using engine::CachedNode;
using engine::Color3B;
using engine::Color4B;
using engine::Director;
using engine::Node;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

constexpr int kW = 48, kH = 40;

std::vector<uint8_t> framePixels() {
  std::vector<uint8_t> rgba;
  EXPECT_TRUE(Director::shared().getRenderer()->readPixels(rgba));
  return rgba;
}

class CachedNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rtest::clearCaches();
    // Half-transparent pictures with an alpha ramp: every blend of them shows in the pixels.
    ramp = rtest::writePng("cache_ramp.png", 12, 10, [](int x, int y) {
      return Color4B(uint8_t(40 + x * 17), uint8_t(200 - y * 15), uint8_t(90 + x * y), uint8_t(30 + x * 18));
    });
    other = rtest::writePng("cache_other.png", 9, 7, [](int x, int y) {
      return Color4B(uint8_t(250 - x * 20), uint8_t(y * 30), 120, uint8_t(255 - y * 30));
    });
    stage = std::make_unique<rtest::Stage>(kW, kH);
    holder = Node::create();
    stage->scene()->addChild(holder);
    cached = CachedNode::create();
    cached->setCascadeOpacityEnabled(true);
    cached->setCascadeColorEnabled(true);
    holder->addChild(cached);
    a = Sprite::create(ramp);
    a->setPosition(14, 12);
    a->setScale(1.7f);
    cached->addChild(a);
    b = Sprite::create(other);
    b->setPosition(22, 18);
    b->setRotation(20);
    cached->addChild(b, 1);
    grandchild = Sprite::create(ramp);
    grandchild->setPosition(4, 3);
    b->addChild(grandchild);
    // Drawn after the cached node, outside it.
    front = Sprite::create(other);
    front->setPosition(20, 20);
    stage->scene()->addChild(front, 5);
  }
  void TearDown() override {
    CachedNode::setCachingEnabled(true);
    stage.reset();
    rtest::clearCaches();
  }

  // Draws a frame from the picture and one drawn directly; both pixels, in that order.
  std::pair<std::vector<uint8_t>, std::vector<uint8_t>> drawBothWays(float dt = 0) {
    stage->step(dt);
    std::vector<uint8_t> cachedPixels = framePixels();
    CachedNode::setCachingEnabled(false);
    Director::shared().drawNow();
    std::vector<uint8_t> direct = framePixels();
    CachedNode::setCachingEnabled(true);
    return {cachedPixels, direct};
  }

  // Public: the change table's functions reach them through the fixture.
 public:
  std::string ramp, other;
  std::unique_ptr<rtest::Stage> stage;
  Node* holder = nullptr;
  CachedNode* cached = nullptr;
  Sprite *a = nullptr, *b = nullptr, *grandchild = nullptr, *front = nullptr;
};

TEST_F(CachedNodeTest, EveryChangeRedrawsThePictureAndItShowsWhatDirectDrawingShows) {
  const struct {
    const char* what;
    std::function<void(CachedNodeTest&)> change;
    bool redraws;  // and the frame looks different
  } cases[] = {
      {"nothing", [](CachedNodeTest&) {}, false},
      {"a node outside moves", [](CachedNodeTest& t) { t.front->setPosition(22, 17); }, false},
      {"a child moves", [](CachedNodeTest& t) { t.a->setPosition(17, 13); }, true},
      {"a grandchild is tinted", [](CachedNodeTest& t) { t.grandchild->setColor(Color3B(90, 200, 40)); }, true},
      {"a child fades", [](CachedNodeTest& t) { t.b->setOpacity(120); }, true},
      {"a child is hidden", [](CachedNodeTest& t) { t.a->setVisible(false); }, true},
      {"and shown again", [](CachedNodeTest& t) { t.a->setVisible(true); }, true},
      {"a child shows another picture", [](CachedNodeTest& t) { t.a->setTexture(t.other); }, true},
      {"a child is mirrored", [](CachedNodeTest& t) { t.a->setFlippedX(true); }, true},
      {"a grandchild is scaled", [](CachedNodeTest& t) { t.grandchild->setScale(2.5f); }, true},
      {"a grandchild is turned", [](CachedNodeTest& t) { t.grandchild->setRotation(45); }, true},
      {"a grandchild's anchor moves", [](CachedNodeTest& t) { t.grandchild->setAnchorPoint(Vec2(0, 0)); }, true},
      {"a child goes behind its sibling", [](CachedNodeTest& t) { t.b->setLocalZOrder(-1); }, true},
      {"a child is added",
       [](CachedNodeTest& t) {
         Sprite* s = Sprite::create(t.ramp);
         s->setPosition(38, 8);
         t.cached->addChild(s, 2, 77);
       },
       true},
      {"and removed", [](CachedNodeTest& t) { t.cached->removeChildByTag(77); }, true},
      {"a grandchild is removed", [](CachedNodeTest& t) { t.grandchild->removeFromParent(); }, true},
      {"the cached node moves", [](CachedNodeTest& t) { t.cached->setPosition(3, -2); }, true},
      {"its parent moves", [](CachedNodeTest& t) { t.holder->setPosition(-4, 5); }, true},
      {"its parent fades its children",
       [](CachedNodeTest& t) {
         t.holder->setCascadeOpacityEnabled(true);
         t.holder->setOpacity(100);
       },
       true},
      {"its parent tints its children",
       [](CachedNodeTest& t) {
         t.holder->setCascadeColorEnabled(true);
         t.holder->setColor(Color3B(250, 120, 60));
       },
       true},
      {"the design resolution changes",
       [](CachedNodeTest&) {
         Director::shared().getView()->setDesignResolutionSize(kW * 0.8f, kH * 0.8f,
                                                                engine::ResolutionPolicy::ExactFit);
       },
       true},
      {"the cached node is hidden", [](CachedNodeTest& t) { t.cached->setVisible(false); }, false},
  };
  std::vector<uint8_t> before = drawBothWays().first;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const unsigned long renders = cached->getPictureRenders();
    c.change(*this);
    auto [cachedPixels, direct] = drawBothWays();
    EXPECT_EQ(cachedPixels, direct);
    if (c.redraws) {
      EXPECT_EQ(cached->getPictureRenders(), renders + 1);
      EXPECT_NE(cachedPixels, before) << "the change must show, or the case proves nothing";
    } else {
      EXPECT_EQ(cached->getPictureRenders(), renders);
    }
    before = cachedPixels;
  }
}

TEST_F(CachedNodeTest, ActionsAndTrailsInsideKeepThePictureCurrentFrameByFrame) {
  a->runAction(engine::MoveBy::create(0.5f, Vec2(20, 10)));
  engine::MotionStreak* trail = engine::MotionStreak::create(0.3f, 1, 3, Color3B::ORANGE, ramp);
  ASSERT_NE(trail, nullptr);
  cached->addChild(trail, 3);
  trail->setPosition(5, 5);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    trail->setPosition(5 + i * 4.0f, 5 + i * 3.0f);
    auto [cachedPixels, direct] = drawBothWays(0.05f);
    EXPECT_EQ(cachedPixels, direct);
  }
  // Once everything has come to rest the picture is drawn no more.
  for (int i = 0; i < 20; ++i) stage->step(0.05f);
  const unsigned long renders = cached->getPictureRenders();
  for (int i = 0; i < 5; ++i) stage->step(0.05f);
  EXPECT_EQ(cached->getPictureRenders(), renders);
  auto [cachedPixels, direct] = drawBothWays();
  EXPECT_EQ(cachedPixels, direct);
}

TEST_F(CachedNodeTest, ThePictureIsOneDrawCallAndGoesWithItsNode) {
  engine::Renderer* r = Director::shared().getRenderer();
  const std::size_t keptBefore = r->getKeptPictureCount();
  stage->step();
  EXPECT_EQ(r->getKeptPictureCount(), keptBefore + 1);
  stage->step();
  EXPECT_EQ(r->getDrawCallCount(), 2) << "the picture and the sprite drawn in front of it";
  cached->removeFromParent();
  EXPECT_EQ(r->getKeptPictureCount(), keptBefore);
  // A node made after it never finds its picture.
  CachedNode* next = CachedNode::create();
  stage->scene()->addChild(next);
  stage->step();
  EXPECT_EQ(next->getPictureRenders(), 1u);
}

// Pieces kept over the back: a sprite moving under them, frame by frame, and every change of a
// piece, of the back or of the back's place in the frame, give exactly the pixels of drawing
// them directly; a group untouched this frame is one copy, and touching pieces are one group.
TEST_F(CachedNodeTest, PiecesOverTheBackShowWhatDirectDrawingShowsWhateverMovesUnderThem) {
  CachedNode* over = CachedNode::createOver(cached);
  ASSERT_NE(over, nullptr);
  stage->scene()->addChild(over, 10);
  Sprite* left = Sprite::create(other);
  left->setPosition(6, 34);
  over->addChild(left);
  Sprite* right = Sprite::create(ramp);
  right->setPosition(40, 33);
  over->addChild(right);
  Sprite* label = Sprite::create(other);  // a child drawn on its plate
  label->setPosition(6, 5);
  label->setScale(0.5f);
  right->addChild(label);
  Sprite* touching = Sprite::create(other);  // overlaps the right plate: one group with it
  touching->setPosition(44, 27);
  over->addChild(touching);
  engine::Renderer* r = Director::shared().getRenderer();

  drawBothWays();
  const unsigned long firstRenders = over->getPictureRenders();
  EXPECT_EQ(firstRenders, 1u);
  int copiedOnly = 0, drawnUnder = 0;
  for (int x = -6; x <= kW + 6; x += 3) {
    SCOPED_TRACE(x);
    front->setPosition(float(x), 31);
    stage->step();
    const int calls = r->getDrawCallCount();
    // The back, the moving sprite, then two copies or the pieces it ran under.
    if (calls == 4) ++copiedOnly;
    if (calls > 4) ++drawnUnder;
    CachedNode::setCachingEnabled(false);
    std::vector<uint8_t> cachedPixels = framePixels();
    Director::shared().drawNow();
    EXPECT_EQ(cachedPixels, framePixels());
    CachedNode::setCachingEnabled(true);
  }
  EXPECT_GT(copiedOnly, 0);
  EXPECT_GT(drawnUnder, 0);
  EXPECT_EQ(over->getPictureRenders(), firstRenders) << "nothing over the back changed";

  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a piece's child changes", [&] { label->setColor(Color3B(30, 250, 90)); }},
      {"a piece moves onto another", [&] { left->setPosition(36, 30); }},
      {"a piece is added", [&] { over->addChild(Sprite::create(ramp)); }},
      {"the back changes under the pieces", [&] { a->setPosition(30, 30); }},
      {"the back is hidden: the pieces are drawn as usual", [&] { cached->setVisible(false); }},
      {"and shown again", [&] { cached->setVisible(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    auto [cachedPixels, direct] = drawBothWays();
    EXPECT_EQ(cachedPixels, direct);
  }
}

}  // namespace
