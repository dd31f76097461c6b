// Length-prefixed OLE strings.
//
// A BSTR points at UTF-16 code units (OLECHAR = WCHAR = char16_t). The 32-bit
// byte length of the text is stored just before the first character and the
// text is followed by a NUL character that the length does not count; the
// text itself may contain NULs. A null BSTR is a valid empty string.
//
// Wide strings cross to the rest of the system without conversion, since
// everything there holds UTF-16 too: QStringFromWide(bstr, SysStringLen(bstr))
// and SysAllocStringLen(reinterpret_cast<const OLECHAR*>(s.utf16()), s.size())
// for Qt strings; CefString and std::u16string likewise take and give char16_t.
#pragma once

#include <utility>

#include "platform/win32/types.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;
using LPBSTR = BSTR*;

// A copy of the NUL-terminated text; null for a null source.
BSTR SysAllocString(const OLECHAR* psz);
// A string of cch characters copied from strIn, or zero-filled when strIn is
// null. Null when the length does not fit or memory runs out.
BSTR SysAllocStringLen(const OLECHAR* strIn, UINT cch);
// A string of len bytes copied from psz, or zero-filled when psz is null.
BSTR SysAllocStringByteLen(LPCSTR psz, UINT len);
// Replaces *pbstr by a copy of psz (which may point into *pbstr); FALSE,
// with *pbstr unchanged, when memory runs out.
INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len);
// Frees a string made by the functions above; null is ignored.
void SysFreeString(BSTR bstrString);
// Length in characters (embedded NULs counted); 0 for null.
UINT SysStringLen(BSTR pbstr);
// Length in bytes; 0 for null.
UINT SysStringByteLen(BSTR bstr);

// Owns one BSTR and frees it when it goes. A move hands the string over and
// leaves the source null; there are no copies.
//
//   BstrHolder name = BstrHolder::Adopt(BstrFromQString(text));
//   control->get_Id(id.Receive());
class BstrHolder {
 public:
  BstrHolder() = default;
  // Takes over |text|, which the holder frees from now on.
  [[nodiscard]] static BstrHolder Adopt(BSTR text) {
    BstrHolder adopted;
    adopted.text_ = text;
    return adopted;
  }
  BstrHolder(BstrHolder&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
  BstrHolder& operator=(BstrHolder&& other) noexcept {
    if (this != &other) SysFreeString(std::exchange(text_, std::exchange(other.text_, nullptr)));
    return *this;
  }
  ~BstrHolder() { SysFreeString(text_); }

  BSTR get() const { return text_; }
  UINT length() const { return SysStringLen(text_); }
  // Frees what is held and gives the address an out-parameter writes a new
  // string to.
  BSTR* Receive() {
    SysFreeString(std::exchange(text_, nullptr));
    return &text_;
  }
  // The string, handed to a caller that frees it from now on; the holder is
  // null afterwards.
  [[nodiscard]] BSTR Detach() { return std::exchange(text_, nullptr); }

 private:
  BSTR text_ = nullptr;
};
