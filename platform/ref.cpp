/*
 * Deletes objects when their last reference goes and counts the live ones. autorelease() takes no
 * new reference; it queues one release() for the next drain().
 */
#include "platform/ref.h"

#include <atomic>
#include <cassert>

namespace vp {

namespace {
std::atomic<long> g_live{0};
}

long liveRefCount() { return g_live.load(); }

Ref::Ref() { g_live.fetch_add(1); }
Ref::~Ref() { g_live.fetch_sub(1); }

void Ref::retain() { ++refCount_; }

void Ref::release() {
  assert(refCount_ > 0);
  if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::instance().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::instance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::drain() {
  // A release may delete objects that autorelease others: keep draining.
  while (!objects_.empty()) {
    // Swapping the list out first lets releases append to objects_ without disturbing this loop.
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* r : batch) r->release();
  }
}

}  // namespace vp
