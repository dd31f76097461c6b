// CefBase, the reference-counted base of every engine interface, and the
// thread-safe counter that implementations use through IMPLEMENT_REFCOUNTING.
#pragma once

#include <atomic>

#include "engine/cef_ref_ptr.h"

class CefBase {
 public:
  // Takes a reference.
  virtual void AddRef() const = 0;
  // Drops a reference; returns true when this was the last one and the
  // object deleted itself.
  virtual bool Release() const = 0;
  // True when exactly one reference is held.
  virtual bool HasOneRef() const = 0;

 protected:
  virtual ~CefBase() {}
};

// The counter behind IMPLEMENT_REFCOUNTING. It starts at 0: the first
// CefRefPtr takes the first reference.
class CefRefCount {
 public:
  CefRefCount() : ref_count_(0) {}
  CefRefCount(const CefRefCount&) = delete;
  CefRefCount& operator=(const CefRefCount&) = delete;

  void AddRef() const { ref_count_.fetch_add(1, std::memory_order_relaxed); }
  // True when the count reached 0.
  bool Release() const { return ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1; }
  bool HasOneRef() const { return ref_count_.load(std::memory_order_acquire) == 1; }

 private:
  mutable std::atomic<int> ref_count_;
};

// Implements the three CefBase operations for ClassName, deleting the object
// when the last reference goes. Use it once in the most derived class.
#define IMPLEMENT_REFCOUNTING(ClassName)                             \
 public:                                                             \
  void AddRef() const override { ref_count_.AddRef(); }              \
  bool Release() const override {                                    \
    if (ref_count_.Release()) {                                      \
      delete static_cast<const ClassName*>(this);                    \
      return true;                                                   \
    }                                                                \
    return false;                                                    \
  }                                                                  \
  bool HasOneRef() const override { return ref_count_.HasOneRef(); } \
                                                                     \
 private:                                                            \
  CefRefCount ref_count_;

// Forbids copying and assignment of ClassName.
#ifndef DISALLOW_COPY_AND_ASSIGN
#define DISALLOW_COPY_AND_ASSIGN(ClassName) \
  ClassName(const ClassName&) = delete;     \
  ClassName& operator=(const ClassName&) = delete
#endif
