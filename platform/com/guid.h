// GUIDs and interface ids. Ids are written in code as their registry text,
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}":
//
//   inline constexpr IID IID_Slide = MakeGuid("{9149346A-5A91-11CF-8700-00AA0060263B}");
//
// MakeGuid checks the text while compiling; ParseGuid and IIDFromString check
// text met at run time and refuse anything that is not exactly that form.
#pragma once

#include <optional>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/hresult.h"

struct GUID {
  ULONG Data1;
  USHORT Data2;
  USHORT Data3;
  BYTE Data4[8];
};

using IID = GUID;
using CLSID = GUID;
using LPGUID = GUID*;
using LPIID = IID*;
using LPCLSID = CLSID*;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return true;
}

constexpr bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
constexpr bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
constexpr bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

namespace guid_text {

// Length of "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
inline constexpr std::size_t kLength = 38;

constexpr int HexValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// Parses the braced form from any character type; nullopt unless the text is
// exactly 38 characters of that form (hex digits in either case).
template <typename Char>
constexpr std::optional<GUID> Parse(std::basic_string_view<Char> text) {
  if (text.size() != kLength || text.front() != '{' || text.back() != '}') return std::nullopt;
  // Positions of the four dashes inside the braces.
  for (std::size_t dash : {9u, 14u, 19u, 24u}) {
    if (text[dash] != '-') return std::nullopt;
  }
  std::size_t pos = 1;
  auto hex = [&](int digits, std::uint32_t& out) {
    out = 0;
    for (int i = 0; i < digits; ++i, ++pos) {
      if (pos == 9 || pos == 14 || pos == 19 || pos == 24) ++pos;  // skip a dash
      const int v = HexValue(static_cast<char32_t>(text[pos]));
      if (v < 0) return false;
      out = (out << 4) | static_cast<std::uint32_t>(v);
    }
    return true;
  };
  GUID g{};
  std::uint32_t v = 0;
  if (!hex(8, v)) return std::nullopt;
  g.Data1 = v;
  if (!hex(4, v)) return std::nullopt;
  g.Data2 = static_cast<USHORT>(v);
  if (!hex(4, v)) return std::nullopt;
  g.Data3 = static_cast<USHORT>(v);
  for (int i = 0; i < 8; ++i) {
    if (!hex(2, v)) return std::nullopt;
    g.Data4[i] = static_cast<BYTE>(v);
  }
  return g;
}

}  // namespace guid_text

constexpr std::optional<GUID> ParseGuid(std::string_view text) { return guid_text::Parse(text); }

// For constants: malformed text is a compile error.
consteval GUID MakeGuid(std::string_view text) {
  const std::optional<GUID> g = guid_text::Parse(text);
  if (!g) throw "malformed GUID text";
  return *g;
}

// Wide-text form as the COM library has it: S_OK, or E_INVALIDARG with the
// id set to all zeros when the text is not a braced GUID.
HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid);
HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};
