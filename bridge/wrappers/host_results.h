// How the generated wrappers move a host operation's out-value into the
// result VARIANT: only when the operation returned S_OK exactly, and the
// out-value is released in every case.
#pragma once

#include <type_traits>

#include "platform/com/com.h"
#include "platform/com/variant_holder.h"

void StoreLong(HRESULT hr, LONG out, VARIANT* result);
void StoreULong(HRESULT hr, ULONG out, VARIANT* result);
void StoreDouble(HRESULT hr, double out, VARIANT* result);
void StoreBool(HRESULT hr, VARIANT_BOOL out, VARIANT* result);
// Frees out.
void StoreString(HRESULT hr, BSTR out, VARIANT* result);
// Moves out into the result; otherwise out clears itself.
void StoreVariant(HRESULT hr, VariantHolder& out, VARIANT* result);
// Release out when not null; the result holds a reference of its own.
void StoreDispatch(HRESULT hr, IDispatch* out, VARIANT* result);
void StoreUnknown(HRESULT hr, IUnknown* out, VARIANT* result);

// An object of a dispatch interface goes into the result as VT_DISPATCH; one
// whose interface derives from IUnknown only, as VT_UNKNOWN.
template <class Interface>
void StoreObject(HRESULT hr, Interface* out, VARIANT* result) {
  if constexpr (std::is_convertible_v<Interface*, IDispatch*>) {
    StoreDispatch(hr, out, result);
  } else {
    StoreUnknown(hr, out, result);
  }
}
