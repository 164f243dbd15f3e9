// Scheduler semantics: interval, repeat and delay counts, per-frame updates and their
// order, pause, and changes made from inside callbacks.
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/view.h"
#include "engine_test_fixtures.h"

using namespace engine;

namespace {

// One row of the timer table: `frames` updates of `dt` seconds each. `repeat` counts the calls
// after the first, so 2 gives three calls and 0 gives one.
struct TimerCase {
  const char* name;
  float interval;
  unsigned int repeat;
  float delay;
  float dt;
  int frames;
  int expectedCalls;
};

TEST(Scheduler, TimersFireByIntervalRepeatAndDelay) {
  // The 0.3 s row shows that time left over is carried on: 3 s / 0.3 s is 10 calls, where a clock
  // restarted at each call would fire on every second frame and give 6. With a delay of 1 and an
  // interval of 0.5, two seconds bring calls at 1, 1.5 and 2 s.
  const TimerCase cases[] = {
      {"every frame", 0, kRepeatForever, 0, 0.1f, 7, 7},
      {"every 0.25 s over 1 s", 0.25f, kRepeatForever, 0, 0.125f, 8, 4},
      {"every 0.3 s, frames of 0.25 s, 3 s", 0.3f, kRepeatForever, 0, 0.25f, 12, 10},
      {"repeat 2 means three calls", 0.1f, 2, 0, 0.1f, 20, 3},
      {"delay first, then the interval", 0.5f, kRepeatForever, 1, 0.25f, 8, 3},
      {"once after a delay", 0, 0, 0.5f, 0.25f, 8, 1},
      {"once, nothing before the delay", 0, 0, 0.5f, 0.25f, 1, 0},
      {"a long frame owes several calls", 0.1f, kRepeatForever, 0, 0.35f, 1, 3},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scheduler s;
    int calls = 0;
    // A target is known by its address; the int's value plays no part.
    int target = 0;
    s.schedule([&](float) { ++calls; }, &target, c.interval, c.repeat, c.delay, false, "t");
    for (int i = 0; i < c.frames; ++i) s.update(c.dt);
    EXPECT_EQ(calls, c.expectedCalls);
  }
}

TEST(Scheduler, AFinishedTimerIsGoneAndCallbacksGetTheTimeTheyCover) {
  Scheduler s;
  int target = 0;
  std::vector<float> got;
  // Repeat 1 means two calls, at 0.5 s and 1 s; the last four updates must add none. Each call
  // receives the 0.5 s it covers, not the 0.25 s of the frame. These fractions are exact in
  // binary, so comparing with == works.
  s.schedule([&](float dt) { got.push_back(dt); }, &target, 0.5f, 1, 0, false, "t");
  for (int i = 0; i < 8; ++i) s.update(0.25f);
  EXPECT_EQ(got, (std::vector<float>{0.5f, 0.5f}));
  EXPECT_FALSE(s.isScheduled("t", &target));
}

TEST(Scheduler, PerFrameUpdatesRunByPriorityThenTimersInSchedulingOrder) {
  Scheduler s;
  std::vector<std::string> order;
  int a = 0, b = 0, c = 0;
  // Scheduled first but expected last: timers run after all per-frame updates. Among those the
  // lower priority number goes first, and the two at 5 keep the order in which they were
  // scheduled.
  s.schedule([&](float) { order.push_back("timer"); }, &a, 0, kRepeatForever, 0, false, "t");
  s.scheduleUpdate(&a, 5, [&](float) { order.push_back("a5"); });
  s.scheduleUpdate(&b, -1, [&](float) { order.push_back("b-1"); });
  s.scheduleUpdate(&c, 5, [&](float) { order.push_back("c5"); });
  s.update(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"b-1", "a5", "c5", "timer"}));
}

