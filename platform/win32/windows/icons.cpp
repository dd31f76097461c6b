/*
 * Checks an icon's parameters, copies its two bit arrays into a record and returns the record's
 * table key as the handle. Destroying an icon removes that record.
 */
#include "platform/win32/windows/icons.h"

#include <vector>

#include "platform/win32/kernel/errors.h"
#include "platform/win32/kernel/handle_table.h"

namespace {

struct Icon {
  int width;
  int height;
  int bitsPerPixel;
  std::vector<BYTE> andBits;
  std::vector<BYTE> xorBits;
};

win32_internal::HandleTable<Icon>& Icons() {
  // Never deleted, so icons can still be destroyed while static objects are being torn down at
  // exit.
  static auto* table = new win32_internal::HandleTable<Icon>;
  return *table;
}

// Bytes of one row of `width` pixels at `bitsPerPixel`, padded to 16 bits.
std::size_t RowBytes(int width, int bitsPerPixel) {
  // Example: 17 pixels at 1 bit give (17 + 15) / 16 = 2 words, so 4 bytes.
  return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 15) / 16) * 2;
}

}  // namespace

HICON CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bitsPerPixel, const BYTE* andBits,
                 const BYTE* xorBits) {
  if (width < 1 || width > 256 || height < 1 || height > 256 || planes != 1 ||
      (bitsPerPixel != 1 && bitsPerPixel != 32) || andBits == nullptr || xorBits == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The caller's arrays must hold at least these sizes. A 32 x 32 icon at 32 bits reads 128 mask
  // bytes and 4096 image bytes.
  const std::size_t andSize = RowBytes(width, 1) * static_cast<std::size_t>(height);
  const std::size_t xorSize = RowBytes(width, bitsPerPixel) * static_cast<std::size_t>(height);
  auto icon = std::make_shared<Icon>(
      Icon{width, height, bitsPerPixel, {andBits, andBits + andSize}, {xorBits, xorBits + xorSize}});
  return reinterpret_cast<HICON>(Icons().Insert(std::move(icon)));
}

BOOL DestroyIcon(HICON icon) {
  if (!Icons().Remove(reinterpret_cast<std::uintptr_t>(icon))) {
    SetLastError(ERROR_INVALID_ICON_HANDLE);
    return FALSE;
  }
  return TRUE;
}
