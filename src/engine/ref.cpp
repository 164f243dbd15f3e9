#include "engine/ref.h"

#include <cassert>

namespace engine {

namespace {
long g_liveRefs = 0;
}

long Ref::liveCount() { return g_liveRefs; }

Ref::Ref() { ++g_liveRefs; }

Ref::~Ref() { --g_liveRefs; }

void Ref::release() {
  assert(m_refCount > 0 && "release of a dead object");
  if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::shared().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::shared() {
  static AutoreleasePool pool;
  return pool;
}

AutoreleasePool::~AutoreleasePool() {
  // Destructors may autorelease more objects; a few rounds settle any realistic chain.
  for (int round = 0; round < 16 && !m_objects.empty(); ++round) drain();
}

void AutoreleasePool::add(Ref* object) {
  if (object) m_objects.push_back(object);
}

void AutoreleasePool::drain() {
  // Releasing may destroy objects whose destructors autorelease others: those are
  // swapped out first so they wait for the next drain instead of invalidating this loop.
  std::vector<Ref*> batch;
  batch.swap(m_objects);
  for (Ref* object : batch) object->release();
}

}  // namespace engine
