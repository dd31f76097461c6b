#include "bridge/wrappers/variant_helpers.h"

#include <limits>
#include <string>

namespace {

VARTYPE BaseType(const VARIANT* variant) { return variant->vt & VT_TYPEMASK; }

}  // namespace

void SetVariantString(VARIANT* variant, const WCHAR* text, std::size_t length) {
  // The copy is made before the old value is cleared: |text| may be the
  // string this VARIANT holds.
  BSTR copy = nullptr;
  bool out_of_memory = false;
  if (text) {
    if (length > std::numeric_limits<UINT>::max()) {
      out_of_memory = true;
    } else {
      copy = SysAllocStringLen(text, static_cast<UINT>(length));
      out_of_memory = copy == nullptr && length > 0;
    }
  }
  VariantClear(variant);
  if (out_of_memory) {
    variant->vt = VT_ERROR;
    variant->scode = E_OUTOFMEMORY;
  } else {
    variant->vt = VT_BSTR;
    variant->bstrVal = copy;
  }
}

void SetVariantString(VARIANT* variant, const WCHAR* text) {
  SetVariantString(variant, text, text ? std::char_traits<WCHAR>::length(text) : 0);
}

void SetVariantDouble(VARIANT* variant, double value) {
  VariantClear(variant);
  variant->vt = VT_R8;
  variant->dblVal = value;
}

void SetVariantBool(VARIANT* variant, VARIANT_BOOL value) {
  VariantClear(variant);
  variant->vt = VT_BOOL;
  variant->boolVal = value;
}

void SetVariantDispatch(VARIANT* variant, IDispatch* dispatch) {
  // Referenced before the old value is released: it may be the same object.
  if (dispatch) dispatch->AddRef();
  VariantClear(variant);
  variant->vt = VT_DISPATCH;
  variant->pdispVal = dispatch;
}

void SetVariantUnknown(VARIANT* variant, IUnknown* unknown) {
  if (unknown) unknown->AddRef();
  VariantClear(variant);
  variant->vt = VT_UNKNOWN;
  variant->punkVal = unknown;
}

HRESULT ChangeVariantType(VARIANT* variant, VARTYPE type, const VARIANT* source) {
  if (!source || source == variant) return VariantChangeType(variant, variant, 0, type);
  VariantClear(variant);
  return VariantChangeType(variant, source, 0, type);
}

bool IsOrCoerceVariant(VARIANT* variant, VARTYPE type) {
  if (variant->vt == type) return true;
  return SUCCEEDED(VariantChangeType(variant, variant, 0, type));
}

bool IsStringVariant(const VARIANT* variant) {
  const VARTYPE base = BaseType(variant);
  return base == VT_BSTR || base == VT_LPSTR || base == VT_LPWSTR;
}

BSTR VariantAsBSTR(VARIANT* variant) {
  if (!IsOrCoerceVariant(variant, VT_BSTR)) return nullptr;
  return variant->bstrVal;
}

bool IsIntegerVariant(const VARIANT* variant) {
  switch (BaseType(variant)) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4:
    case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
      return true;
    default:
      return false;
  }
}

int VariantToInt(VARIANT* variant) {
  // Only a value held in the VARIANT itself is read directly; an integer by
  // reference or in an array holds a pointer there and goes through the
  // change below.
  switch (variant->vt) {
    case VT_I1: return static_cast<signed char>(variant->cVal);
    case VT_UI1: return variant->bVal;
    case VT_I2: return variant->iVal;
    case VT_UI2: return variant->uiVal;
    case VT_I4: return variant->lVal;
    case VT_UI4: return static_cast<int>(variant->ulVal);
    case VT_INT: return variant->intVal;
    case VT_UINT: return static_cast<int>(variant->uintVal);
    case VT_I8: return static_cast<int>(static_cast<std::uint32_t>(variant->llVal));
    case VT_UI8: return static_cast<int>(static_cast<std::uint32_t>(variant->ullVal));
    default: break;
  }
  if (!IsOrCoerceVariant(variant, VT_I4)) return 0;
  return variant->lVal;
}

VARIANT_BOOL VariantToBool(VARIANT* variant) {
  if (!IsOrCoerceVariant(variant, VT_BOOL)) return VARIANT_FALSE;
  return variant->boolVal;
}

void FreeBSTR(BSTR* bstr) {
  SysFreeString(*bstr);
  *bstr = nullptr;
}
