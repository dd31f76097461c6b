/*
 * Exercises named shared memory blocks laid out as a four-byte little-endian count followed by
 * that many bytes. Writing and reading are checked apart: one test opens a created block through
 * the Win32 calls, and others read mappings that MakeMapping filled by hand, including ones with
 * impossible counts. Names must be decimal numbers, so the conversion from text has its own table.
 * A hand-made mapping lasts only while a handle or view is open, so those tests close the handle
 * last.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/http/shm_block.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32.h"

namespace {

// A block name of this test process only.
QString UniqueName() {
  static int counter = 0;
  // Process id 123456 gives "23456" and then "1001". Five digits plus four stay below 2147483647,
  // the largest number the name table accepts.
  return QString::number(getpid() % 100000) + QString::number(1000 + ++counter);
}

// A mapping of |size| bytes whose first four hold |count|, written by hand
// as another process would.
HANDLE MakeMapping(const QString& name, DWORD size, std::uint32_t count, const QByteArray& bytes) {
  // INVALID_HANDLE_VALUE asks for memory not backed by a file on disk. The caller owns the
  // returned handle and must close it; null means the mapping could not be made.
  const HANDLE mapping =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, WideFromQString(name));
  if (mapping == nullptr) return nullptr;
  auto* view = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  // A mapping under four bytes has no room for the count and is left unwritten. Otherwise the
  // count is stored as given, even if it disagrees with the bytes, and the copy is cut to the
  // space behind it.
  if (size >= 4) {
    const unsigned char little_endian[4] = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                                            static_cast<unsigned char>(count >> 16),
                                            static_cast<unsigned char>(count >> 24)};
    std::memcpy(view, little_endian, 4);
    std::memcpy(view + 4, bytes.constData(), std::min<std::size_t>(bytes.size(), size - 4));
  }
  UnmapViewOfFile(view);
  return mapping;
}

struct NameCase {
  std::string_view text;
  // Holds the normalised name, or nullopt where the text must be refused.
  std::optional<const char*> name;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class BlockNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(BlockNameTest, IsTheTextReadAsANonNegativeDecimalNumber) {
  const std::string_view text = GetParam().text;
  // Passing the size carries embedded zero characters into the QString, which the last two table
  // rows depend on.
  const std::optional<QString> name = BlockNameFromText(QString::fromLatin1(text.data(), text.size()));
  // Stops the test on a mismatch, so the expected name is dereferenced below only when it exists.
  ASSERT_EQ(name.has_value(), GetParam().name.has_value()) << text;
  if (name) {
    EXPECT_EQ(name->toStdString(), *GetParam().name);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, BlockNameTest,
                         ::testing::Values(NameCase{"12", "12"}, NameCase{"0", "0"}, NameCase{"007", "7"},
                                           NameCase{"2147483647", "2147483647"}, NameCase{"", std::nullopt},
                                           NameCase{"abc", std::nullopt}, NameCase{"12abc", std::nullopt},
                                           NameCase{"-1", std::nullopt}, NameCase{"1e3", std::nullopt},
                                           NameCase{"2147483648", std::nullopt},
                                           // A zero character does not end the text.
                                           NameCase{std::string_view("2\0x", 3), std::nullopt},
                                           NameCase{std::string_view("2\0", 2), std::nullopt}));

TEST(ShmBlockTest, ANewBlockHoldsTheCountAndTheBytesUnderADecimalName) {
  // Nine bytes with a zero in the middle show that the length comes from the count and not from a
  // terminator.
  const QByteArray bytes("deck\0data", 9);
  const QString name = CreateShmBlock(bytes);
  ASSERT_FALSE(name.isEmpty());
  // The name is already in normal form: converting it changes nothing, as it would for "007".
  EXPECT_EQ(BlockNameFromText(name), name);

  const HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, WideFromQString(name));
  ASSERT_NE(mapping, nullptr);
  const auto* view = static_cast<const unsigned char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[0] | view[1] << 8 | view[2] << 16 | view[3] << 24, 9);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(view) + 4, 9), bytes);
  UnmapViewOfFile(view);
  CloseHandle(mapping);

  EXPECT_EQ(ReadShmBlock(name), bytes);
}

TEST(ShmBlockTest, TwoNewBlocksHaveTwoNames) {
  const QString first = CreateShmBlock("a");
  const QString second = CreateShmBlock("b");
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadShmBlock(first), QByteArray("a"));
  EXPECT_EQ(ReadShmBlock(second), QByteArray("b"));
}

TEST(ShmBlockTest, AnExistingMappingIsNeitherReusedNorChanged) {
  const QString name = UniqueName();
  // The handle stays open until the end, since closing it would free the name and leave nothing to
  // collide with.
  const HANDLE existing = MakeMapping(name, 64, 3, "old");
  ASSERT_NE(existing, nullptr);
  EXPECT_FALSE(CreateShmBlockNamed(name, "new bytes"));
  EXPECT_EQ(ReadShmBlock(name), QByteArray("old"));
  CloseHandle(existing);
}

TEST(ShmBlockTest, ACountPastTheMappingReadsNothing) {
  // Three bytes follow the count in the first two mappings, so 4 is one too many. 0xFFFFFFFF plus
  // the 4 count bytes would wrap to 3 in 32 bits and seem to fit. The last mapping is too small to
  // hold a count at all.
  for (const auto& [size, count] : {std::pair<DWORD, std::uint32_t>{4 + 3, 4}, {4 + 3, 0xFFFFFFFF}, {2, 0}}) {
    const QString name = UniqueName();
    const HANDLE mapping = MakeMapping(name, size, count, "abc");
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(ReadShmBlock(name), std::nullopt) << size << " " << count;
    CloseHandle(mapping);
  }
}

TEST(ShmBlockTest, ANameThatIsNoNumberReadsNoBlockNotBlockZero) {
  // Block 0 really exists here, so a conversion that turned bad text into 0 would return "zero"
  // and fail the loop below.
  const HANDLE zero = MakeMapping("0", 8, 4, "zero");
  ASSERT_NE(zero, nullptr);
  ASSERT_EQ(ReadShmBlock("0"), QByteArray("zero"));
  for (const char* text : {"", "abc", "-0x1"}) EXPECT_EQ(ReadShmBlock(text), std::nullopt) << text;
  CloseHandle(zero);
}

// The name is freshly made and no mapping is created under it, so the read must report nullopt and
// not an empty block.
TEST(ShmBlockTest, AMissingBlockReadsNothing) { EXPECT_EQ(ReadShmBlock(UniqueName()), std::nullopt); }

}  // namespace
