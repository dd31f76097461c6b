/*
 * Loads shared libraries behind the Win32 module functions. A requested name is adapted to this
 * platform and tried at each candidate path, and the first library that dlopen accepts is
 * registered under a handle value. Loading it again returns the same handle and raises a count,
 * and FreeLibrary unloads when that count reaches 0. One mutex guards the registry.
 */
#include "platform/win32/kernel/libraries.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <map>
#include <mutex>

#include "platform/win32/kernel/errors.h"
#include "platform/win32/kernel/handle_table.h"
#include "platform/win32/wide_text.h"

namespace {

struct Module {
  void* library;
  int loads;
};

struct Modules {
  std::mutex mutex;
  std::map<std::uintptr_t, Module> byHandle;
};

Modules& LoadedModules() {
  static auto* modules = new Modules;
  return *modules;
}

// Only the last path component decides: "v1.2\foo" becomes "v1.2/foo.so", "foo." becomes "foo",
// and "foo.dll" stays as it is.
QString WithPlatformSuffix(QString name) {
  name.replace(u'\\', u'/');
  const qsizetype lastSeparator = name.lastIndexOf(u'/');
  const QString lastComponent = name.mid(lastSeparator + 1);
  if (lastComponent.endsWith(u'.')) {
    name.chop(1);
  } else if (!lastComponent.contains(u'.')) {
    name += QStringLiteral(".so");
  }
  return name;
}

QString ExecutableFolder() { return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath(); }

QStringList Candidates(const QString& name) {
  if (QDir::isAbsolutePath(name)) return {name};
  // The executable's folder comes before the current one, so a library there wins over one of the
  // same name in the working folder.
  return {QDir(ExecutableFolder()).filePath(name), QDir::current().filePath(name)};
}

HMODULE Register(void* library) {
  Modules& modules = LoadedModules();
  std::lock_guard lock(modules.mutex);
  for (auto& [handle, module] : modules.byHandle) {
    // dlopen returns the same pointer for a library that is already loaded, so comparing pointers
    // finds repeated loads even through different paths.
    if (module.library == library) {
      ++module.loads;
      dlclose(library);  // the module keeps one dlopen reference
      return reinterpret_cast<HMODULE>(handle);
    }
  }
  const std::uintptr_t handle = win32_internal::NextHandleValue();
  modules.byHandle.emplace(handle, Module{library, 1});
  return reinterpret_cast<HMODULE>(handle);
}

HMODULE Load(const QString& fileName) {
  if (fileName.isEmpty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  for (const QString& candidate : Candidates(WithPlatformSuffix(fileName))) {
    if (!QFileInfo::exists(candidate)) continue;
    // RTLD_NOW makes unresolved functions fail the load here instead of at their first call. A
    // file that exists but does not load leads on to the next candidate.
    if (void* library = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL)) {
      return Register(library);
    }
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

}  // namespace

// A null name becomes an empty one, which Load reports as ERROR_MOD_NOT_FOUND.
HMODULE LoadLibraryW(LPCWSTR fileName) { return Load(fileName != nullptr ? QStringFromWide(fileName) : QString()); }

HMODULE LoadLibraryA(LPCSTR fileName) { return Load(fileName != nullptr ? QString::fromUtf8(fileName) : QString()); }

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  Modules& modules = LoadedModules();
  // Held while looking up, so that the library cannot be unloaded meanwhile.
  std::lock_guard lock(modules.mutex);
  const auto it = modules.byHandle.find(reinterpret_cast<std::uintptr_t>(module));
  if (it == modules.byHandle.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Win32 passes ordinals as small numbers in place of the name pointer. They must be caught
  // before dlsym, which would read them as an address.
  if (reinterpret_cast<ULONG_PTR>(procName) <= 0xFFFF) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* symbol = dlsym(it->second.library, procName);
  if (symbol == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  void* unload = nullptr;
  {
    Modules& modules = LoadedModules();
    std::lock_guard lock(modules.mutex);
    const auto it = modules.byHandle.find(reinterpret_cast<std::uintptr_t>(module));
    if (it == modules.byHandle.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (--it->second.loads == 0) {
      unload = it->second.library;
      modules.byHandle.erase(it);
    }
  }
  // Done outside the lock because the library's own cleanup code may call these functions, which
  // take the same non-recursive mutex.
  if (unload != nullptr) dlclose(unload);
  return TRUE;
}
