// Conversions between BSTR and QString for the sample model.
#pragma once

#include <QString>

#include "platform/com/bstr.h"
#include "platform/win32/wide_text.h"

namespace presmodel {

inline QString FromBstr(BSTR text) {
  return text ? QStringFromWide(text, static_cast<qsizetype>(SysStringLen(text))) : QString();
}

inline BSTR ToBstr(const QString& text) {
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), static_cast<UINT>(text.size()));
}

}  // namespace presmodel
