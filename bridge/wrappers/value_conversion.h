// Conversion of script values to VARIANTs (arguments and written values) and
// of VARIANTs to script values (results). Renderer thread: the engine's
// values can only be made and read there.
//
// Script value -> VARIANT, the first matching row decides:
//   no value (null reference)                   VT_EMPTY
//   string                                      VT_BSTR
//   boolean                                     VT_BOOL (-1 / 0)
//   number with an unsigned 32-bit value        VT_I4 of the same 32 bits
//   number with a signed 32-bit value           VT_I4
//   any other number                            VT_R8
//   function with a non-empty name              VT_BSTR of the name
//   object whose last operation threw           VT_BSTR of the message
//   object with a property "InnerJSApiBase"     InterfaceToVariant
//   anything else (undefined, null, anonymous   VT_EMPTY
//     functions, arrays, dates, plain objects)
//
// VARIANT -> script value, by the whole 16-bit type:
//   VT_EMPTY, VT_NULL        null
//   VT_I2, VT_I4             integer (VT_I2 sign-extended)
//   VT_R4, VT_R8             double
//   VT_BSTR                  string, up to its first null character
//   VT_BOOL                  boolean, any non-zero value is true
//   VT_UI2, VT_UI4           unsigned integer (VT_UI2 zero-extended)
//   VT_I8 / VT_UI8           integer / unsigned integer of the low 32 bits
//   anything else            null (interfaces, by-reference values, arrays,
//                            VT_CY, VT_DATE, VT_I1, VT_UI1, VT_INT, ...)
//
// Members whose values carry arrays (ValueConversion::kWithArrays) convert
// one more kind of value each way, before the rows above:
//   script array             VT_ARRAY|VT_VARIANT: one dimension, lower bound
//                            1, each element converted as a single value (an
//                            array inside it becomes VT_EMPTY); an array of
//                            more than kLargestScriptArray elements is
//                            refused (the arguments text)
//   one-dimensional array    script array of the elements converted as single
//     of any element type    values (an array inside it becomes null)
// Other arrays (more dimensions, by reference) convert as the rows above say.
//
// Reading a script value can run page code: an element's getter, a proxy's
// trap, a getter of "InnerJSApiBase". When that code throws, or the script is
// being stopped, the conversion fails: it reads nothing more, the exception
// (or the stop) is left to reach the script as the member's own, and no host
// call is made.
//
// VARIANTs given out are owned by the caller, who clears them (VariantClear).
#pragma once

#include <vector>

#include "engine/cef_v8.h"
#include "platform/com/variant.h"

// The longest script array that crosses as a host array (16 MB of VARIANTs).
constexpr int kLargestScriptArray = 1 << 20;

// How a member's values cross: as single values, or with arrays as well.
enum class ValueConversion : int {
  kSingleValues = 0,
  kWithArrays = 1,
};

// How converting script values ended.
enum class ConversionOutcome : int {
  kConverted = 0,
  // Page code that the conversion ran threw, or the script is being stopped:
  // the exception is pending and reaches the script when the member returns.
  kScriptThrew = 1,
  // A value the host cannot take: the member refuses it with the arguments
  // text.
  kRefused = 2,
};

// True when a conversion that ended with |outcome| lets the host call go
// ahead. Otherwise a refused value sets |exception| to the arguments text,
// and a script's exception is left pending as it is.
bool ConvertedForHost(ConversionOutcome outcome, CefString& exception);

// The VARIANT of one script value. |outcome| says whether the conversion
// failed; once it has, nothing more is read and VT_EMPTY is given.
VARIANT V8ToVariant(const CefRefPtr<CefV8Value>& value, ConversionOutcome& outcome);
// One VARIANT per argument, in order, into |out|; on failure |out| is left
// empty.
ConversionOutcome ArgsToVariants(const CefV8ValueList& arguments, std::vector<VARIANT>& out);
// The one-value form (a written property value): one VARIANT.
ConversionOutcome ArgsToVariants(const CefRefPtr<CefV8Value>& value, ValueConversion conversion,
                                 std::vector<VARIANT>& out);
// VT_DISPATCH holding, with a reference of its own, the host interface of
// the live wrapper that the object's "InnerJSApiBase" value names; VT_EMPTY
// when the value names no live wrapper (forged, stale or foreign values).
VARIANT InterfaceToVariant(const CefRefPtr<CefV8Value>& object, ConversionOutcome& outcome);
CefRefPtr<CefV8Value> VariantToV8(const VARIANT& variant);
CefRefPtr<CefV8Value> VariantToV8(const VARIANT& variant, ValueConversion conversion);
// True when the VARIANT's base type is VT_DISPATCH or VT_UNKNOWN; for
// VT_BYREF|VT_VARIANT the referred VARIANT is looked at instead.
bool IsInterfaceVariant(const VARIANT& variant);
