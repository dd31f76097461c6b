// The COM part every object of the sample's presentation model shares: a
// reference count (one reference held by the creator) and QueryInterface for
// IUnknown, IDispatch and the object's own interface. The last Release
// deletes the object.
#pragma once

#include <atomic>

#include "platform/com/com.h"

namespace presmodel {

template <class Base>
class ModelObject : public Base {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == Base::kIID) {
      *out = static_cast<Base*>(this);
      this->AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ModelObject() = default;

 private:
  std::atomic<ULONG> references_{1};
};

// Hands |object| out through an out-parameter with a reference for the
// caller.
template <class Interface, class Object>
HRESULT HandOut(Object* object, Interface** out) {
  if (out == nullptr) return E_POINTER;
  *out = object;
  if (object) object->AddRef();
  return object ? S_OK : E_FAIL;
}

}  // namespace presmodel
