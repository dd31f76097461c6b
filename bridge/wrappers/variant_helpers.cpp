/*
 * Fills, tests and coerces VARIANTs that the caller owns. The setters build the new value in a
 * temporary holder and move it in; the readers fall back on IsOrCoerceVariant, which may rewrite
 * the caller's VARIANT to the type asked for. Reading can therefore change what a later type test
 * sees: after VariantToInt on the string "12", the VARIANT is a VT_I4 of 12.
 */
#include "bridge/wrappers/variant_helpers.h"

#include <cstdint>
#include <string>

#include "platform/com/variant_holder.h"

namespace {

VARTYPE BaseType(const VARIANT* variant) { return variant->vt & VT_TYPEMASK; }

}  // namespace

// Each value is made as a holder before MoveInto clears the old one: it may
// be made from what the VARIANT holds itself.
void SetVariantString(VARIANT* variant, const WCHAR* text, std::size_t length) {
  make_variant::Str(text, length).MoveInto(variant);
}

void SetVariantString(VARIANT* variant, const WCHAR* text) {
  // The length of a null pointer cannot be counted, so null is passed on with length 0.
  SetVariantString(variant, text, text ? std::char_traits<WCHAR>::length(text) : 0);
}

void SetVariantDouble(VARIANT* variant, double value) { make_variant::R8(value).MoveInto(variant); }

void SetVariantBool(VARIANT* variant, VARIANT_BOOL value) { make_variant::Bool(value).MoveInto(variant); }

void SetVariantDispatch(VARIANT* variant, IDispatch* dispatch) { make_variant::Dispatch(dispatch).MoveInto(variant); }

void SetVariantUnknown(VARIANT* variant, IUnknown* unknown) { make_variant::Unknown(unknown).MoveInto(variant); }

HRESULT ChangeVariantType(VARIANT* variant, VARTYPE type, const VARIANT* source) {
  // Changed in place, since clearing first would destroy the very value to be converted.
  if (!source || source == variant) return VariantChangeType(variant, variant, 0, type);
  VariantClear(variant);
  return VariantChangeType(variant, source, 0, type);
}

bool IsOrCoerceVariant(VARIANT* variant, VARTYPE type) {
  // The flags count here: VT_BYREF|VT_BSTR is not VT_BSTR and goes through the change.
  if (variant->vt == type) return true;
  return SUCCEEDED(VariantChangeType(variant, variant, 0, type));
}

bool IsStringVariant(const VARIANT* variant) {
  // With the flags masked off, VT_ARRAY|VT_BSTR passes too, so true does not mean that bstrVal can
  // be read.
  const VARTYPE base = BaseType(variant);
  return base == VT_BSTR || base == VT_LPSTR || base == VT_LPWSTR;
}

BSTR VariantAsBSTR(VARIANT* variant) {
  if (!IsOrCoerceVariant(variant, VT_BSTR)) return nullptr;
  return variant->bstrVal;
}

bool IsIntegerVariant(const VARIANT* variant) {
  switch (BaseType(variant)) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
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
    case VT_I1:
      // Whether plain char is signed depends on the compiler; the cast makes 0xFF read as -1
      // either way.
      return static_cast<signed char>(variant->cVal);
    case VT_UI1:
      return variant->bVal;
    case VT_I2:
      return variant->iVal;
    case VT_UI2:
      return variant->uiVal;
    case VT_I4:
      return variant->lVal;
    case VT_UI4:
      return static_cast<int>(variant->ulVal);
    case VT_INT:
      return variant->intVal;
    case VT_UINT:
      return static_cast<int>(variant->uintVal);
    case VT_I8:
      // The upper half is dropped without an error: 0x100000005 gives 5.
      return static_cast<int>(static_cast<std::uint32_t>(variant->llVal));
    case VT_UI8:
      return static_cast<int>(static_cast<std::uint32_t>(variant->ullVal));
    default:
      break;
  }
  if (!IsOrCoerceVariant(variant, VT_I4)) return 0;
  return variant->lVal;
}

VARIANT_BOOL VariantToBool(VARIANT* variant) {
  if (!IsOrCoerceVariant(variant, VT_BOOL)) return VARIANT_FALSE;
  return variant->boolVal;
}

void FreeBSTR(BSTR* bstr) {
  // SysFreeString accepts null, so a second call on the same slot does nothing.
  SysFreeString(*bstr);
  *bstr = nullptr;
}
