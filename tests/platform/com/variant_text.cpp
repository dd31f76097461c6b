/*
 * Builds short ASCII texts from VARIANTs, so that a test can compare type and value in one step
 * and a failure prints readably. The type tag selects which union member is read; strings go
 * through TextOf and then Narrow, and values that need a fixed format go through Number.
 */
#include "tests/platform/com/variant_text.h"

#include <cstdio>

namespace {

std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c == 0) {
      out += "\\0";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char buffer[12];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

// The value is passed on as a variadic argument, so the format must match its promoted type.
// Results beyond 63 characters are cut.
std::string Number(const char* format, auto value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

// The length comes from the BSTR itself and not from a search for the terminator, so embedded
// zeros are kept.
std::u16string TextOf(BSTR bstr) { return std::u16string(bstr, SysStringLen(bstr)); }

std::string Describe(const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY:
      return "VT_EMPTY";
    case VT_NULL:
      return "VT_NULL";
    case VT_I1:
      // The cast gives a signed number even where plain char is unsigned.
      return "VT_I1 " + std::to_string(static_cast<signed char>(v.cVal));
    case VT_UI1:
      return "VT_UI1 " + std::to_string(v.bVal);
    case VT_I2:
      return "VT_I2 " + std::to_string(v.iVal);
    case VT_UI2:
      return "VT_UI2 " + std::to_string(v.uiVal);
    case VT_I4:
      return "VT_I4 " + std::to_string(v.lVal);
    case VT_UI4:
      return "VT_UI4 " + std::to_string(v.ulVal);
    case VT_I8:
      return "VT_I8 " + std::to_string(v.llVal);
    case VT_UI8:
      return "VT_UI8 " + std::to_string(v.ullVal);
    case VT_INT:
      return "VT_INT " + std::to_string(v.intVal);
    case VT_UINT:
      return "VT_UINT " + std::to_string(v.uintVal);
    case VT_R4:
      // Nine significant digits tell any two different floats apart, and the 17 below do the same
      // for doubles.
      return "VT_R4 " + Number("%.9g", static_cast<double>(v.fltVal));
    case VT_R8:
      return "VT_R8 " + Number("%.17g", v.dblVal);
    case VT_BOOL:
      return "VT_BOOL " + std::to_string(v.boolVal);
    case VT_ERROR:
      return "VT_ERROR " + Number("0x%08X", static_cast<unsigned>(v.scode));
    case VT_BSTR:
      // A null string gets a text of its own, so it differs from an empty one, which prints as two
      // quotes.
      return v.bstrVal == nullptr ? "VT_BSTR null" : "VT_BSTR \"" + Narrow(TextOf(v.bstrVal)) + "\"";
    case VT_DISPATCH:
      return "VT_DISPATCH " + Number("%p", static_cast<void*>(v.pdispVal));
    case VT_UNKNOWN:
      return "VT_UNKNOWN " + Number("%p", static_cast<void*>(v.punkVal));
    default:
      // By-reference and array types end up here and show only their number: VT_BYREF | VT_I4
      // gives "vt 16387".
      return "vt " + std::to_string(v.vt);
  }
}
