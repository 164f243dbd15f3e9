// Action timing and composition: exact progress at frame steps, sequence boundaries,
// repeats, eases, tags, pause, and actions that stop themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action_ease.h"
#include "engine/action_manager.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "engine_test_fixtures.h"

using namespace engine;

namespace {

// Gives each test a fresh node under the running scene, with time moved only by explicit frames.
// The node is a raw pointer; the scene's child list keeps it alive.
class ActionTest : public etest::HeadlessSceneTest {
 protected:
  void SetUp() override {
    HeadlessSceneTest::SetUp();
    node = Node::create();
    scene->addChild(node);
  }
  void step(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) Director::shared().stepFrame(dt);
  }
  Node* node = nullptr;
};

TEST_F(ActionTest, IntervalActionsShowExactProgressAtEachStepAndFinishOnTheLast) {
  node->runAction(MoveTo::create(1, Vec2(100, -40)));
  // A quarter second is exact in binary, so four steps add up to the full duration with no
  // rounding left over.
  const float expectedX[] = {25, 50, 75, 100};
  for (float x : expectedX) {
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
  }
  EXPECT_FLOAT_EQ(node->getPositionY(), -40);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionRunBeforeAFrameStartsFromTheValueAtRunTime) {
  node->setScale(2);
  node->runAction(ScaleBy::create(0.5f, 3));
  node->runAction(RotateBy::create(0.5f, 90));
  node->runAction(FadeTo::create(0.5f, 55));
  step(0.25f);
  EXPECT_FLOAT_EQ(node->getScale(), 4);  // 2 -> 6, halfway
  EXPECT_FLOAT_EQ(node->getRotation(), 45);
  // Fading from 255 to 55 covers 200, so half way takes off 100.
  EXPECT_EQ(node->getOpacity(), 155);
  step(0.25f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 6);
  EXPECT_FLOAT_EQ(node->getRotation(), 90);
  EXPECT_EQ(node->getOpacity(), 55);
}

TEST_F(ActionTest, SequenceRunsEachPartInTurnAndCallsBackExactlyAtTheBoundary) {
  std::vector<std::string> log;
  node->runAction(Sequence::create(
      MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] { log.push_back("mid"); }),
      MoveBy::create(0.5f, Vec2(0, 10)), CallFuncN::create([&](Node* n) {
        log.push_back(n == node ? "end on node" : "end on other");
      })));
  step(0.25f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 5);
  EXPECT_TRUE(log.empty());
  step(0.25f);
  // The clock stands at 0.5 s, the end of the first move. The callback has to fire in this same
  // frame, while the second move has not yet changed y.
  EXPECT_EQ(node->getPosition(), Vec2(10, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"mid"}));
  step(0.25f);
  EXPECT_FLOAT_EQ(node->getPositionY(), 5);
  step(0.25f);
  EXPECT_EQ(node->getPosition(), Vec2(10, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"mid", "end on node"}));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ALongFrameFinishesSeveralPartsInOrder) {
  std::vector<int> order;
  node->runAction(Sequence::create(CallFunc::create([&] { order.push_back(1); }),
                                   MoveTo::create(0.2f, Vec2(50, 0)),
                                   CallFunc::create([&] { order.push_back(2); }),
                                   DelayTime::create(0.3f),
                                   CallFunc::create([&] { order.push_back(3); }),
                                   MoveBy::create(0.1f, Vec2(0, 7))));
  // One frame of 5 s covers the 0.6 s total. Each move must still reach its end: MoveTo leaves the
  // node at (50, 0) and MoveBy adds (0, 7) to that, giving (50, 7).
  step(5);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(node->getPosition(), Vec2(50, 7));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, InstantActionsActInTheFirstFrameAfterTheyAreRun) {
  int calls = 0;
  node->runAction(CallFunc::create([&] { ++calls; }));
  node->runAction(Sequence::create(Hide::create(), Place::create(Vec2(3, 4))));
  // runAction only queues the actions; even instant ones wait for the next frame.
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(node->isVisible());
  step(1.0f / 60);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getPosition(), Vec2(3, 4));
  step(1.0f / 60);
  EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
  node->runAction(Spawn::create(MoveBy::create(0.2f, Vec2(10, 0)), FadeOut::create(0.4f)));
  step(0.2f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 10);
  // Half way through the fade is 127.5, which is rounded up to 128.
  EXPECT_EQ(node->getOpacity(), 128);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  step(0.2f);
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatRunsTheGivenNumberOfRoundsEachFromItsOwnStart) {
  int calls = 0;
  node->runAction(Repeat::create(
      Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), CallFunc::create([&] { ++calls; })), 3));
  step(0.05f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 0.5f);
  // Five more frames bring the time to 0.3 s, the end of the third round. Each round moves on from
  // where the last one stopped, so x ends at 3.
  step(0.05f, 5);
  EXPECT_EQ(calls, 3);
  EXPECT_FLOAT_EQ(node->getPositionX(), 3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  step(0.05f, 4);
  EXPECT_EQ(calls, 3);
}

