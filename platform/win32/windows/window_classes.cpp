/*
 * Keeps the window classes of the process in one list and finds them by name or atom. Registration
 * checks its input, then searches for the name, takes the next atom and appends the entry under a
 * single mutex. Lookups take the same mutex and hand out a shared pointer to a constant entry, so
 * callers can go on using it after the lock is released.
 */
#include "platform/win32/windows/window_classes.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/win32/kernel/errors.h"

namespace win32_internal {

namespace {

struct ClassRegistry {
  std::mutex mutex;
  std::vector<std::shared_ptr<const WindowClass>> classes;
  ATOM nextAtom = 0xC000;  // the range of string atoms
};

ClassRegistry& Registry() {
  static auto* registry = new ClassRegistry;
  return *registry;
}

// Values up to 0xFFFF are atoms, not addresses, and must not be read as text. Null counts as atom
// 0 here.
bool IsAtom(LPCWSTR nameOrAtom) { return reinterpret_cast<ULONG_PTR>(nameOrAtom) <= 0xFFFF; }

char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Only A to Z are folded, so "Main" equals "MAIN" but accented letters must match exactly. Names
// of different lengths are unequal.
bool SameName(std::u16string_view a, std::u16string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}

// The caller holds the registry's mutex.
std::shared_ptr<const WindowClass> FindLocked(LPCWSTR nameOrAtom) {
  for (const auto& windowClass : Registry().classes) {
    const bool match = IsAtom(nameOrAtom)
                           ? windowClass->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom))
                           : SameName(windowClass->name, nameOrAtom);
    if (match) return windowClass;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<const WindowClass> FindWindowClass(LPCWSTR nameOrAtom) {
  if (nameOrAtom == nullptr) return nullptr;
  std::lock_guard lock(Registry().mutex);
  return FindLocked(nameOrAtom);
}

}  // namespace win32_internal

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
  using namespace win32_internal;
  if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXW) || windowClass->lpfnWndProc == nullptr ||
      windowClass->lpszClassName == nullptr || IsAtom(windowClass->lpszClassName) ||
      windowClass->lpszClassName[0] == u'\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ClassRegistry& registry = Registry();
  // Held from the search to the append; otherwise two threads could both find the same name free.
  std::lock_guard lock(registry.mutex);
  if (FindLocked(windowClass->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // Counting up from 0xC000, the 16-bit atom wraps to 0 after 0xFFFF, which leaves room for 16384
  // classes.
  if (registry.nextAtom == 0) {  // every atom is in use
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  const ATOM atom = registry.nextAtom++;
  registry.classes.push_back(std::make_shared<const WindowClass>(WindowClass{
      windowClass->lpszClassName, atom, windowClass->lpfnWndProc, windowClass->style, windowClass->hInstance}));
  return atom;
}
