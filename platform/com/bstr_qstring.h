// BSTRs to and from QStrings, unit for unit.
#pragma once

#include <QString>

#include "platform/com/bstr.h"
#include "platform/win32/wide_text.h"

// The text of |text|; empty for null.
inline QString QStringFromBstr(BSTR text) { return QStringFromWide(text, SysStringLen(text)); }

// A new BSTR holding |text|; null when memory runs out.
inline BSTR BstrFromQString(const QString& text) {
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), static_cast<UINT>(text.size()));
}
