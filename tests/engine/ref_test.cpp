/*
 * Follows reference counts through creation, the autorelease pool and RefPtr handles. Each test
 * notes the number of live objects first and compares against it, so objects that already exist do
 * not disturb the result.
 */
#include "engine/ref.h"

#include <gtest/gtest.h>

namespace {

struct Probe : engine::Ref {
  bool initOk = true;
  // Its result decides whether creation succeeds, so a test picks the outcome through the argument
  // it gives createAutoreleased.
  bool init(bool ok) { initOk = ok; return ok; }
};

TEST(Ref, CreateHandsBackAnObjectThePoolReleasesAtTheDrain) {
  long before = engine::Ref::liveCount();
  Probe* p = engine::createAutoreleased<Probe>(true);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getReferenceCount(), 1u);
  EXPECT_EQ(engine::Ref::liveCount(), before + 1);
  engine::AutoreleasePool::shared().drain();
  EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST(Ref, FailedInitialisationDestroysTheObjectAtOnce) {
  long before = engine::Ref::liveCount();
  EXPECT_EQ(engine::createAutoreleased<Probe>(false), nullptr);
  EXPECT_EQ(engine::Ref::liveCount(), before);
  EXPECT_EQ(engine::AutoreleasePool::shared().size(), 0u);
}

TEST(Ref, HandleKeepsAnAutoreleasedObjectAliveUntilReset) {
  long before = engine::Ref::liveCount();
  engine::RefPtr<Probe> held = engine::createAutoreleased<Probe>(true);
  engine::AutoreleasePool::shared().drain();
  ASSERT_TRUE(held);
  // The handle made the count 2, and the drain took the pool's share back.
  EXPECT_EQ(held->getReferenceCount(), 1u);
  engine::RefPtr<Probe> copy = held;
  EXPECT_EQ(held->getReferenceCount(), 2u);
  held.reset();
  EXPECT_EQ(engine::Ref::liveCount(), before + 1);
  copy = nullptr;
  EXPECT_EQ(engine::Ref::liveCount(), before);
}

struct ReleasesOnDeath : engine::Ref {
  bool init() { return true; }
  // Runs in the middle of a drain and adds to the pool being emptied. The new object must stay for
  // the second drain.
  ~ReleasesOnDeath() override { engine::createAutoreleased<Probe>(true); }
};

TEST(Ref, ObjectsAutoreleasedDuringADrainWaitForTheNextDrain) {
  long before = engine::Ref::liveCount();
  engine::createAutoreleased<ReleasesOnDeath>();
  engine::AutoreleasePool::shared().drain();
  EXPECT_EQ(engine::AutoreleasePool::shared().size(), 1u);
  engine::AutoreleasePool::shared().drain();
  EXPECT_EQ(engine::Ref::liveCount(), before);
}

}  // namespace
