#include "bridge/window/dock_aide.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include "platform/win32/kernel/libraries.h"
#include "platform/win32/wide_text.h"

namespace {

// Held for good once returned; read and written on the renderer thread only.
IDockAide* dock_aide_object = nullptr;

// The library is looked for in the host application's folder only: a
// relative name would also be looked for in the current folder, whose files
// are not the host's to choose.
QString DockAideLibraryPath() {
  if (QCoreApplication::instance() == nullptr) return QString();
  return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kDockAideLibrary));
}

}  // namespace

IDockAide* LoadDockAideObject(IZJSApiHost* host) {
  if (dock_aide_object != nullptr) return dock_aide_object;
  const QString path = DockAideLibraryPath();
  if (path.isEmpty()) return nullptr;
  // The library stays loaded.
  const HMODULE library = LoadLibraryW(WideFromQString(path));
  if (library == nullptr) return nullptr;
  const auto get_dock_aide = reinterpret_cast<GetDockAideFunction>(GetProcAddress(library, kDockAideExport));
  if (get_dock_aide == nullptr) return nullptr;
  dock_aide_object = get_dock_aide(host);
  return dock_aide_object;
}
