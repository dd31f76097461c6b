// Wide text (UTF-16 code units) as a QString, unit for unit.
// QString::fromUtf16 reads a leading U+FEFF or U+FFFE as a byte-order mark:
// it drops the first and byte-swaps every unit after the second, so text that
// happens to begin with one would change on its way. These keep every unit.
#pragma once

#include <QString>

#include "platform/win32/types.h"

// The |length| units at |text|; empty for null.
inline QString QStringFromWide(const char16_t* text, qsizetype length) {
  return text ? QString(reinterpret_cast<const QChar*>(text), length) : QString();
}

// The units at |text| up to its first null; empty for null.
inline QString QStringFromWide(const char16_t* text) {
  if (!text) return QString();
  qsizetype length = 0;
  while (text[length] != u'\0') ++length;
  return QStringFromWide(text, length);
}

// The units of |text| as wide text, valid while |text| lives unchanged.
inline LPCWSTR WideFromQString(const QString& text) { return reinterpret_cast<LPCWSTR>(text.utf16()); }