TEST_F(ActionTest, RepeatForeverKeepsItsRhythmWhateverTheFrameLength) {
  int calls = 0;
  node->runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { ++calls; }))));
  // Frames of 0.2 s do not divide a 0.3 s round, so the time left over at a round's end has to
  // carry into the next. If it were dropped, each round would take two frames and 15 frames would
  // give 7 calls instead of 10.
  step(0.2f, 15);  // 3 seconds
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, UpAndDownForeverReturnsToTheStartAfterEachRound) {
  node->setPosition(0, 100);
  node->runAction(RepeatForever::create(
      Sequence::create(MoveBy::create(0.5f, Vec2(0, 10)), MoveBy::create(0.5f, Vec2(0, -10)))));
  step(0.25f, 2);
  EXPECT_FLOAT_EQ(node->getPositionY(), 110);
  step(0.25f, 2);
  EXPECT_FLOAT_EQ(node->getPositionY(), 100);
  // Six more frames make 2.5 s in total: two full rounds and the upward half of the third, so the
  // node is at the top again.
  step(0.25f, 6);
  EXPECT_FLOAT_EQ(node->getPositionY(), 110);
}

// One row of the ease table: make wraps an action in the ease, and the three numbers are the eased
// progress at the start, half way and the end. make is a plain function pointer, so the lambdas
// given to it cannot capture anything.
struct EaseCase {
  const char* name;
  ActionInterval* (*make)(ActionInterval*);
  float at0, atHalf, at1;
};

TEST_F(ActionTest, EasesBendProgressButStartAtZeroAndEndAtOne) {
  // The halfway values follow from the curves: symmetric in-out eases pass through 0.5, rate 2
  // gives 0.5 squared = 0.25, and exponential out gives 1 - 2^-5 = 1 - 1/32.
  const EaseCase cases[] = {
      {"sine in-out", [](ActionInterval* a) -> ActionInterval* { return EaseSineInOut::create(a); }, 0, 0.5f, 1},
      {"elastic in-out 0.4", [](ActionInterval* a) -> ActionInterval* { return EaseElasticInOut::create(a, 0.4f); }, 0, 0.5f, 1},
      {"bounce out", [](ActionInterval* a) -> ActionInterval* { return EaseBounceOut::create(a); }, 0, 0.765625f, 1},
      {"bounce base (linear)", [](ActionInterval* a) -> ActionInterval* { return EaseBounce::create(a); }, 0, 0.5f, 1},
      {"power in rate 2", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2); }, 0, 0.25f, 1},
      {"exponential out", [](ActionInterval* a) -> ActionInterval* { return EaseExponentialOut::create(a); }, 0, 1 - 1.0f / 32, 1},
      {"back in-out", [](ActionInterval* a) -> ActionInterval* { return EaseBackInOut::create(a); }, 0, 0.5f, 1},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(c.make(MoveTo::create(1, Vec2(1000, 0))));
    // A frame of zero length starts the action without advancing it, which lets the value at
    // progress 0 be read.
    step(0);
    EXPECT_NEAR(n->getPositionX(), c.at0 * 1000, 1e-3);
    step(0.5f);
    EXPECT_NEAR(n->getPositionX(), c.atHalf * 1000, 0.05);
    step(0.5f);
    EXPECT_NEAR(n->getPositionX(), c.at1 * 1000, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ActionTest, ElasticEaseOvershootsTheTargetOnTheWay) {
  float maxSeen = 0, minSeen = 0;
  // The end points are left out, so only values along the way count. Both extremes begin at 0, so
  // the curve itself must go above 1 and below 0.
  for (int i = 1; i < 100; ++i) {
    float v = ease::elasticInOut(i / 100.0f, 0.4f);
    maxSeen = std::max(maxSeen, v);
    minSeen = std::min(minSeen, v);
  }
  EXPECT_GT(maxSeen, 1.0f);
  EXPECT_LT(minSeen, 0.0f);
}

