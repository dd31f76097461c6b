/*
 * Turns braced GUID text in wide characters into a GUID; both exported functions share one helper
 * because IID and CLSID are the same type. After E_INVALIDARG a non-null output holds all zeros.
 */
#include "platform/com/guid.h"

namespace {

HRESULT ParseWide(LPCOLESTR text, GUID* out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = GUID_NULL;
  if (text == nullptr) return E_INVALIDARG;
  // Never read further than one character past the longest valid text.
  std::size_t length = 0;
  while (length <= guid_text::kLength && text[length] != 0) ++length;
  const std::optional<GUID> parsed = guid_text::Parse(std::u16string_view(text, length));
  if (!parsed) return E_INVALIDARG;
  *out = *parsed;
  return S_OK;
}

}  // namespace

HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid) { return ParseWide(lpsz, lpiid); }

HRESULT CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) { return ParseWide(lpsz, pclsid); }
