/*
 * Builds and frees length-prefixed strings in single malloc blocks laid out as prefix, text,
 * terminator. Callers hold a pointer to the text, so the length and the block's start are found by
 * stepping back over the prefix. Every allocation passes through AllocateBytes, and the
 * reallocating functions build on the allocating ones.
 */
#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kPrefixBytes = sizeof(std::uint32_t);
constexpr std::size_t kTerminatorBytes = sizeof(OLECHAR);
// The byte length must fit the 32-bit prefix together with the overhead.
constexpr std::uint64_t kMaxByteLength = std::numeric_limits<std::uint32_t>::max() - kPrefixBytes - kTerminatorBytes;

// Allocates prefix, byteLength bytes and the terminator; copies from source
// when given, else zero-fills.
BSTR AllocateBytes(const void* source, std::uint64_t byteLength) {
  // Compared in 64 bits before narrowing: 0x80000000 characters need 0x100000000 bytes, which
  // would wrap to 0 in 32 bits.
  if (byteLength > kMaxByteLength) return nullptr;
  const std::size_t total = kPrefixBytes + static_cast<std::size_t>(byteLength) + kTerminatorBytes;
  auto* block = static_cast<unsigned char*>(std::malloc(total));
  if (block == nullptr) return nullptr;
  const auto length32 = static_cast<std::uint32_t>(byteLength);
  std::memcpy(block, &length32, kPrefixBytes);
  unsigned char* text = block + kPrefixBytes;
  if (source != nullptr) {
    std::memcpy(text, source, static_cast<std::size_t>(byteLength));
  } else {
    std::memset(text, 0, static_cast<std::size_t>(byteLength));
  }
  // Written bytewise because an odd byteLength leaves the terminator unaligned.
  std::memset(text + byteLength, 0, kTerminatorBytes);
  return reinterpret_cast<BSTR>(text);
}

unsigned char* BlockOf(BSTR bstr) { return reinterpret_cast<unsigned char*>(bstr) - kPrefixBytes; }

std::size_t TextLength(const OLECHAR* psz) {
  std::size_t n = 0;
  while (psz[n] != 0) ++n;
  return n;
}

}  // namespace

// Empty text still gives a non-null string of length 0; only a null source or a failed allocation
// gives null.
BSTR SysAllocString(const OLECHAR* psz) {
  if (psz == nullptr) return nullptr;
  return AllocateBytes(psz, static_cast<std::uint64_t>(TextLength(psz)) * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT cch) {
  return AllocateBytes(strIn, static_cast<std::uint64_t>(cch) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(LPCSTR psz, UINT len) { return AllocateBytes(psz, len); }

INT SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len) {
  if (pbstr == nullptr) return FALSE;
  // The new string is made before the old one goes: psz may point into it.
  BSTR replacement = SysAllocStringLen(psz, len);
  if (replacement == nullptr) return FALSE;
  SysFreeString(*pbstr);
  *pbstr = replacement;
  return TRUE;
}

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
  if (pbstr == nullptr) return FALSE;
  // A null source frees the old string and succeeds, whereas SysReAllocStringLen would make a
  // zero-filled one.
  if (psz == nullptr) {
    SysFreeString(*pbstr);
    *pbstr = nullptr;
    return TRUE;
  }
  const std::size_t length = TextLength(psz);
  // Without this check the cast below would silently shorten the text.
  if (length > std::numeric_limits<UINT>::max()) return FALSE;
  return SysReAllocStringLen(pbstr, psz, static_cast<UINT>(length));
}

void SysFreeString(BSTR bstrString) {
  if (bstrString != nullptr) std::free(BlockOf(bstrString));
}

UINT SysStringByteLen(BSTR bstr) {
  if (bstr == nullptr) return 0;
  std::uint32_t length = 0;
  std::memcpy(&length, BlockOf(bstr), kPrefixBytes);
  return length;
}

// An odd byte length rounds down: 5 bytes count as 2 characters.
UINT SysStringLen(BSTR pbstr) { return SysStringByteLen(pbstr) / sizeof(OLECHAR); }