TEST_F(ActionTest, ActionsOfAPausedTargetStandStillAndResumeWhereTheyWere) {
  node->runAction(MoveBy::create(1, Vec2(100, 0)));
  step(0.25f);
  node->pause();
  // Four frames make a full second, enough to finish the move if paused time counted; x must stay
  // at 25.
  step(0.25f, 4);
  EXPECT_FLOAT_EQ(node->getPositionX(), 25);
  node->resume();
  step(0.25f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 50);
}

TEST_F(ActionTest, TaggedActionsCanBeFoundAndStopped) {
  Action* a = MoveBy::create(1, Vec2(10, 0));
  a->setTag(42);
  node->runAction(a);
  node->runAction(RotateBy::create(1, 10));
  EXPECT_EQ(node->getActionByTag(42), a);
  EXPECT_EQ(node->getActionByTag(43), nullptr);
  node->stopActionByTag(42);
  EXPECT_EQ(node->getActionByTag(42), nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  step(0.5f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 0);
  EXPECT_FLOAT_EQ(node->getRotation(), 5);
  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StoppingAllActionsFromACallbackEndsTheSequenceThere) {
  int after = 0;
  // The callback stops everything while its own sequence is being updated. The next instant part
  // would normally run in the same frame, so the stop must take effect at once.
  node->runAction(Sequence::create(CallFunc::create([this] { node->stopAllActions(); }),
                                   CallFunc::create([&] { ++after; })));
  node->runAction(MoveBy::create(1, Vec2(1, 0)));
  step(0.1f, 3);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemoveSelfTakesTheNodeOffItsParent) {
  node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
  step(0.05f);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  step(0.05f);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, AnActionThatFreesAnotherNodeWithActionsLeavesNoDanglingTarget) {
  // The other node's actions come later in the same frame; once the pool has let go of it,
  // the removal frees it before their turn.
  Node* other = Node::create();
  scene->addChild(other);
  int calls = 0;
  // Frames of 0.06 s reach the 0.1 s delay in the second frame, not the first, which gives the
  // pool a frame end at which to release other.
  node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([other, &calls] {
                                     ++calls;
                                     other->removeFromParent();
                                   })));
  other->runAction(MoveBy::create(1, Vec2(10, 0)));
  step(0.06f, 4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
  // A node made afterwards gets its actions as usual.
  Node* later = Node::create();
  scene->addChild(later);
  later->runAction(MoveBy::create(0.2f, Vec2(10, 0)));
  step(0.1f, 2);
  EXPECT_FLOAT_EQ(later->getPositionX(), 10);
}

TEST_F(ActionTest, RotateToTurnsTheShortWayRound) {
  node->setRotation(350);
  // From 350 to 10 is -340 degrees, or +20 the short way. The angle is not wrapped, so it passes
  // 360 and ends at 370.
  node->runAction(RotateTo::create(1, 10));
  step(0.5f);
  EXPECT_FLOAT_EQ(node->getRotation(), 360);
  step(0.5f);
  EXPECT_FLOAT_EQ(node->getRotation(), 370);
}

