/*
 * Clears and copies VARIANTs so that each owning value has exactly one owner. Both copy functions
 * first build an independent value in a local VARIANT, and only then clear the destination and
 * move the value in bitwise. That order lets a failed copy leave the destination as it was.
 * By-reference sources take an extra step that loads the value behind the pointer before it is
 * duplicated.
 */
#include "platform/com/variant.h"

#include <cstring>

#include "platform/com/safearray.h"
#include "platform/com/unknown.h"
#include "platform/com/variant_types.h"

using com_variant_types::IsHoldable;
using com_variant_types::ScalarSize;

namespace {

// Copies by byte count, so embedded NULs and an odd trailing byte survive.
BSTR CopyString(BSTR text) { return SysAllocStringByteLen(reinterpret_cast<LPCSTR>(text), SysStringByteLen(text)); }

// Turns a bitwise copy of a VARIANT into an owning one: copies its string or
// array and references its interface. By-reference values stay references.
HRESULT TakeOwnership(VARIANT* v) {
  if (v->vt & VT_BYREF) return S_OK;
  if (v->vt & VT_ARRAY) {
    SAFEARRAY* copy = nullptr;
    const HRESULT hr = SafeArrayCopy(v->parray, &copy);
    // On failure parray is still the source's array, so callers must drop the copy without
    // clearing it.
    if (FAILED(hr)) return hr;
    v->parray = copy;
    return S_OK;
  }
  switch (v->vt) {
    case VT_BSTR:
      if (v->bstrVal != nullptr) {
        v->bstrVal = CopyString(v->bstrVal);
        if (v->bstrVal == nullptr) return E_OUTOFMEMORY;
      }
      return S_OK;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      if (v->punkVal != nullptr) v->punkVal->AddRef();
      return S_OK;
    default:
      return S_OK;
  }
}

// Puts an owning value into dest in place of what dest held; on failure the
// value is released and dest keeps its old content.
HRESULT ReplaceWith(VARIANT* dest, VARIANT* value) {
  const HRESULT hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(value);
    return hr;
  }
  *dest = *value;
  return S_OK;
}

// The value a by-reference VARIANT refers to, as an owning VARIANT.
HRESULT Dereference(const VARIANT* source, VARIANT* value) {
  const VARTYPE vt = source->vt & ~VT_BYREF;
  if (source->byref == nullptr) return E_INVALIDARG;
  if (vt == VT_VARIANT) {
    const VARIANT* referred = source->pvarVal;
    // Refusing a second VT_BYREF|VT_VARIANT level bounds the recursion: a VARIANT that refers to
    // itself fails here instead of looping.
    if (referred->vt == (VT_BYREF | VT_VARIANT)) return E_INVALIDARG;
    return VariantCopyInd(value, referred);
  }
  VARIANT copy;
  VariantInit(&copy);
  copy.vt = vt;
  if (vt & VT_ARRAY) {
    copy.parray = *source->pparray;
  } else {
    // Copies just the size of the base type, since the caller's variable may be smaller than the
    // union; the remaining bytes stay zero from VariantInit.
    std::memcpy(&copy.llVal, source->byref, ScalarSize(vt));
  }
  const HRESULT hr = TakeOwnership(&copy);
  if (FAILED(hr)) return hr;
  *value = copy;
  return S_OK;
}

}  // namespace

void VariantInit(VARIANTARG* pvarg) {
  pvarg->vt = VT_EMPTY;
  pvarg->wReserved1 = 0;
  pvarg->wReserved2 = 0;
  pvarg->wReserved3 = 0;
  pvarg->llVal = 0;
}

HRESULT VariantClear(VARIANTARG* pvarg) {
  if (pvarg == nullptr) return E_INVALIDARG;
  // The common values own nothing: nothing to look at.
  switch (pvarg->vt) {
    // The whole tag is compared, so VT_ARRAY|VT_I4 (0x2003) does not match VT_I4 (3) and goes on
    // to the array branch below.
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BOOL:
    case VT_I8:
      VariantInit(pvarg);
      return S_OK;
    default:
      break;
  }
  if (!IsHoldable(pvarg->vt)) return DISP_E_BADVARTYPE;
  if (!(pvarg->vt & VT_BYREF)) {
    if (pvarg->vt & VT_ARRAY) {
      const HRESULT hr = SafeArrayDestroy(pvarg->parray);
      // Returns before the reset, so a locked array stays owned by the VARIANT.
      if (FAILED(hr)) return hr;
    } else if (pvarg->vt == VT_BSTR) {
      SysFreeString(pvarg->bstrVal);
    } else if ((pvarg->vt == VT_DISPATCH || pvarg->vt == VT_UNKNOWN) && pvarg->punkVal != nullptr) {
      pvarg->punkVal->Release();
    }
  }
  VariantInit(pvarg);
  return S_OK;
}

// The destination must be initialised, because clearing it frees whatever its tag says it holds.
HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc) {
  if (pvargDest == nullptr || pvargSrc == nullptr) return E_INVALIDARG;
  if (!IsHoldable(pvargSrc->vt)) return DISP_E_BADVARTYPE;
  if (pvargDest == pvargSrc) return S_OK;
  VARIANT copy = *pvargSrc;
  const HRESULT hr = TakeOwnership(&copy);
  if (FAILED(hr)) return hr;
  return ReplaceWith(pvargDest, &copy);
}

HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc) {
  if (pvarDest == nullptr || pvargSrc == nullptr) return E_INVALIDARG;
  if (!IsHoldable(pvargSrc->vt)) return DISP_E_BADVARTYPE;
  if (!(pvargSrc->vt & VT_BYREF)) return VariantCopy(pvarDest, pvargSrc);
  VARIANT value;
  // Needed because Dereference may pass this on to VariantCopyInd, which clears its destination.
  VariantInit(&value);
  const HRESULT hr = Dereference(pvargSrc, &value);
  if (FAILED(hr)) return hr;
  // The destination is cleared last, so the source may refer to a string that the destination
  // itself owns.
  return ReplaceWith(pvarDest, &value);
}