TEST(Scheduler, APausedTargetNeitherRunsNorAges) {
  Scheduler s;
  int target = 0, calls = 0;
  s.schedule([&](float) { ++calls; }, &target, 1, kRepeatForever, 0, false, "t");
  s.update(0.5f);
  // Half of the 1 s interval has passed by now. The 5 s spent paused must not count, and the first
  // half must not be lost, so a single 0.5 s update after resuming fires the timer once.
  s.pauseTarget(&target);
  for (int i = 0; i < 10; ++i) s.update(0.5f);
  EXPECT_EQ(calls, 0);
  s.resumeTarget(&target);
  s.update(0.5f);
  EXPECT_EQ(calls, 1);
}

TEST(Scheduler, CallbacksMayUnscheduleThemselvesOthersOrScheduleNewOnes) {
  Scheduler s;
  int a = 0, b = 0;
  int selfCalls = 0, victimCalls = 0, newCalls = 0;
  // Removes itself while it is running, removes a timer still waiting for its turn in the same
  // update, and adds a new one to the list being walked.
  s.schedule([&](float) {
    ++selfCalls;
    s.unschedule("self", &a);
    s.unschedule("victim", &b);
    s.schedule([&](float) { ++newCalls; }, &a, 0, kRepeatForever, 0, false, "new");
  }, &a, 0, kRepeatForever, 0, false, "self");
  s.schedule([&](float) { ++victimCalls; }, &b, 0, kRepeatForever, 0, false, "victim");
  s.update(0.1f);
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(victimCalls, 0);
  EXPECT_EQ(newCalls, 0) << "a timer made during an update first runs in the next one";
  s.update(0.1f);
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(newCalls, 1);
  // Rescheduling a key from its own callback replaces it without harm.
  int again = 0;
  s.schedule([&](float) {
    ++again;
    // The replacement takes over from the next update: the first call adds 1 and the second 10,
    // which makes 11.
    s.schedule([&](float) { again += 10; }, &b, 0, kRepeatForever, 0, false, "again");
  }, &b, 0, kRepeatForever, 0, false, "again");
  s.update(0.1f);
  s.update(0.1f);
  EXPECT_EQ(again, 11);
  // By now `a` holds "new" and `b` holds "again"; with both targets cleared no entry may be left.
  s.unscheduleAllForTarget(&a);
  s.unscheduleAllForTarget(&b);
  EXPECT_EQ(s.entryCount(), 0u);
}

TEST(Scheduler, UnscheduleAllInsideAnUpdateStopsTheRestOfTheFrame) {
  Scheduler s;
  int a = 0, b = 0, later = 0;
  // Priority 0 runs before 1, so the second update is still waiting for its turn when everything
  // is removed.
  s.scheduleUpdate(&a, 0, [&](float) { s.unscheduleAll(); });
  s.scheduleUpdate(&b, 1, [&](float) { ++later; });
  s.update(0.1f);
  s.update(0.1f);
  EXPECT_EQ(later, 0);
}

// These tests go through nodes on a running scene and step the director, which drives its own
// scheduler.
class NodeScheduling : public etest::HeadlessSceneTest {};

class Counter : public Node {
 public:
  static Counter* create() { return createAutoreleased<Counter>(); }
  void update(float dt) override {
    ++updates;
    total += dt;
  }
  int updates = 0;
  float total = 0;
};

// A node whose own callbacks take it off the stage, then go on using their node.
class SelfRemover : public Node {
 public:
  // `calls` belongs to the test and must outlive the node, since it is read after the node has
  // gone.
  static SelfRemover* create(int* calls) {
    SelfRemover* n = createAutoreleased<SelfRemover>();
    if (n) n->m_calls = calls;
    return n;
  }
  void update(float) override { leaveAndCount(); }
  /// Leaves on its second call, once the stage alone holds it.
  void leaveAndCount() {
    // On the first call the pool may still hold the new node. By the second, a frame has passed
    // and the stage has the last reference, so leaving it really puts the node's life at stake.
    if (++m_ticks < 2) return;
    removeFromParent();
    ++*m_calls;  // still this node's member: it must not be freed yet
  }

