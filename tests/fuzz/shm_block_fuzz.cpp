// Shared-memory blocks as a host would fill them: a mapping of a random
// size holding a random count and bytes, read by name (ReadShmBlock), and
// the texts that name blocks (BlockNameFromText). It checks that a block is
// refused exactly when its count plus 4 exceeds its mapping, that an
// accepted block gives exactly the bytes after the count, and that a name is
// accepted exactly when it is a non-negative decimal int.
#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "bridge/http/shm_block.h"
#include "platform/win32/win32.h"

namespace {

void Check(bool condition, const char* what, const QString& detail = QString()) {
  if (condition) return;
  std::fprintf(stderr, "property broken: %s\n  %s\n", what, detail.toUtf8().toPercentEncoding(" ").constData());
  std::abort();
}

// The mapping's name: this process's, so that parallel runs do not meet.
QString MappingName() { return QString::number(getpid()); }

void ReadOneBlock(FuzzedDataProvider& input) {
  const auto size = input.ConsumeIntegralInRange<DWORD>(1, 1 << 16);
  // Counts near the mapping's size and anywhere in 32 bits.
  const std::uint32_t count = input.ConsumeBool()
                                  ? static_cast<std::uint32_t>(size) - 4 + input.ConsumeIntegralInRange(-2, 2)
                                  : input.ConsumeIntegral<std::uint32_t>();
  const QString name = MappingName();
  const HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size,
                                            reinterpret_cast<LPCWSTR>(name.utf16()));
  Check(mapping != nullptr && GetLastError() != ERROR_ALREADY_EXISTS, "the host's mapping is made");
  auto* view = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  Check(view != nullptr, "the host's mapping is mapped");
  const std::string fill = input.ConsumeBytesAsString(size);
  std::memcpy(view, fill.data(), fill.size());
  const unsigned char count_bytes[4] = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                                        static_cast<unsigned char>(count >> 16),
                                        static_cast<unsigned char>(count >> 24)};
  std::memcpy(view, count_bytes, std::min<std::size_t>(4, size));

  // Leading zeros name the same block.
  const QString text = QString(input.ConsumeIntegralInRange(0, 2), QChar(u'0')) + name;
  const std::optional<QByteArray> bytes = ReadShmBlock(text);
  const bool fits = size >= 4 && static_cast<std::uint64_t>(count) + 4 <= size;
  Check(bytes.has_value() == fits, "a block is refused exactly when its count plus 4 exceeds the mapping");
  if (bytes) {
    Check(bytes->size() == static_cast<qsizetype>(count) && std::memcmp(bytes->constData(), view + 4, count) == 0,
          "a block gives exactly the bytes after its count");
  }
  UnmapViewOfFile(view);
  CloseHandle(mapping);
}

// The digits of |text| as a number within int, when |text| is [+-]digits.
std::optional<long long> SignedDigits(const QString& text) {
  const qsizetype from = !text.isEmpty() && (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
  if (text.size() == from) return std::nullopt;
  long long value = 0;
  for (qsizetype i = from; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    value = value * 10 + (text[i].unicode() - u'0');
    if (value > INT32_MAX) return std::nullopt;
  }
  return text[0] == u'-' ? -value : value;
}

void CheckName(FuzzedDataProvider& input) {
  const QString text = QString::fromLatin1(input.ConsumeRandomLengthString(16));
  const std::optional<QString> name = BlockNameFromText(text);
  const std::optional<long long> value = SignedDigits(text.trimmed());
  if (name) {
    Check(value && *value >= 0 && *name == QString::number(*value),
          "a block name is a non-negative int, written in decimal", text);
  }
  if (SignedDigits(text) && text[0] != u'-' && text[0] != u'+') Check(name.has_value(), "digits name a block", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  ReadOneBlock(input);
  CheckName(input);
  return 0;
}
