/*
 * Writes and reads blocks made of a four-byte count followed by the data. Both directions pass the
 * name through BlockNameFromText, so creator and reader agree on one spelling. Reading maps the
 * count first and then a view just long enough for the data, while creation sizes the mapping from
 * the data and leaves it open.
 */
#include "bridge/http/shm_block.h"

#include <QRandomGenerator>

#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32.h"

namespace {

constexpr SIZE_T kCountBytes = sizeof(std::uint32_t);

// Puts the count together byte by byte, lowest first, whatever the machine's own order: 2C 01 00
// 00 gives 44 + 1 * 256 = 300.
std::uint32_t ReadCount(const void* view) {
  unsigned char bytes[kCountBytes];
  std::memcpy(bytes, view, kCountBytes);
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void WriteCount(void* view, std::uint32_t count) {
  const unsigned char bytes[kCountBytes] = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                                            static_cast<unsigned char>(count >> 16),
                                            static_cast<unsigned char>(count >> 24)};
  std::memcpy(view, bytes, kCountBytes);
}

// The count a mapping's first bytes hold, or nothing when it has fewer.
std::optional<std::uint32_t> MappedCount(HANDLE mapping) {
  const void* header = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kCountBytes);
  if (header == nullptr) return std::nullopt;
  const std::uint32_t count = ReadCount(header);
  UnmapViewOfFile(header);
  return count;
}

}  // namespace

std::optional<QString> BlockNameFromText(const QString& text) {
  // The number parser stops at a zero character and ignores what follows.
  if (text.contains(QChar(u'\0'))) return std::nullopt;
  bool is_number = false;
  const int value = text.toInt(&is_number, 10);
  if (!is_number || value < 0) return std::nullopt;
  // Writing the number back drops leading zeros, so different spellings of a number lead to the
  // same mapping.
  return QString::number(value);
}

std::optional<QByteArray> ReadShmBlock(const QString& name) {
  const std::optional<QString> block_name = BlockNameFromText(name);
  if (!block_name) return std::nullopt;
  const HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, WideFromQString(*block_name));
  if (mapping == nullptr) return std::nullopt;

  // The count comes from whoever filled the block: the view of count + 4
  // bytes is refused when the mapping is shorter than that.
  std::optional<QByteArray> bytes;
  if (const std::optional<std::uint32_t> count = MappedCount(mapping)) {
    const void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kCountBytes + *count);
    if (view != nullptr) {
      // This constructor copies the data, so the result stays valid after the view is unmapped.
      bytes = QByteArray(static_cast<const char*>(view) + kCountBytes, static_cast<qsizetype>(*count));
      UnmapViewOfFile(view);
    }
  }
  CloseHandle(mapping);
  return bytes;
}

bool CreateShmBlockNamed(const QString& name, const QByteArray& bytes) {
  const std::optional<QString> block_name = BlockNameFromText(name);
  // Only the canonical spelling is accepted: a block created as "007" could not be found, since
  // ReadShmBlock would look for "7".
  if (!block_name || *block_name != name) return false;
  if (bytes.size() > kLargestShmBlockBytes) return false;
  // The check above keeps the sum within a DWORD: the largest body, 4294967291 bytes, plus 4 gives
  // 4294967295.
  const auto size = static_cast<DWORD>(kCountBytes + static_cast<std::uint64_t>(bytes.size()));
  const HANDLE mapping =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, WideFromQString(name));
  if (mapping == nullptr) return false;
  // For an existing name CreateFileMappingW still returns a valid handle, and only the last error
  // tells the cases apart, so it must be read before another call changes it.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mapping);
    return false;
  }
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  if (view == nullptr) {
    CloseHandle(mapping);
    return false;
  }
  std::memset(view, 0, size);
  WriteCount(view, static_cast<std::uint32_t>(bytes.size()));
  if (!bytes.isEmpty()) std::memcpy(static_cast<char*>(view) + kCountBytes, bytes.constData(), bytes.size());
  // The view and the handle are kept on purpose: the name lives as long as
  // this process holds them.
  return true;
}

QString CreateShmBlock(const QByteArray& bytes) {
  // The upper bound is exclusive, so the number runs from 0 to 2147483646 and is a valid block
  // name.
  const int number = static_cast<int>(QRandomGenerator::system()->bounded(std::numeric_limits<int>::max()));
  const QString name = QString::number(number);
  // A name already in use is not retried; the caller gets an empty text.
  return CreateShmBlockNamed(name, bytes) ? name : QString();
}
