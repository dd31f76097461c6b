// VariantChangeType: the OLE Automation coercions between the types the
// bridge and its host exchange, always by the invariant (US English) rules:
// '.' as decimal separator, ',' as thousands separator, '$' as currency
// sign, English boolean names, no user overrides.
//
// Covered, as source and as target: VT_EMPTY, VT_NULL, VT_I1, VT_UI1, VT_I2,
// VT_UI2, VT_I4, VT_UI4, VT_I8, VT_UI8, VT_INT, VT_UINT, VT_R4, VT_R8, VT_BOOL,
// VT_BSTR, VT_DISPATCH, VT_UNKNOWN, VT_ERROR; as source also any VT_BYREF form
// of these and VT_BYREF|VT_VARIANT, which are read through their reference.
//
//   same type      a copy (VariantCopy)
//   to VT_EMPTY    from anything but VT_NULL: empty
//   to VT_NULL     from any scalar: null
//   from VT_NULL   to anything but VT_NULL: DISP_E_TYPEMISMATCH
//   from VT_EMPTY  0, an empty string, VARIANT_FALSE, a null interface
//   to integers    integers of the same width (8, 16, 32 or 64 bits; VT_INT
//                  and VT_UINT are 32) keep their bits, so that signed and
//                  unsigned read each other's values (VT_I4 -1 is VT_UI4
//                  4294967295, VT_UI1 255 is VT_I1 -1); integers of another
//                  width with a range check; reals rounded half to even
//                  ("banker's rounding": 2.5 -> 2, 3.5 -> 4, -2.5 -> -2) with a
//                  range check; VARIANT_TRUE as -1, which to an unsigned type
//                  is its all-ones value (VT_UI1 255, VT_UI2 65535, ...);
//                  VT_ERROR to VT_I4 only, as its code
//   to reals       the value; beyond the VT_R4 range DISP_E_OVERFLOW;
//                  VARIANT_TRUE as -1.0
//   from text      read up to the string's first NUL, in these forms, with
//                  blanks (the no-break space among them) allowed around the
//                  signs, '$' and parentheses:
//                    [sign][$]digits[.digits][e[sign]digits][sign]
//                  the sign and '$' in either order, one sign at most,
//                  leading or trailing ("12-" is -12); ',' after any digit
//                  of the integer part ("1,000", "1,", not ",1"); "(12)" for
//                  -12, without a sign; "&H" hexadecimal and "&O" octal
//                  digits ("&HF800" is 63488), without sign, '$' or
//                  parentheses. To integers rounded exactly from the decimal
//                  digits, halves to even, with a range check. No number:
//                  DISP_E_TYPEMISMATCH
//   to VT_BOOL     numbers: non-zero is VARIANT_TRUE; text: "True"/"False"
//                  and "#TRUE#"/"#FALSE#" in any case, else a number,
//                  non-zero being VARIANT_TRUE
//   to VT_BSTR     integers in decimal; VT_R8 rounded to 15 and VT_R4 to 7
//                  significant digits, halves away from zero on the exact
//                  value (654322.25f is "654322.3"), positional from 1E-11
//                  up to below 1E+15 (VT_R8) or 1E+07 (VT_R4) ("0.1",
//                  "0.00001", "100000000000000"), in exponent form beyond
//                  ("1E+15", "1E-12"); both zeros as "0"; booleans as
//                  "-1"/"0", or "True"/"False" with VARIANT_ALPHABOOL or
//                  VARIANT_LOCALBOOL; VT_EMPTY as an empty (non-null) string
//   interfaces     VT_DISPATCH <-> VT_UNKNOWN by QueryInterface (a failed query
//                  gives its HRESULT); a null pointer stays null
//   out of range   DISP_E_OVERFLOW
//
// Not covered: VT_CY, VT_DATE and arrays are only copied to their own type
// and emptied or nulled; any other conversion of them gives
// DISP_E_TYPEMISMATCH, as does an interface to a scalar (the object's default
// value property is not fetched). Types this layout cannot hold (VT_DECIMAL,
// VT_RECORD) and types no VARIANT has (VT_VARIANT, VT_SAFEARRAY, VT_BYREF
// targets, ...) give DISP_E_BADVARTYPE. Not-a-number and infinities are
// formatted as "nan"/"inf".
//
// The result is built apart and only then replaces the destination, so a
// failed change leaves both VARIANTs exactly as they were; the destination
// may be the source.
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/com/dispatch.h"
#include "platform/com/number_text.h"
#include "platform/com/variant.h"
#include "platform/com/variant_types.h"

