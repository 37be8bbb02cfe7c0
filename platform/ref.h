// Intrusive reference counting. A new object starts with one reference owned
// by its creator; autorelease() hands that reference to the pool, which the
// director drains after every frame. Parents retain their children.
#pragma once
#include <cstddef>
#include <new>
#include <vector>

namespace vp {

class Ref {
public:
  void retain();
  void release();  // deletes the object when the count reaches zero
  Ref* autorelease();
  unsigned getReferenceCount() const { return refCount_; }
  virtual ~Ref();

protected:
  Ref();
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

private:
  unsigned refCount_ = 1;
};

class AutoreleasePool {
public:
  static AutoreleasePool& instance();
  void add(Ref* r) { objects_.push_back(r); }
  void drain();  // releases every object added since the last drain
  std::size_t size() const { return objects_.size(); }

private:
  std::vector<Ref*> objects_;
};

// Number of Ref objects alive right now (tests use it to find leaks early).
long liveRefCount();

// The usual factory: new, init(), autorelease; nullptr when init() fails.
template <class T>
T* createAndInit() {
  T* p = new (std::nothrow) T();
  if (p && p->init()) {
    p->autorelease();
    return p;
  }
  delete p;
  return nullptr;
}

}  // namespace vp

#define CREATE_FUNC(T) \
  static T* create() { return ::vp::createAndInit<T>(); }