TEST_F(ActionTest, TintToBlendsTheColourAndFadeInReachesFullOpacity) {
  node->setColor(Color3B(0, 100, 255));
  node->setOpacity(0);
  node->runAction(TintTo::create(1, 200, 0, 55));
  node->runAction(FadeIn::create(1));
  step(0.5f);
  // Each channel blends on its own: 0 to 200 gives 100, 100 to 0 gives 50 and 255 to 55 gives 155.
  EXPECT_EQ(node->getColor(), Color3B(100, 50, 155));
  step(0.5f);
  EXPECT_EQ(node->getColor(), Color3B(200, 0, 55));
  EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionTest, BezierPathsStartAtTheNodeAndEndAtTheEndPoint) {
  node->setPosition(100, 100);
  BezierConfig to{Vec2(100, 300), Vec2(300, 300), Vec2(300, 100)};
  node->runAction(BezierTo::create(1, to));
  step(0.5f);
  // Symmetric control points: halfway is the midpoint of the end points, 3/4 of the way up.
  EXPECT_NEAR(node->getPositionX(), 200, 1e-3);
  // At the middle of a cubic curve the four points weigh 1, 3, 3 and 1 eighths: y = (100 + 900 +
  // 900 + 100) / 8 = 250.
  EXPECT_NEAR(node->getPositionY(), 250, 1e-3);
  step(0.5f);
  EXPECT_EQ(node->getPosition(), Vec2(300, 100));

  Node* other = Node::create();
  other->setPosition(10, 10);
  scene->addChild(other);
  // The By form takes offsets from the node's position, so the end is (10, 10) + (20, 0) = (30,
  // 10).
  other->runAction(BezierBy::create(1, {Vec2(0, 20), Vec2(20, 20), Vec2(20, 0)}));
  step(1);
  EXPECT_EQ(other->getPosition(), Vec2(30, 10));
}

TEST_F(ActionTest, AClonedActionRunsIndependentlyOnAnotherNode) {
  Node* other = Node::create();
  scene->addChild(other);
  other->setPosition(100, 0);
  auto* move = Sequence::create(MoveBy::create(1, Vec2(10, 0)), MoveBy::create(1, Vec2(0, 10)));
  node->runAction(move);
  step(1);
  // The original is half done here. Its clone must begin with the first move and keep its own
  // progress, so other moves in x while node moves in y.
  other->runAction(move->clone());
  step(1);
  EXPECT_EQ(node->getPosition(), Vec2(10, 10));
  EXPECT_EQ(other->getPosition(), Vec2(110, 0));
}

TEST_F(ActionTest, CompositesRefuseToBeMadeEmpty) {
  // Each create call answers null when it has no action to work on, so callers have to check the
  // result.
  EXPECT_EQ(Sequence::create(nullptr), nullptr);
  EXPECT_EQ(Spawn::createWithVector({}), nullptr);
  EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
  EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
  EXPECT_EQ(EaseSineInOut::create(nullptr), nullptr);
  // Nulls among real actions are skipped.
  auto* s = Sequence::create(DelayTime::create(1), nullptr, DelayTime::create(2));
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->getDuration(), 3);
}

TEST_F(ActionTest, ActionsOfANodeThatIsNotRunningWaitUntilItEnters) {
  // No parent holds this node yet, so the RefPtr keeps it alive through the first frame.
  RefPtr<Node> loose = Node::create();
  loose->runAction(MoveBy::create(1, Vec2(10, 0)));
  step(0.5f);
  EXPECT_FLOAT_EQ(loose->getPositionX(), 0);
  scene->addChild(loose.get());
  // The half second spent outside the scene does not count: x is 5, not 10.
  step(0.5f);
  EXPECT_FLOAT_EQ(loose->getPositionX(), 5);
}

}  // namespace