namespace {

using com_number_text::DecimalNumber;

// A source value reduced to what the coercions look at.
struct Scalar {
  enum class Kind { Empty, Signed, Unsigned, Real, Bool, Text, Interface, Error };
  Kind kind = Kind::Empty;
  __int128 integer = 0;  // Signed, Unsigned
  int bits = 0;          // Signed, Unsigned: the width of the source type
  double real = 0;       // Real
  bool single = false;   // Real from VT_R4
  bool truth = false;    // Bool
  std::u16string_view text;
  IUnknown* object = nullptr;  // Interface
  SCODE scode = 0;             // Error
};

Scalar Integer(Scalar::Kind kind, __int128 value, int bits) {
  Scalar s;
  s.kind = kind;
  s.integer = value;
  s.bits = bits;
  return s;
}

// nullopt for VT_NULL and the types not covered.
std::optional<Scalar> Reduce(const VARIANT& v) {
  Scalar s;
  using Kind = Scalar::Kind;
  switch (v.vt) {
    case VT_EMPTY:
      s.kind = Kind::Empty;
      break;
    case VT_I1:
      s = Integer(Kind::Signed, static_cast<signed char>(v.cVal), 8);
      break;
    case VT_I2:
      s = Integer(Kind::Signed, v.iVal, 16);
      break;
    case VT_I4:
      s = Integer(Kind::Signed, v.lVal, 32);
      break;
    case VT_INT:
      s = Integer(Kind::Signed, v.intVal, 32);
      break;
    case VT_I8:
      s = Integer(Kind::Signed, v.llVal, 64);
      break;
    case VT_UI1:
      s = Integer(Kind::Unsigned, v.bVal, 8);
      break;
    case VT_UI2:
      s = Integer(Kind::Unsigned, v.uiVal, 16);
      break;
    case VT_UI4:
      s = Integer(Kind::Unsigned, v.ulVal, 32);
      break;
    case VT_UINT:
      s = Integer(Kind::Unsigned, v.uintVal, 32);
      break;
    case VT_UI8:
      s = Integer(Kind::Unsigned, v.ullVal, 64);
      break;
    case VT_R4:
      s.kind = Kind::Real;
      s.real = v.fltVal;
      s.single = true;
      break;
    case VT_R8:
      s.kind = Kind::Real;
      s.real = v.dblVal;
      break;
    case VT_BOOL:
      s.kind = Kind::Bool;
      s.truth = v.boolVal != 0;
      break;
    case VT_BSTR: {
      s.kind = Kind::Text;
      std::u16string_view all(v.bstrVal, SysStringLen(v.bstrVal));
      s.text = all.substr(0, all.find(u'\0'));
      break;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN:
      s.kind = Kind::Interface;
      s.object = v.punkVal;
      break;
    case VT_ERROR:
      s.kind = Kind::Error;
      s.scode = v.scode;
      break;
    default:
      return std::nullopt;
  }
  return s;
}

struct IntegerRange {
  __int128 min;
  __int128 max;
  bool isUnsigned;
  int bits;
};

std::optional<IntegerRange> RangeOf(VARTYPE vt) {
  auto range = [](auto type) {
    using T = decltype(type);
    return IntegerRange{std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                        !std::numeric_limits<T>::is_signed,
                        std::numeric_limits<T>::digits + std::numeric_limits<T>::is_signed};
  };
  switch (vt) {
    case VT_I1:
      return range(std::int8_t{});
    case VT_UI1:
      return range(std::uint8_t{});
    case VT_I2:
      return range(std::int16_t{});
    case VT_UI2:
      return range(std::uint16_t{});
    case VT_I4:
    case VT_INT:
      return range(std::int32_t{});
    case VT_UI4:
    case VT_UINT:
      return range(std::uint32_t{});
    case VT_I8:
      return range(std::int64_t{});
    case VT_UI8:
      return range(std::uint64_t{});
    default:
      return std::nullopt;
  }
}

// Rounds half to even, exactly for every double.
double RoundHalfToEven(double x) {
  const double down = std::floor(x);
  const double fraction = x - down;
  if (fraction > 0.5) return down + 1;
  if (fraction < 0.5) return down;
  return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

// The integer of the target type that has the same bits as value, an integer
// of the same width.
__int128 SameBits(__int128 value, const IntegerRange& range) {
  const __int128 span = range.max - range.min + 1;  // 2^bits
  if (value > range.max) return value - span;
  if (value < range.min) return value + span;
  return value;
}

void StoreInteger(VARIANT* out, VARTYPE vt, __int128 value) {
  out->vt = vt;
  switch (vt) {
    case VT_I1:
      out->cVal = static_cast<CHAR>(static_cast<signed char>(value));
      break;
    case VT_UI1:
      out->bVal = static_cast<BYTE>(value);
      break;
    case VT_I2:
      out->iVal = static_cast<SHORT>(value);
      break;
    case VT_UI2:
      out->uiVal = static_cast<USHORT>(value);
      break;
    case VT_I4:
      out->lVal = static_cast<LONG>(value);
      break;
    case VT_INT:
      out->intVal = static_cast<INT>(value);
      break;
    case VT_UI4:
      out->ulVal = static_cast<ULONG>(value);
      break;
    case VT_UINT:
      out->uintVal = static_cast<UINT>(value);
      break;
    case VT_I8:
      out->llVal = static_cast<LONGLONG>(value);
      break;
    case VT_UI8:
      out->ullVal = static_cast<ULONGLONG>(value);
      break;
    default:
      break;
  }
}

HRESULT ToInteger(const Scalar& s, VARTYPE vt, const IntegerRange& range, VARIANT* out) {
  using Kind = Scalar::Kind;
  __int128 value = 0;
  switch (s.kind) {
    case Kind::Empty:
      break;
    case Kind::Signed:
    case Kind::Unsigned:
      value = s.bits == range.bits ? SameBits(s.integer, range) : s.integer;
      break;
    case Kind::Real: {
      if (std::isnan(s.real)) return DISP_E_OVERFLOW;
      const double rounded = RoundHalfToEven(s.real);
      // long double holds every 64-bit bound exactly.
      if (static_cast<long double>(rounded) < static_cast<long double>(range.min) ||
          static_cast<long double>(rounded) > static_cast<long double>(range.max)) {
        return DISP_E_OVERFLOW;
      }
      value = static_cast<__int128>(rounded);
      break;
    }
    case Kind::Bool:
      value = !s.truth ? 0 : range.isUnsigned ? range.max : -1;
      break;
    case Kind::Text: {
      const std::optional<DecimalNumber> number = com_number_text::ParseNumber(s.text);
      if (!number) return DISP_E_TYPEMISMATCH;
      const std::optional<__int128> rounded = com_number_text::RoundToInteger(*number);
      if (!rounded) return DISP_E_OVERFLOW;
      value = *rounded;
      break;
    }
    case Kind::Error:
      if (vt != VT_I4) return DISP_E_TYPEMISMATCH;
      value = s.scode;
      break;
    case Kind::Interface:
      return DISP_E_TYPEMISMATCH;
  }
  if (value < range.min || value > range.max) return DISP_E_OVERFLOW;
  StoreInteger(out, vt, value);
  return S_OK;
}

HRESULT ToReal(const Scalar& s, VARTYPE vt, VARIANT* out) {
  using Kind = Scalar::Kind;
  double value = 0;
  switch (s.kind) {
    case Kind::Empty:
      break;
    case Kind::Signed:
    case Kind::Unsigned:
      value = static_cast<double>(s.integer);
      break;
    case Kind::Real:
      value = s.real;
      break;
    case Kind::Bool:
      value = s.truth ? -1.0 : 0.0;
      break;
    case Kind::Text: {
      const std::optional<DecimalNumber> number = com_number_text::ParseNumber(s.text);
      if (!number) return DISP_E_TYPEMISMATCH;
      const std::optional<double> parsed = com_number_text::ToDouble(*number);
      if (!parsed) return DISP_E_OVERFLOW;
      value = *parsed;
      break;
    }
    case Kind::Error:
    case Kind::Interface:
      return DISP_E_TYPEMISMATCH;
  }
  if (vt == VT_R4) {
    if (std::fabs(value) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
    out->vt = VT_R4;
    out->fltVal = static_cast<float>(value);
  } else {
    out->vt = VT_R8;
    out->dblVal = value;
  }
  return S_OK;
}

bool EqualsIgnoringAsciiCase(std::u16string_view text, std::u16string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    if (lower(text[i]) != lower(word[i])) return false;
  }
  return true;
}

HRESULT ToBool(const Scalar& s, VARIANT* out) {
  using Kind = Scalar::Kind;
  bool truth = false;
  switch (s.kind) {
    case Kind::Empty:
      break;
    case Kind::Signed:
    case Kind::Unsigned:
      truth = s.integer != 0;
      break;
    case Kind::Real:
      truth = s.real != 0;
      break;
    case Kind::Bool:
      truth = s.truth;
      break;
    case Kind::Text: {
      if (EqualsIgnoringAsciiCase(s.text, u"True") || EqualsIgnoringAsciiCase(s.text, u"#TRUE#")) {
        truth = true;
      } else if (!EqualsIgnoringAsciiCase(s.text, u"False") && !EqualsIgnoringAsciiCase(s.text, u"#FALSE#")) {
        const std::optional<DecimalNumber> number = com_number_text::ParseNumber(s.text);
        if (!number) return DISP_E_TYPEMISMATCH;
        truth = !number->digits.empty();
      }
      break;
    }
    case Kind::Error:
    case Kind::Interface:
      return DISP_E_TYPEMISMATCH;
  }
  out->vt = VT_BOOL;
  out->boolVal = truth ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT ToText(const Scalar& s, USHORT flags, VARIANT* out) {
  using Kind = Scalar::Kind;
  std::u16string text;
  switch (s.kind) {
    case Kind::Empty:
      break;
    case Kind::Signed:
    case Kind::Unsigned:
      text = com_number_text::FormatInteger(s.integer);
      break;
    case Kind::Real:
      text = com_number_text::FormatReal(s.real, s.single ? 7 : 15);
      break;
    case Kind::Bool:
      if (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL)) {
        text = s.truth ? u"True" : u"False";
      } else {
        text = s.truth ? u"-1" : u"0";
      }
      break;
    case Kind::Text:  // same type: copied before coercion is tried
    case Kind::Error:
    case Kind::Interface:
      return DISP_E_TYPEMISMATCH;
  }
  BSTR result = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (result == nullptr) return E_OUTOFMEMORY;
  out->vt = VT_BSTR;
  out->bstrVal = result;
  return S_OK;
}

HRESULT ToInterface(const Scalar& s, VARTYPE vt, VARIANT* out) {
  using Kind = Scalar::Kind;
  if (s.kind != Kind::Empty && s.kind != Kind::Interface) return DISP_E_TYPEMISMATCH;
  IUnknown* result = nullptr;
  if (s.object != nullptr) {
    const HRESULT hr =
        s.object->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, reinterpret_cast<void**>(&result));
    if (FAILED(hr)) return hr;
  }
  out->vt = vt;
  out->punkVal = result;
  return S_OK;
}

// Targets this function converts to (besides a copy to the same type).
bool IsCoveredTarget(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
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
    case VT_R4:
    case VT_R8:
    case VT_BOOL:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
    case VT_ERROR:
      return true;
    default:
      return false;
  }
}

// Converts a source that is not by reference into out (VT_EMPTY on entry).
HRESULT Coerce(const VARIANT& source, USHORT flags, VARTYPE vt, VARIANT* out) {
  if (!com_variant_types::IsHoldable(vt) || (vt & VT_BYREF)) return DISP_E_BADVARTYPE;
  if (source.vt == vt) return VariantCopy(out, &source);
  if (!IsCoveredTarget(vt)) return DISP_E_TYPEMISMATCH;  // VT_CY, VT_DATE, arrays
  if (source.vt & VT_ARRAY) return DISP_E_TYPEMISMATCH;
  if (vt == VT_NULL) {
    out->vt = VT_NULL;
    return S_OK;
  }
  if (source.vt == VT_NULL) return DISP_E_TYPEMISMATCH;
  if (vt == VT_EMPTY) return S_OK;
  const std::optional<Scalar> scalar = Reduce(source);
  if (!scalar) return DISP_E_TYPEMISMATCH;
  if (const std::optional<IntegerRange> range = RangeOf(vt)) return ToInteger(*scalar, vt, *range, out);
  switch (vt) {
    case VT_R4:
    case VT_R8:
      return ToReal(*scalar, vt, out);
    case VT_BOOL:
      return ToBool(*scalar, out);
    case VT_BSTR:
      return ToText(*scalar, flags, out);
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return ToInterface(*scalar, vt, out);
    default:
      return DISP_E_TYPEMISMATCH;  // VT_ERROR from anything else
  }
}

}  // namespace

HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt) {
  if (pvargDest == nullptr || pvarSrc == nullptr) return E_INVALIDARG;
  if (!com_variant_types::IsHoldable(pvarSrc->vt)) return DISP_E_BADVARTYPE;
  if (pvargDest == pvarSrc && pvarSrc->vt == vt) return S_OK;

  // A by-reference source is read through a copy of what it refers to.
  VARIANT referred;
  VariantInit(&referred);
  const VARIANT* source = pvarSrc;
  if (pvarSrc->vt & VT_BYREF) {
    const HRESULT hr = VariantCopyInd(&referred, pvarSrc);
    if (FAILED(hr)) return hr;
    source = &referred;
  }

  VARIANT result;
  VariantInit(&result);
  HRESULT hr = Coerce(*source, wFlags, vt, &result);
  VariantClear(&referred);
  if (FAILED(hr)) return hr;
  hr = VariantClear(pvargDest);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  *pvargDest = result;
  return S_OK;
}
