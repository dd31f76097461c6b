// The COM part every object of the sample's presentation model shares: a
// reference count (one reference held by the creator) and QueryInterface for
// IUnknown, IDispatch and the object's own interface. The last Release
// deletes the object.
#pragma once

#include "platform/com/com.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ref.h"

namespace presmodel {

template <class Base>
class ModelObject : public ComObject<Base> {
 protected:
  ~ModelObject() override = default;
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

template <class Interface, class Object>
HRESULT HandOut(const ComRef<Object>& object, Interface** out) {
  return HandOut(object.get(), out);
}

}  // namespace presmodel
