// The other process of the file-mapping tests. Exit codes tell the test what
// happened:
//   mapping_peer reply <name> <expected> <reply>
//     opens the mapping, checks that it holds <expected> (a 32-bit count and
//     the bytes) and replaces it with <reply>;
//   mapping_peer open <name>    0 when a mapping of that name can be opened;
//   mapping_peer create <name>  0 when it made a new mapping, 10 when the name
//                               existed (its content then starts with "shared").
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win32/win32.h"

namespace {

constexpr int kOpened = 0;
constexpr int kNotFound = 2;
constexpr int kFailed = 3;
constexpr int kContentDiffers = 4;
constexpr int kAlreadyExisted = 10;

std::u16string Wide(const char* text) { return std::u16string(text, text + std::strlen(text)); }

int Reply(const std::u16string& name, const std::string& expected, const std::string& reply) {
  const HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
  if (mapping == nullptr) return GetLastError() == ERROR_FILE_NOT_FOUND ? kNotFound : kFailed;
  auto* view = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (view == nullptr) return kFailed;
  std::uint32_t count = 0;
  std::memcpy(&count, view, sizeof(count));
  const std::string content(reinterpret_cast<const char*>(view + 4), count);
  if (content != expected) return kContentDiffers;
  count = static_cast<std::uint32_t>(reply.size());
  std::memcpy(view, &count, sizeof(count));
  std::memcpy(view + 4, reply.data(), reply.size());
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  return kOpened;
}

int Open(const std::u16string& name) {
  const HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str());
  if (mapping == nullptr) return GetLastError() == ERROR_FILE_NOT_FOUND ? kNotFound : kFailed;
  CloseHandle(mapping);
  return kOpened;
}

int Create(const std::u16string& name) {
  const HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, name.c_str());
  if (mapping == nullptr) return kFailed;
  const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  const bool shared = view != nullptr && std::memcmp(view, "shared", 6) == 0;
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  if (!existed) return kOpened;
  return shared ? kAlreadyExisted : kContentDiffers;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return kFailed;
  const std::string mode = argv[1];
  const std::u16string name = Wide(argv[2]);
  if (mode == "reply" && argc == 5) return Reply(name, argv[3], argv[4]);
  if (mode == "open") return Open(name);
  if (mode == "create") return Create(name);
  return kFailed;
}
