/*
 * Hands out-values to the script's result after a host call. On any code but S_OK, even the
 * success code S_FALSE, the result keeps what it held before.
 */
#include "bridge/wrappers/host_results.h"

#include "bridge/wrappers/variant_helpers.h"
#include "platform/com/com_ref.h"

void StoreLong(HRESULT hr, LONG out, VARIANT* result) {
  if (hr == S_OK) make_variant::I4(out).MoveInto(result);
}

void StoreULong(HRESULT hr, ULONG out, VARIANT* result) {
  if (hr == S_OK) make_variant::UI4(out).MoveInto(result);
}

void StoreDouble(HRESULT hr, double out, VARIANT* result) {
  if (hr == S_OK) SetVariantDouble(result, out);
}

void StoreBool(HRESULT hr, VARIANT_BOOL out, VARIANT* result) {
  if (hr == S_OK) SetVariantBool(result, out);
}

void StoreString(HRESULT hr, BSTR out, VARIANT* result) {
  // Adopted before the test, so that a failed call's string is freed too. It is freed on return,
  // so the result needs a string of its own.
  const BstrHolder held = BstrHolder::Adopt(out);
  if (hr == S_OK) SetVariantString(result, out);
}

void StoreVariant(HRESULT hr, VariantHolder& out, VARIANT* result) {
  if (hr == S_OK) out.MoveInto(result);
}

void StoreDispatch(HRESULT hr, IDispatch* out, VARIANT* result) {
  // Takes over the reference the host gave; it is dropped on return, after the result has its own.
  const ComRef<IDispatch> held = ComRef<IDispatch>::Adopt(out);
  if (hr == S_OK) SetVariantDispatch(result, out);
}

void StoreUnknown(HRESULT hr, IUnknown* out, VARIANT* result) {
  const ComRef<IUnknown> held = ComRef<IUnknown>::Adopt(out);
  if (hr == S_OK) SetVariantUnknown(result, out);
}
