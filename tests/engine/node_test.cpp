// Scene-graph semantics: child order, removal and clean-up, transforms, cascading.
#include "engine/node.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "engine_test_fixtures.h"

using namespace engine;

namespace {

class NodeTest : public etest::HeadlessSceneTest {};

// Reads the order straight from getChildren, so sorting can be checked without drawing a frame.
std::vector<int> tagsOf(const Node* parent) {
  std::vector<int> out;
  for (const Node* c : parent->getChildren()) out.push_back(c->getTag());
  return out;
}

TEST_F(NodeTest, ChildrenDrawByZOrderAndEqualZKeepArrivalOrder) {
  Node* parent = Node::create();
  parent->addChild(Node::create(), 1, 10);
  parent->addChild(Node::create(), 0, 20);
  parent->addChild(Node::create(), 1, 30);
  parent->addChild(Node::create(), -1, 40);
  parent->addChild(Node::create(), 0, 50);
  // Sorted by z this is 40 (-1), 20 and 50 (0), 10 and 30 (1); within a pair, the one added first
  // stays in front.
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{40, 20, 50, 10, 30}));
  // Reordering counts as a new arrival among equals.
  parent->reorderChild(parent->getChildByTag(10), 1);
  // The z of 10 is still 1, yet it moves behind 30, so a reorder to the same value is not a no-op.
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{40, 20, 50, 30, 10}));
  parent->getChildByTag(40)->setLocalZOrder(5);
  EXPECT_EQ(tagsOf(parent), (std::vector<int>{20, 50, 30, 10, 40}));
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndSchedulesWithoutItKeepsThem) {
  // Removal drops the parent's reference, so the handles keep both nodes alive for the checks made
  // while they are off the stage.
  RefPtr<Node> kept = Node::create();
  RefPtr<Node> cleaned = Node::create();
  scene->addChild(kept.get());
  scene->addChild(cleaned.get());
  int calls = 0;
  for (Node* n : {kept.get(), cleaned.get()}) {
    n->runAction(MoveBy::create(1, Vec2(10, 0)));
    n->schedule([&calls](float) { ++calls; }, "tick");
  }
  kept->removeFromParentAndCleanup(false);
  // Called without an argument, removal cleans up: the checks below find neither action nor
  // schedule left on this node.
  cleaned->removeFromParent();
  EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
  EXPECT_TRUE(kept->isScheduled("tick"));
  EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(cleaned->isScheduled("tick"));
  // Off the stage the kept node's clock stands still; back on it runs again.
  Director::shared().stepFrame(0.5f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(kept->getPosition(), Vec2(0, 0));
  scene->addChild(kept.get());
  Director::shared().stepFrame(0.5f);
  EXPECT_EQ(calls, 1);
  // Only the half second spent back on the stage counts: half of a one-second move by 10 gives 5.
  // Had the earlier 0.5 s counted as well, the move would have finished at 10.
  EXPECT_FLOAT_EQ(kept->getPositionX(), 5);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningTree) {
  Node* a = Node::create();
  Node* b = Node::create();
  a->addChild(b);
  EXPECT_FALSE(b->isRunning());
  scene->addChild(a);
  EXPECT_TRUE(a->isRunning());
  EXPECT_TRUE(b->isRunning());
  // Keeps a valid for the checks after its removal. b is still a's child, so it leaves the running
  // tree along with it.
  RefPtr<Node> holdA(a);
  a->removeFromParentAndCleanup(false);
  EXPECT_FALSE(a->isRunning());
  EXPECT_FALSE(b->isRunning());
}

TEST_F(NodeTest, WorldTransformsRoundTripThroughScaleRotationAndAnchors) {
  Node* parent = Node::create();
  parent->setContentSize(Size(100, 50));
  parent->setAnchorPoint(Vec2(0.5f, 0.5f));
  parent->setPosition(320, 480);
  parent->setRotation(30);
  // Uneven scale above a turned child gives a combined matrix with skew. The way back to node
  // space therefore needs a true matrix inverse; undoing one rotation and one scale would miss the
  // starting points.
  parent->setScale(2, 0.5f);
  Node* child = Node::create();
  child->setContentSize(Size(20, 20));
  child->setAnchorPoint(Vec2(1, 0));
  child->setPosition(10, 40);
  child->setRotation(-75);
  parent->addChild(child);
  scene->addChild(parent);
  for (Vec2 p : {Vec2(0, 0), Vec2(13, -7), Vec2(400, 900)}) {
    Vec2 back = child->convertToWorldSpace(child->convertToNodeSpace(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  // The anchor of a node lands on its position in the parent.
  Vec2 anchorInParent = parent->getNodeToParentTransform().apply(parent->getAnchorPointInPoints());
  EXPECT_NEAR(anchorInParent.x, 320, 1e-3);
  EXPECT_NEAR(anchorInParent.y, 480, 1e-3);
}

TEST_F(NodeTest, RotationIsClockwiseAndBoundingBoxIsTheHullInParentSpace) {
  Node* n = Node::create();
  n->setContentSize(Size(40, 20));
  n->setAnchorPoint(Vec2(0, 0));
  n->setPosition(100, 100);
  n->setRotation(90);
  // A quarter turn clockwise takes the box's right edge (+x) to pointing down (-y).
  Vec2 corner = n->getNodeToParentTransform().apply(Vec2(40, 0));
  EXPECT_NEAR(corner.x, 100, 1e-4);
  EXPECT_NEAR(corner.y, 60, 1e-4);
  // The four corners land on (100,100), (100,60), (120,100) and (120,60). Their hull starts at
  // (100, 60) and measures 20 x 40, the content size with its sides swapped.
  Rect box = n->getBoundingBox();
  EXPECT_NEAR(box.origin.x, 100, 1e-4);
  EXPECT_NEAR(box.origin.y, 60, 1e-4);
  EXPECT_NEAR(box.size.width, 20, 1e-4);
  EXPECT_NEAR(box.size.height, 40, 1e-4);

  Node* scaled = Node::create();
  scaled->setContentSize(Size(10, 10));
  scaled->setAnchorPoint(Vec2(0.5f, 0.5f));
  scaled->setPosition(50, 50);
  scaled->setScale(3);
  // The centred anchor makes the box grow both ways: 10 x 3 = 30 wide, starting at 50 - 15 = 35.
  EXPECT_EQ(scaled->getBoundingBox(), Rect(35, 35, 30, 30));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyThroughNodesThatEnableIt) {
  Node* top = Node::create();
  Node* mid = Node::create();
  Node* leaf = Node::create();
  top->addChild(mid);
  mid->addChild(leaf);
  top->setOpacity(128);
  mid->setOpacity(128);
  top->setColor(Color3B(255, 0, 0));
  // Neither ancestor passes its opacity on yet, so the leaf still shows its own 255.
  EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
  mid->setCascadeOpacityEnabled(true);
  EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
  top->setCascadeOpacityEnabled(true);
  // Opacities multiply on the 0 to 255 scale: 128 x 128 / 255 is about 64. The leaf, at 255
  // itself, shows the same value as mid.
  EXPECT_EQ(mid->getDisplayedOpacity(), 64);
  EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
  // Opacity and colour have separate switches, so top's red has not come through yet.
  EXPECT_EQ(leaf->getDisplayedColor(), Color3B::WHITE);
  top->setCascadeColorEnabled(true);
  mid->setCascadeColorEnabled(true);
  EXPECT_EQ(leaf->getDisplayedColor(), Color3B(255, 0, 0));
}

TEST_F(NodeTest, GetChildByTagFindsTheFirstAndRemoveByTagRemovesIt) {
  Node* p = Node::create();
  Node* first = Node::create();
  p->addChild(first, 0, 7);
  p->addChild(Node::create(), 0, 7);
  EXPECT_EQ(p->getChildByTag(7), first);
  EXPECT_EQ(p->getChildByTag(8), nullptr);
  p->removeChildByTag(7);
  EXPECT_EQ(p->getChildrenCount(), 1u);
  // The second node with tag 7 is still there, so the lookup now finds that one instead of null.
  EXPECT_NE(p->getChildByTag(7), first);
}

TEST_F(NodeTest, AChildWithAParentIsNotAddedTwice) {
  Node* a = Node::create();
  Node* b = Node::create();
  Node* child = Node::create();
  a->addChild(child);
  // The second add is ignored, not treated as a move: to change parents, a child has to be removed
  // from the old one first.
  b->addChild(child);
  EXPECT_EQ(child->getParent(), a);
  EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(NodeTest, AnActionRemovingItsNodeDoesNotFreeItMidStep) {
  Node* n = Node::create();
  scene->addChild(n);
  // The callback runs inside the sequence that belongs to n, and removal with clean-up stops that
  // same sequence. Node and action must both outlive the step in progress; the MoveBy leaves the
  // sequence with something still to run after the removal.
  n->runAction(Sequence::create(CallFunc::create([n] { n->removeFromParent(); }),
                                MoveBy::create(1, Vec2(1, 1))));
  Director::shared().stepFrame(0.1f);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace

namespace {

// A node that runs a callback while it is drawn.
class DrawHook : public Node {
 public:
  static DrawHook* create(std::function<void()> fn) {
    auto* n = createAutoreleased<DrawHook>();
    // Creation can yield null, so the callback is stored only on a real node.
    if (n) n->m_fn = std::move(fn);
    return n;
  }
  void draw(Renderer&, const AffineTransform&, uint8_t, Color3B) override {
    // Counted before the callback, which may take this node out of the tree. The callback may also
    // be empty, as for the node that is only watched for its count.
    ++draws;
    if (m_fn) m_fn();
  }
  int draws = 0;

 private:
  std::function<void()> m_fn;
};

TEST_F(NodeTest, NodesRemovedWhileTheTreeIsDrawnAreNotFreedMidWalk) {
  Node* group = Node::create();
  scene->addChild(group);
  // Held by a handle because its draw count is read after it has left the tree.
  RefPtr<DrawHook> later = DrawHook::create(nullptr);
  DrawHook* first = DrawHook::create([group, l = later.get()] {
    l->removeFromParent();      // a sibling not yet drawn
    group->removeFromParent();  // and the parent being walked
  });
  // The z-orders 0 and 1 fix the walk: first is drawn before later, so the removal happens while
  // later is still waiting for its turn.
  group->addChild(first, 0);
  group->addChild(later.get(), 1);
  Director::shared().stepFrame(1.0f / 60);
  EXPECT_EQ(later->draws, 0) << "a node removed before its turn is not drawn";
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  Director::shared().stepFrame(1.0f / 60);  // everything removed is gone by now
}

TEST_F(NodeTest, InvisibleNodesDrawNothingAndNegativeZDrawsBehindTheParent) {
  std::vector<std::string> order;
  DrawHook* parent = DrawHook::create([&] { order.push_back("parent"); });
  parent->addChild(DrawHook::create([&] { order.push_back("behind"); }), -1);
  parent->addChild(DrawHook::create([&] { order.push_back("front"); }), 1);
  DrawHook* hidden = DrawHook::create([&] { order.push_back("hidden"); });
  hidden->addChild(DrawHook::create([&] { order.push_back("child of hidden"); }));
  hidden->setVisible(false);
  scene->addChild(parent);
  scene->addChild(hidden);
  Director::shared().stepFrame(1.0f / 60);
  // A child with negative z comes before its parent's own draw, the others after it. Hiding a node
  // skips its whole subtree, so the child of hidden is missing although it is visible itself.
  EXPECT_EQ(order, (std::vector<std::string>{"behind", "parent", "front"}));
}

}  // namespace
