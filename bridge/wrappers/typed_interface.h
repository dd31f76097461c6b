// The class's typed interface of a wrapper's held host object, asked afresh
// for every host call. The answer's reference is dropped at once: the pointer
// stays valid while the wrapper holds the object.
#pragma once

#include "platform/com/com.h"

template <class Interface>
Interface* QueryBorrowed(IUnknown* held) {
  if (held == nullptr) return nullptr;
  void* answer = nullptr;
  if (FAILED(held->QueryInterface(Interface::kIID, &answer)) || answer == nullptr) return nullptr;
  Interface* typed = static_cast<Interface*>(answer);
  typed->Release();
  return typed;
}
