// Small VARIANT helpers used by every wrapper class and the window functions
// to fill, test and coerce VARIANTs. Safe on any thread. Every helper that
// sets a value leaves the VARIANT owning only the new value (the old one is
// cleared with VariantClear); the new value is made before the old one is
// cleared, so a VARIANT may be set from what it holds itself. The setters put
// the values of the makers (platform/com/variant_holder.h) into a VARIANT the
// caller owns.
#pragma once

#include <cstddef>
#include <utility>

#include "platform/com/com_ref.h"
#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

// VT_BSTR holding a copy of |length| UTF-16 units at |text| (embedded nulls
// included). A null |text| gives VT_BSTR with a null string. When the copy
// cannot be made for a non-empty source, VT_ERROR with E_OUTOFMEMORY.
void SetVariantString(VARIANT* variant, const WCHAR* text, std::size_t length);
// The same for a zero-terminated string (the length counted up to its null).
void SetVariantString(VARIANT* variant, const WCHAR* text);
// VT_R8.
void SetVariantDouble(VARIANT* variant, double value);
// VT_BOOL holding |value| unchanged (pass VARIANT_TRUE or VARIANT_FALSE).
void SetVariantBool(VARIANT* variant, VARIANT_BOOL value);
// VT_DISPATCH holding |dispatch| with a reference of its own (null allowed).
void SetVariantDispatch(VARIANT* variant, IDispatch* dispatch);
// VT_UNKNOWN holding |unknown| with a reference of its own (null allowed).
void SetVariantUnknown(VARIANT* variant, IUnknown* unknown);

// VariantChangeType into |variant|: from |source|, or from |variant| itself
// when |source| is null (or is |variant|). When |source| is another VARIANT,
// |variant| is cleared first (and stays empty if the change fails).
HRESULT ChangeVariantType(VARIANT* variant, VARTYPE type, const VARIANT* source = nullptr);
// True when the VARIANT has exactly |type|; otherwise changes it in place
// and returns whether that worked. A failed change keeps type and value.
bool IsOrCoerceVariant(VARIANT* variant, VARTYPE type);

// The base type (flags VT_VECTOR, VT_ARRAY, VT_BYREF left out) is VT_BSTR,
// VT_LPSTR or VT_LPWSTR.
bool IsStringVariant(const VARIANT* variant);
// The string of a VT_BSTR VARIANT; any other type is first changed in place
// to VT_BSTR. The string stays owned by the VARIANT. Null when the change
// fails (the VARIANT is then unchanged); a VT_BSTR may also hold null.
BSTR VariantAsBSTR(VARIANT* variant);

// The base type is one of VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4,
// VT_I8, VT_UI8, VT_INT, VT_UINT.
bool IsIntegerVariant(const VARIANT* variant);
// The value of a scalar integer VARIANT read at the width of its type: 8- and
// 16-bit signed types sign-extended, unsigned ones zero-extended, 32-bit
// types as they are, 64-bit types their low 32 bits. Any other VARIANT
// (including integers by reference or in arrays) is changed in place to
// VT_I4 and gives its value, or 0 when the change fails (VARIANT unchanged).
int VariantToInt(VARIANT* variant);
// The 16-bit value of a VT_BOOL. Any other VARIANT is changed in place to
// VT_BOOL first (numbers: zero is false; VT_EMPTY is false). When the change
// fails (a string that names no truth value, an object, ...), the VARIANT
// keeps its type and value and the result is VARIANT_FALSE.
VARIANT_BOOL VariantToBool(VARIANT* variant);

// Error-path clean-up: frees *bstr and sets it to null.
void FreeBSTR(BSTR* bstr);
// Error-path clean-up: releases the interface in *slot when it is not null
// and sets the slot to null.
template <typename Interface>
void ReleaseInterface(Interface** slot) {
  ComRef<Interface>::Adopt(std::exchange(*slot, nullptr)).Reset();
}
