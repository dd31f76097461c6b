// The class's typed interface of a wrapper's held host object, asked afresh
// for every host call. The answer's reference is dropped at once: the pointer
// stays valid while the wrapper holds the object.
#pragma once

#include "platform/com/com.h"
#include "platform/com/com_ref.h"

template <class Interface>
Interface* QueryBorrowed(IUnknown* held) {
  return QueryAs<Interface>(held).get();
}
