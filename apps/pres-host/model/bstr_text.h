// Conversions between BSTR and QString for the sample model.
#pragma once

#include <QString>

#include "platform/com/bstr.h"

namespace presmodel {

inline QString FromBstr(BSTR text) {
  return text ? QString::fromUtf16(text, static_cast<qsizetype>(SysStringLen(text))) : QString();
}

inline BSTR ToBstr(const QString& text) {
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), static_cast<UINT>(text.size()));
}

}  // namespace presmodel