 private:
  int* m_calls = nullptr;
  int m_ticks = 0;
};

TEST_F(NodeScheduling, ANodeMayTakeItselfOffTheStageFromItsOwnUpdateOrTimer) {
  struct Case {
    const char* what;
    bool timer;
  };
  for (Case c : {Case{"update", false}, Case{"timer", true}}) {
    SCOPED_TRACE(c.what);
    int calls = 0;
    SelfRemover* n = SelfRemover::create(&calls);
    scene->addChild(n);
    // The raw capture is deliberate: a RefPtr here would keep the node alive and there would be
    // nothing left to test.
    if (c.timer) n->schedule([n](float) { n->leaveAndCount(); }, "leave");
    else n->scheduleUpdate();
    // The first step returns early, the second leaves and counts, and the third shows that no
    // further call comes.
    for (int i = 0; i < 3; ++i) Director::shared().stepFrame(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(Director::shared().getScheduler().entryCount(), 0u);
  }
}

TEST_F(NodeScheduling, ScheduleUpdateCallsTheNodesUpdateOnlyWhileItRuns) {
  Counter* c = Counter::create();
  // Off the stage the node has no parent to hold it, and the pool drains during a step, so this
  // reference keeps it alive until addChild().
  RefPtr<Counter> hold(c);
  c->scheduleUpdate();
  Director::shared().stepFrame(0.1f);
  EXPECT_EQ(c->updates, 0) << "not on the stage yet";
  scene->addChild(c);
  Director::shared().stepFrame(0.1f);
  Director::shared().stepFrame(0.1f);
  EXPECT_EQ(c->updates, 2);
  // Two frames of 0.1 s; the frame spent off the stage must not be added.
  EXPECT_FLOAT_EQ(c->total, 0.2f);
  c->unscheduleUpdate();
  Director::shared().stepFrame(0.1f);
  EXPECT_EQ(c->updates, 2);
}

TEST_F(NodeScheduling, KeyedSchedulesOfANodeAndTheirPause) {
  Node* n = Node::create();
  scene->addChild(n);
  int ticks = 0, once = 0;
  n->schedule([&](float) { ++ticks; }, 0.5f, "tick");
  n->scheduleOnce([&](float) { ++once; }, 1, "once");
  // One second in four steps: the tick falls due at 0.5 and 1 s, the single call at 1 s, after
  // which its key is free again.
  for (int i = 0; i < 4; ++i) Director::shared().stepFrame(0.25f);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(n->isScheduled("once"));
  n->pause();
  for (int i = 0; i < 4; ++i) Director::shared().stepFrame(0.25f);
  EXPECT_EQ(ticks, 2);
  // Resumed before unscheduling, so the silence that follows comes from the removal and not from
  // the pause.
  n->resume();
  n->unscheduleAllCallbacks();
  for (int i = 0; i < 4; ++i) Director::shared().stepFrame(0.25f);
  EXPECT_EQ(ticks, 2);
}

TEST_F(NodeScheduling, ANodeDestroyedWithSchedulesLeavesNothingBehind) {
  int calls = 0;
  {
    // This reference ends with the block; the pool's own then keeps the node until the next step.
    RefPtr<Node> n = Node::create();
    scene->addChild(n.get());
    n->schedule([&](float) { ++calls; }, "tick");
    n->removeFromParentAndCleanup(false);  // keeps the schedule, paused
  }
  Director::shared().stepFrame(0.1f);  // the pool drains; the node dies
  EXPECT_EQ(Director::shared().getScheduler().entryCount(), 0u);
  // If an entry had stayed behind, this step would call into a node that no longer exists.
  Director::shared().stepFrame(0.1f);
  EXPECT_EQ(calls, 0);
}

}  // namespace
