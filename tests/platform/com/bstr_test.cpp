/*
 * Checks the BSTR allocation functions and BstrHolder, the owner built on them. The first tests
 * look at the memory itself: a byte count in front of the text, a terminator behind it, and
 * lengths that come from the count and not from a search for a NUL. The later ones follow
 * ownership through adopting, moving, receiving and detaching, where each string must be freed
 * exactly once.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/com/bstr.h"

namespace {

// Reads the four bytes in front of the text directly, so the layout is checked independently of
// SysStringByteLen. The string must not be null, which is why callers assert that first.
std::uint32_t StoredByteLength(BSTR bstr) {
  std::uint32_t length = 0;
  std::memcpy(&length, reinterpret_cast<const char*>(bstr) - sizeof length, sizeof length);
  return length;
}

TEST(Bstr, StoresTheByteLengthBeforeTheTextAndANulAfterIt) {
  BSTR b = SysAllocString(u"abc");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(StoredByteLength(b), 6u);
  EXPECT_EQ(b[3], u'\0');
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(SysStringByteLen(b), 6u);
  SysFreeString(b);
}

TEST(Bstr, CountsEmbeddedNuls) {
  BSTR b = SysAllocStringLen(u"a\0b", 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(StoredByteLength(b), 6u);
  EXPECT_EQ(b[1], u'\0');
  EXPECT_EQ(b[2], u'b');
  EXPECT_EQ(b[3], u'\0');
  SysFreeString(b);
}

TEST(Bstr, NullSourceGivesZeroedCharacters) {
  BSTR b = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 4u);
  // Runs to 4 inclusive to cover the terminator after the four characters.
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(b[i], u'\0');
  SysFreeString(b);
}

TEST(Bstr, OddByteLengthKeepsItsBytes) {
  BSTR b = SysAllocStringByteLen("xyz", 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringByteLen(b), 3u);
  // Three bytes hold one whole two-byte character; the odd byte is not counted.
  EXPECT_EQ(SysStringLen(b), 1u);
  const auto* bytes = reinterpret_cast<const char*>(b);
  // Five bytes: the three given and a two-byte terminator right after them.
  EXPECT_EQ(std::memcmp(bytes, "xyz\0\0", 5), 0);
  SysFreeString(b);
}

TEST(Bstr, NullIsAnEmptyString) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST(Bstr, LengthBeyondThePrefixIsRefused) {
  // 0x80000000 characters of two bytes are 2^32 bytes, which a 32-bit count would wrap to 0.
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
  EXPECT_EQ(SysAllocStringByteLen(nullptr, 0xFFFFFFFFu), nullptr);
}

TEST(Bstr, ReallocatesFromItsOwnText) {
  BSTR b = SysAllocString(u"abc");
  // The source lies inside the string being replaced, so it must be copied before the old block is
  // freed.
  ASSERT_EQ(SysReAllocString(&b, b + 1), TRUE);
  EXPECT_EQ(std::u16string(b, SysStringLen(b)), u"bc");
  ASSERT_EQ(SysReAllocStringLen(&b, u"xyz", 2), TRUE);
  EXPECT_EQ(std::u16string(b, SysStringLen(b)), u"xy");
  SysFreeString(b);
}

// The holder's frees show as leaks or double frees in the sanitizer build.
TEST(BstrHolder, OwnsTheStringItAdoptsAndHandsItOverWhenMoved) {
  const BSTR made = SysAllocString(u"abc");
  BstrHolder held = BstrHolder::Adopt(made);
  EXPECT_EQ(held.get(), made);
  EXPECT_EQ(held.length(), 3u);

  BstrHolder moved = std::move(held);
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_EQ(moved.get(), made);

  BstrHolder other = BstrHolder::Adopt(SysAllocString(u"old"));
  // The target already owns "old", which the move assignment has to free.
  other = std::move(moved);
  EXPECT_EQ(other.get(), made);
  EXPECT_EQ(moved.get(), nullptr);
  EXPECT_EQ(BstrHolder().length(), 0u);
}

TEST(BstrHolder, ReceiveFreesWhatIsHeldAndDetachHandsTheStringOut) {
  BstrHolder held = BstrHolder::Adopt(SysAllocString(u"first"));
  // The slot is the holder's own pointer, so a string written there belongs to the holder.
  BSTR* slot = held.Receive();
  EXPECT_EQ(*slot, nullptr);
  *slot = SysAllocString(u"second");
  EXPECT_EQ(std::u16string(held.get(), held.length()), u"second");

  const BSTR detached = held.Detach();
  EXPECT_EQ(held.get(), nullptr);
  EXPECT_EQ(std::u16string(detached, SysStringLen(detached)), u"second");
  // After Detach the holder no longer frees the string, so the test does.
  SysFreeString(detached);
}

}  // namespace
