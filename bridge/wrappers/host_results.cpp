#include "bridge/wrappers/host_results.h"

#include "bridge/wrappers/variant_helpers.h"

void StoreLong(HRESULT hr, LONG out, VARIANT* result) {
  if (hr != S_OK) return;
  VariantClear(result);
  result->vt = VT_I4;
  result->lVal = out;
}

void StoreULong(HRESULT hr, ULONG out, VARIANT* result) {
  if (hr != S_OK) return;
  VariantClear(result);
  result->vt = VT_UI4;
  result->ulVal = out;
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

void StoreVariant(HRESULT hr, VARIANT& out, VARIANT* result) {
  if (hr == S_OK) {
    VariantClear(result);
    *result = out;  // the result takes over what the host's VARIANT owned
    VariantInit(&out);
    return;
  }
  VariantClear(&out);
}

void StoreDispatch(HRESULT hr, IDispatch* out, VARIANT* result) {
  if (hr == S_OK) SetVariantDispatch(result, out);
  if (out != nullptr) out->Release();
}

void StoreUnknown(HRESULT hr, IUnknown* out, VARIANT* result) {
  if (hr == S_OK) SetVariantUnknown(result, out);
  if (out != nullptr) out->Release();
}
