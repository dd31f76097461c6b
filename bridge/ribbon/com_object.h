// ZComObject<Base, ThreadModel>: a component object made of a class that
// implements its interfaces but leaves AddRef and Release open. It adds the
// reference count (1 after creation) and keeps the object in memory of the
// host's fast allocator; the last Release destroys it and gives the memory
// back. While the object is destroyed its count stands at 0x7FFFFFFF, so
// that references taken and dropped meanwhile cannot destroy it again.
//
// Base needs a default constructor, a virtual destructor and
// FinalConstruct (run once after construction; its result is not used).
#pragma once

#include <new>

#include "host/interfaces/vel/fast_alloc.h"
#include "platform/com/com_object.h"

// Counts changed with interlocked operations: references may be taken and
// dropped on any thread.
struct ZMultiThreadModel {
  static ULONG Increment(ReferenceCount& count) { return count.Increment(); }
  static ULONG Decrement(ReferenceCount& count) { return count.Decrement(); }
};

template <class Base, class ThreadModel>
class ZComObject final : public Base {
 public:
  // A new object holding one reference; null when no memory was given.
  static ZComObject* CreateInstance() {
    void* memory = _XFastAllocate(sizeof(ZComObject));
    if (memory == nullptr) return nullptr;
    auto* object = new (memory) ZComObject();
    object->FinalConstruct();
    return object;
  }

  STDMETHODIMP_(ULONG) AddRef() override { return ThreadModel::Increment(count_); }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG count = ThreadModel::Decrement(count_);
    if (count == 0) {
      count_.Set(kDestroyingCount);
      this->~ZComObject();
      _XFastDeallocate(this, sizeof(ZComObject));
    }
    return count;
  }

 private:
  static constexpr ULONG kDestroyingCount = 0x7FFFFFFF;

  ZComObject() = default;
  ~ZComObject() override = default;

  ReferenceCount count_{1};
};
