/*
 * Checks how the shared center delivers a post to the observers of a name, above all when a
 * callback changes the list while the post is running. Observers are keyed by target and name and
 * run in the order they were added. Most callbacks append to one list of strings, so a single
 * comparison shows who ran and in what order. The center outlives each test, so the fixture clears
 * it before and after.
 */
#include "engine/notification_center.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/text_object.h"

namespace {

using engine::NotificationCenter;
using engine::Ref;
using engine::TextObject;

struct Target : Ref {};

class NotificationCenterTest : public testing::Test {
 protected:
  void SetUp() override { NotificationCenter::shared().clear(); }
  // The callbacks hold references to locals of the test body that no longer exist, so they are
  // dropped without being called. The drain then frees autoreleased objects, such as a posted
  // TextObject, before a later test counts live ones.
  void TearDown() override {
    NotificationCenter::shared().clear();
    engine::AutoreleasePool::shared().drain();
  }
  NotificationCenter& nc = NotificationCenter::shared();
  std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, PostReachesEveryObserverOfTheNameWhateverObjectTheyRegisteredWith) {
  Target a, b, c, tagA, tagB;
  nc.addObserver(&a, [&](Ref*) { calls.push_back("a"); }, "onVideo");
  nc.addObserver(&b, [&](Ref*) { calls.push_back("b"); }, "onVideo", &tagA);
  nc.addObserver(&c, [&](Ref*) { calls.push_back("c"); }, "other", &tagB);
  // The object given at registration is no filter: b registered with tagA, yet it hears a post
  // carrying tagB and one carrying nothing. Only the name decides, which leaves out c.
  nc.postNotification("onVideo", &tagB);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  calls.clear();
  nc.postNotification("onVideo");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  calls.clear();
  nc.postNotification("nobody listens");
  EXPECT_TRUE(calls.empty());
}

TEST_F(NotificationCenterTest, ObserverReceivesThePostedTextObject) {
  Target a;
  std::string got;
  // The callback gets a plain Ref, and the cast is unchecked, so poster and observer must agree on
  // the type that goes with a name.
  nc.addObserver(&a, [&](Ref* o) { got = static_cast<TextObject*>(o)->getText(); }, "onFBInviteResponse");
  nc.postNotification("onFBInviteResponse", TextObject::create("3"));
  EXPECT_EQ(got, "3");
}

TEST_F(NotificationCenterTest, RemovalByTargetAndNameAndByTargetAlone) {
  Target a, b;
  for (const char* name : {"x", "y"}) {
    nc.addObserver(&a, [&, name](Ref*) { calls.push_back(std::string("a") + name); }, name);
    nc.addObserver(&b, [&, name](Ref*) { calls.push_back(std::string("b") + name); }, name);
  }
  nc.removeObserver(&a, "x");
  // Removing a pair that was never registered changes nothing, as the counts below show.
  nc.removeObserver(&a, "not observed");
  EXPECT_EQ(nc.observerCount("x"), 1u);
  EXPECT_EQ(nc.observerCount("y"), 2u);
  nc.postNotification("x");
  nc.postNotification("y");
  EXPECT_EQ(calls, (std::vector<std::string>{"bx", "ay", "by"}));

  calls.clear();
  nc.removeAllObservers(&b);
  nc.postNotification("x");
  nc.postNotification("y");
  EXPECT_EQ(calls, (std::vector<std::string>{"ay"}));
  EXPECT_EQ(nc.observerCount("x"), 0u);
}

TEST_F(NotificationCenterTest, AddingTheSameTargetAndNameAgainReplacesTheCallback) {
  Target a;
  nc.addObserver(&a, [&](Ref*) { calls.push_back("old"); }, "n");
  nc.addObserver(&a, [&](Ref*) { calls.push_back("new"); }, "n");
  nc.postNotification("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
  EXPECT_EQ(nc.observerCount("n"), 1u);
}

TEST_F(NotificationCenterTest, ObserverThatRemovesItselfAndAnotherDuringAPost) {
  Target a, b, c;
  // a removes itself (its own closure must survive the call) and b, which comes later.
  std::string ownedByClosure = "a-closure-state";
  nc.addObserver(&a, [&, ownedByClosure](Ref*) {
    nc.removeObserver(&a, "n");
    nc.removeObserver(&b, "n");
    // Reads the captured string after the removal, which would fail if removing the observer
    // destroyed the running closure.
    calls.push_back(ownedByClosure);
  }, "n");
  nc.addObserver(&b, [&](Ref*) { calls.push_back("b"); }, "n");
  nc.addObserver(&c, [&](Ref*) { calls.push_back("c"); }, "n");
  nc.postNotification("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"a-closure-state", "c"}));
  calls.clear();
  nc.postNotification("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
}

TEST_F(NotificationCenterTest, ObserversAddedDuringAPostWaitForTheNextPost) {
  Target a, b;
  nc.addObserver(&a, [&](Ref*) {
    calls.push_back("a");
    // On the second post this replaces b's existing entry, and b still runs exactly once in that
    // post.
    nc.addObserver(&b, [&](Ref*) { calls.push_back("b"); }, "n");
  }, "n");
  nc.postNotification("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  calls.clear();
  nc.postNotification("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(NotificationCenterTest, TargetDestroyedDuringAPostIsNotCalledAfterwards) {
  // A screen closes itself on a notification: its destructor removes its observers,
  // including one later in the same post.
  struct Screen : Ref {
    std::vector<std::string>* log;
    explicit Screen(std::vector<std::string>* l) : log(l) {
      // The log entry must come before release(), which drops the only reference and runs the
      // destructor inside this callback; after it, this is gone. The center holds no reference
      // that would keep the target alive, so a target has to unregister itself.
      NotificationCenter::shared().addObserver(this, [this](Ref*) { log->push_back("closing"); release(); }, "close");
      NotificationCenter::shared().addObserver(this, [this](Ref*) { log->push_back("late"); }, "close2");
    }
    ~Screen() override { NotificationCenter::shared().removeAllObservers(this); }
  };
  auto* s = new Screen(&calls);
  Target later;
  nc.addObserver(&later, [&](Ref*) { calls.push_back("later"); }, "close");
  nc.postNotification("close");
  nc.postNotification("close2");
  EXPECT_EQ(calls, (std::vector<std::string>{"closing", "later"}));
  (void)s;
}

TEST_F(NotificationCenterTest, ClearDuringAPostStopsTheRest) {
  Target a, b;
  nc.addObserver(&a, [&](Ref*) { calls.push_back("a"); nc.clear(); }, "n");
  nc.addObserver(&b, [&](Ref*) { calls.push_back("b"); }, "n");
  nc.postNotification("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  EXPECT_EQ(nc.observerCount("n"), 0u);
}

TEST_F(NotificationCenterTest, PostedObjectStaysAliveWhileObserversReleaseIt) {
  Target a, b;
  auto* text = new TextObject();  // count 1, owned here
  text->init("payload");
  std::string seen;
  // The post holds its own reference, so b can still read the text after this.
  nc.addObserver(&a, [&](Ref* o) { o->release(); }, "n");  // drops the last outside reference
  nc.addObserver(&b, [&](Ref* o) { seen = static_cast<TextObject*>(o)->getText(); }, "n");
  long before = Ref::liveCount();
  nc.postNotification("n", text);
  EXPECT_EQ(seen, "payload");
  // The count taken beforehand includes the text, so one fewer means that the post let go of it at
  // the end and it was freed.
  EXPECT_EQ(Ref::liveCount(), before - 1);
}


TEST_F(NotificationCenterTest, ObserverReRegisteringItselfAndOthersDuringAPost) {
  Target a, b;
  int generation = 0;
  std::function<void(Ref*)> make;
  // Captures make by reference so that the callback can register itself again. In the first post
  // a0 runs and the new b waits; in the second a1 runs, b is replaced, and b is still called once.
  make = [&](Ref*) {
    calls.push_back("a" + std::to_string(generation++));
    nc.addObserver(&a, make, "n");  // replaces the running callback
    nc.addObserver(&b, [&](Ref*) { calls.push_back("b"); }, "n");
  };
  nc.addObserver(&a, make, "n");
  nc.postNotification("n");
  nc.postNotification("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b"}));
  EXPECT_EQ(nc.observerCount("n"), 2u);
}

}  // namespace
