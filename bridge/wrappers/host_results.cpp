#include "bridge/wrappers/host_results.h"

#include "bridge/wrappers/variant_helpers.h"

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
  if (hr == S_OK) SetVariantString(result, out);
  SysFreeString(out);
}

void StoreVariant(HRESULT hr, VariantHolder& out, VARIANT* result) {
  if (hr == S_OK) out.MoveInto(result);
}

void StoreDispatch(HRESULT hr, IDispatch* out, VARIANT* result) {
  if (hr == S_OK) SetVariantDispatch(result, out);
  if (out != nullptr) out->Release();
}

void StoreUnknown(HRESULT hr, IUnknown* out, VARIANT* result) {
  if (hr == S_OK) SetVariantUnknown(result, out);
  if (out != nullptr) out->Release();
}
