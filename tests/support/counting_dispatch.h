// The reference-counting test double: a COM object of Interface that counts
// its references and notes when a Release brought the count to 0 (when it
// would have been destroyed). It answers IUnknown, IDispatch when Interface
// is a dispatch interface, and Interface's own id; a dispatch interface's
// operations answer E_NOTIMPL. Release never deletes: the object lives where
// its test put it, or a class built on it deletes itself.
//
//   CountingDispatch object;                  // an IDispatch, one reference
//   CountingUnknownOf<IUnknown> plain;        // answers IUnknown only
//   class TestRibbonUI : public CountingDispatchOf<IRibbonUI> { ... };
#pragma once

#include <atomic>

#include "platform/com/com_object.h"

template <class Interface>
class CountingUnknownOf : public ComObject<Interface> {
 public:
  // |references|: the count it starts with (1: its maker's).
  explicit CountingUnknownOf(ULONG references = 1) : ComObject<Interface>(references) {}

  // True once a Release brought the count to 0.
  bool reached_zero() const { return reached_zero_; }

 protected:
  void LastReleased() override { reached_zero_ = true; }

 private:
  std::atomic<bool> reached_zero_{false};
};

// The same, named for a dispatch interface.
template <class Interface>
class CountingDispatchOf : public CountingUnknownOf<Interface> {
 public:
  using CountingUnknownOf<Interface>::CountingUnknownOf;
};

using CountingDispatch = CountingDispatchOf<IDispatch>;
