// Reference counting for every engine object that the scene graph, caches or
// the autorelease pool share.
//
// Owns: the reference count of each Ref, the autorelease pool (drained by the
// director after every frame) and RefPtr, the one smart handle type for members.
// Depends on: nothing.
//
// Lifecycle of a Ref:
//   - `new (std::nothrow) T` starts at count 1, owned by whoever called new.
//   - `create()` factories hand back an *autoreleased* object: the pool holds that
//     first reference until the end of the frame, so a caller that wants to keep
//     it must retain it (adding it to a parent node or storing it in a RefPtr does).
//   - An object whose initialisation fails is deleted at once and create() returns null.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace engine {

/// Base of every reference-counted engine object.
class Ref {
 public:
  Ref();
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  /// Adds one owner.
  void retain() { ++m_refCount; }
  /// Drops one owner; deletes the object when the last owner lets go.
  void release();
  /// Hands one reference to the current autorelease pool, released when the pool drains.
  /// Returns this, for chaining in factories.
  Ref* autorelease();
  /// Current number of owners (the pool counts as one while it holds the object).
  unsigned int getReferenceCount() const { return m_refCount; }

  /// Live Ref objects in the process; tests use it to prove nothing leaked.
  static long liveCount();

 private:
  unsigned int m_refCount = 1;
};

/// The pool of objects awaiting one release at the end of the frame.
class AutoreleasePool {
 public:
  /// The process-wide pool. Lives for the whole process.
  static AutoreleasePool& shared();
  AutoreleasePool() = default;
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;
  /// Drains what is still queued (objects made after the last frame), so nothing is left
  /// over at process exit.
  ~AutoreleasePool();
  /// Queues one release of `object`.
  void add(Ref* object);
  /// Releases everything queued so far (objects queued while draining wait for the next drain).
  void drain();
  /// Objects currently queued.
  std::size_t size() const { return m_objects.size(); }

 private:
  std::vector<Ref*> m_objects;
};

/// Owning handle: retains what it holds, releases it when reset, reassigned or destroyed.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  /// Retains `p` (null is allowed).
  RefPtr(T* p) : m_ptr(p) { if (m_ptr) m_ptr->retain(); }
  RefPtr(const RefPtr& o) : RefPtr(o.m_ptr) {}
  RefPtr(RefPtr&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
  template <class U>
  RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
  ~RefPtr() { reset(); }

  RefPtr& operator=(const RefPtr& o) { RefPtr(o).swap(*this); return *this; }
  RefPtr& operator=(RefPtr&& o) noexcept { RefPtr(std::move(o)).swap(*this); return *this; }
  RefPtr& operator=(T* p) { RefPtr(p).swap(*this); return *this; }
  RefPtr& operator=(std::nullptr_t) { reset(); return *this; }

  /// Releases the held object, if any.
  void reset() { if (T* p = std::exchange(m_ptr, nullptr)) p->release(); }
  void swap(RefPtr& o) noexcept { std::swap(m_ptr, o.m_ptr); }

  /// The held object, still owned by this handle.
  T* get() const { return m_ptr; }
  T* operator->() const { return m_ptr; }
  T& operator*() const { return *m_ptr; }
  explicit operator bool() const { return m_ptr != nullptr; }
  bool operator==(const RefPtr& o) const { return m_ptr == o.m_ptr; }
  bool operator==(const T* p) const { return m_ptr == p; }

 private:
  T* m_ptr = nullptr;
};

/// The create() idiom: constructs T without throwing, calls `init(args...)`, and either
/// autoreleases the object (init returned true) or deletes it at once and returns null.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new (std::nothrow) T();
  if (!object) return nullptr;
  if (!object->init(std::forward<Args>(args)...)) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace engine
