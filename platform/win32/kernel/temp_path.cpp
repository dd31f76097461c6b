/*
 * Works out the temporary folder and hands it out as UTF-16.
 */
#include "platform/win32/kernel/temp_path.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdlib>

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer) {
  const char* tmpdir = std::getenv("TMPDIR");
  QString path = (tmpdir != nullptr && tmpdir[0] != '\0') ? QFile::decodeName(tmpdir) : QStringLiteral("/tmp");
  if (!path.endsWith(u'/')) path += u'/';
  const auto length = static_cast<DWORD>(path.size());
  // The extra one is the zero: "/tmp/" has length 5, so a buffer of 5 yields 6, and one of 6 fits.
  if (buffer == nullptr || bufferLength < length + 1) return length + 1;
  std::copy_n(reinterpret_cast<const WCHAR*>(path.utf16()), length, buffer);
  buffer[length] = u'\0';
  return length;
}
