/*
 * Classifies VARIANT type codes, with ScalarSize as the single table that the two predicates build
 * on. A width of 0 means "not a scalar", so a type added to that switch also becomes holdable and
 * usable as an array element.
 */
#include "platform/com/variant_types.h"

#include "platform/com/unknown.h"

namespace com_variant_types {

std::size_t ScalarSize(VARTYPE base) {
  switch (base) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
      return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
      return 8;
    case VT_BSTR:
      return sizeof(BSTR);
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return sizeof(IUnknown*);
    default:
      return 0;
  }
}

bool IsArrayElementType(VARTYPE base) { return ScalarSize(base) != 0 || base == VT_VARIANT; }

bool IsHoldable(VARTYPE vt) {
  const VARTYPE base = vt & VT_TYPEMASK;
  const VARTYPE flags = vt & ~VT_TYPEMASK;
  // Another modifier bit, such as VT_VECTOR, is refused here. VT_ARRAY | VT_I4 (0x2003) splits
  // into base 3 and flags 0x2000 and goes on.
  if ((flags & ~(VT_ARRAY | VT_BYREF)) != 0) return false;
  if (flags == 0) return base == VT_EMPTY || base == VT_NULL || ScalarSize(base) != 0;
  // Also decides VT_ARRAY combined with VT_BYREF.
  if (flags & VT_ARRAY) return IsArrayElementType(base);
  return ScalarSize(base) != 0 || base == VT_VARIANT;  // VT_BYREF alone
}

}  // namespace com_variant_types
