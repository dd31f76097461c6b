// Which types this layer's VARIANT can hold, and how wide their values are.
// Shared by the VARIANT functions; not part of the public API of the layer.
#pragma once

#include "platform/com/variant.h"

namespace com_variant_types {

// Width of a scalar value held in the union (VT_I1 .. VT_UINT, VT_CY, VT_DATE,
// VT_BOOL, VT_ERROR, VT_BSTR, VT_DISPATCH, VT_UNKNOWN); 0 for any other type.
std::size_t ScalarSize(VARTYPE base);

// Whether a SAFEARRAY of this element type can exist.
bool IsArrayElementType(VARTYPE base);

// Whether a VARIANT of this type can exist here: a scalar (VT_EMPTY and
// VT_NULL included), VT_ARRAY of an array element type, or VT_BYREF of either
// or of VT_VARIANT. VT_DECIMAL and VT_RECORD do not fit this layout.
bool IsHoldable(VARTYPE vt);

}  // namespace com_variant_types
