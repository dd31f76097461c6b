/*
 * Checks shared memory mappings: exchange of data between two processes, the lifetime of a name,
 * which names are accepted, and the bounds and access rights of views. Where a second process is
 * needed, RunPeer starts a helper program and its exit code carries the outcome, while the data
 * itself travels through the mapping as a 32-bit count followed by the bytes. Tests that create a
 * named mapping take a fresh name, because a name already in use would lead to the existing
 * mapping. The last error is read right after the call it belongs to, before another call can
 * change it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/win32.h"

extern char** environ;

namespace {

// Exit codes of the peer process (mapping_peer.cpp).
constexpr int kPeerOk = 0;
// These values have to stay equal to the exit codes the peer returns. RunPeer's own -1 cannot be
// confused with them, since an exit status is between 0 and 255.
constexpr int kPeerNotFound = 2;
constexpr int kPeerAlreadyExisted = 10;

// A name of this test process only, so that parallel runs do not meet.
std::string UniqueName() {
  // The name has digits only, because other characters are refused as names. With process id 1234
  // the first name is "1234101". As long as the suffix has three digits, two different process ids
  // cannot produce the same name.
  static int counter = 0;
  return std::to_string(getpid()) + std::to_string(100 + ++counter);
}

// Widens char by char, which is right for ASCII text such as the digit names used here.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

int RunPeer(const std::vector<std::string>& arguments) {
  // The arguments are copied because argv needs pointers to writable strings. The vector must not
  // grow once the pointers are taken, as they would dangle. The program path comes first and a
  // null pointer ends the list.
  std::vector<std::string> all{WIN32_MAPPING_PEER};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns an error number directly, so anything but 0 means that no peer was started
  // and there is nothing to wait for.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A peer that was ended by a signal has no exit code and is reported as -1 too.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Stores the length in the first four bytes and the text behind it, so "hello" takes 4 + 5 = 9
// bytes. The view must have room for both; the length is not checked here.
void WriteBlock(void* view, const std::string& bytes) {
  const auto count = static_cast<std::uint32_t>(bytes.size());
  std::memcpy(view, &count, sizeof(count));
  std::memcpy(static_cast<char*>(view) + 4, bytes.data(), bytes.size());
}

// Reads the layout that WriteBlock makes. The count is copied out with memcpy, so the view needs
// no particular type or alignment.
std::string ReadBlock(const void* view) {
  std::uint32_t count = 0;
  std::memcpy(&count, view, sizeof(count));
  return std::string(static_cast<const char*>(view) + 4, count);
}

// INVALID_HANDLE_VALUE asks for plain shared memory with no file behind it. The size goes into the
// low half, with the high half zero. A name already in use still gives a handle, and only the last
// error tells the difference.
HANDLE CreateNamed(const std::string& name, DWORD size) {
  return CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, Wide(name).c_str());
}

TEST(FileMappingTest, WrittenInOneProcessAndReadInAnother) {
  const std::string name = UniqueName();
  // Four bytes for the count and 64 for the text; the peer's answer of 15 characters needs 19
  // bytes in all.
  const HANDLE mapping = CreateNamed(name, 4 + 64);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  WriteBlock(view, "hello");
  // The peer compares the content with "hello" before it writes its answer. Its exit code
  // therefore proves the way there, and the block read afterwards proves the way back.
  EXPECT_EQ(RunPeer({"reply", name, "hello", "a longer answer"}), kPeerOk);
  EXPECT_EQ(ReadBlock(view), "a longer answer");
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_TRUE(CloseHandle(mapping));
}

TEST(FileMappingTest, ExistingNameGivesTheExistingMapping) {
  const std::string name = UniqueName();
  const HANDLE first = CreateNamed(name, 4096);
  auto* firstView = static_cast<char*>(MapViewOfFile(first, FILE_MAP_WRITE, 0, 0, 0));
  // The peer's create mode looks for exactly these six bytes when the name already exists, and
  // returns 10 only if it finds them.
  std::memcpy(firstView, "shared", 6);

  const HANDLE second = CreateNamed(name, 8192);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // The second call gives a handle of its own to the same mapping, so both handles have to be
  // closed.
  EXPECT_NE(second, first);
  const auto* secondView = static_cast<const char*>(MapViewOfFile(second, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(secondView, nullptr);
  EXPECT_EQ(std::string(secondView, 6), "shared");
  // The mapping keeps its own size, not the one asked for the second time.
  EXPECT_EQ(MapViewOfFile(second, FILE_MAP_READ, 0, 0, 8192), nullptr);

  EXPECT_EQ(RunPeer({"create", name}), kPeerAlreadyExisted);
  UnmapViewOfFile(firstView);
  UnmapViewOfFile(secondView);
  CloseHandle(first);
  CloseHandle(second);
}

TEST(FileMappingTest, NameGoesWithTheCreatorsLastHandleAndView) {
  const std::string name = UniqueName();
  const HANDLE mapping = CreateNamed(name, 100);
  const HANDLE opened = OpenFileMappingW(FILE_MAP_READ, FALSE, Wide(name).c_str());
  ASSERT_NE(opened, nullptr);
  const void* view = MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 0);
  // Both handles are closed first, so that the view alone keeps the name alive for the next check.
  CloseHandle(mapping);
  CloseHandle(opened);
  EXPECT_EQ(RunPeer({"open", name}), kPeerOk);  // the view still holds it
  UnmapViewOfFile(view);
  // With the view gone nothing holds the mapping, and the name has to be unknown to the peer as
  // well as to this process.
  EXPECT_EQ(RunPeer({"open", name}), kPeerNotFound);
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, Wide(name).c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileMappingTest, MappingMadeByAnotherProcessIsNotOurs) {
  // The peer creates and closes: its mapping is gone when it exits.
  const std::string name = UniqueName();
  EXPECT_EQ(RunPeer({"create", name}), kPeerOk);
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, Wide(name).c_str()), nullptr);
}

class MappingNameTest : public ::testing::TestWithParam<std::u16string> {};

// Creating and opening must refuse a name with the same error; a plain "not found" from the open
// call would not do.
TEST_P(MappingNameTest, IsRefused) {
  const std::u16string& name = GetParam();
  EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

// None of these is a run of 1 to 20 ASCII digits. Among them are separators, a sign, spaces on
// either side, the empty name and full-width digits. The 21 sevens are one digit over the length
// that LongestAcceptedName uses.
INSTANTIATE_TEST_SUITE_P(Escapes, MappingNameTest,
                         ::testing::Values(u"../x", u"a/b", u"", u"12a", u"-1", u" 12", u"12 ", u"1/../2", u"/12",
                                           u"Local\\12", u"\uFF11\uFF12", std::u16string(21, u'7'),
                                           std::u16string(4000, u'1')),
                         [](const auto& info) { return "name" + std::to_string(info.index); });

TEST(FileMappingTest, LongestAcceptedName) {
  std::u16string name = Wide(UniqueName());
  // Padding with zeros brings the name to exactly 20 digits, the longest form accepted.
  name.resize(20, u'0');
  const HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name.c_str());
  EXPECT_NE(mapping, nullptr);
  CloseHandle(mapping);
}

// One request for a view and the error it should end with. A byte count of 0 asks for everything
// from the offset to the end of the mapping.
struct ViewCase {
  const char* name;
  DWORD access;
  DWORD offset;
  SIZE_T bytes;
  DWORD error;  // ERROR_SUCCESS: the view is made
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const ViewCase& value, std::ostream* out) { *out << value.name; }

class MapViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(MapViewTest, StaysWithinTheMapping) {
  // Two allocation units and 100 bytes.
  const DWORD size = 2 * kAllocationGranularity + 100;
  const HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, nullptr);
  ASSERT_NE(mapping, nullptr);
  const ViewCase& view = GetParam();
  // The error is reset first so that the comparison below also holds for the successful cases,
  // where a leftover from an earlier call would otherwise show.
  SetLastError(ERROR_SUCCESS);
  void* base = MapViewOfFile(mapping, view.access, 0, view.offset, view.bytes);
  EXPECT_EQ(base != nullptr, view.error == ERROR_SUCCESS);
  EXPECT_EQ(GetLastError(), view.error);
  if (base != nullptr) UnmapViewOfFile(base);
  CloseHandle(mapping);
}

constexpr DWORD kUnit = kAllocationGranularity;
// The mapping ends at 2 * kUnit + 100, so 100 bytes from offset 2 * kUnit just fit and 101 do not.
// In "hugeLength" a plain sum of offset and length would wrap around to kUnit - 1 and look small
// enough, so the bounds check has to survive overflow.
INSTANTIATE_TEST_SUITE_P(
    Views, MapViewTest,
    ::testing::Values(ViewCase{"whole", FILE_MAP_ALL_ACCESS, 0, 0, ERROR_SUCCESS},
                      ViewCase{"exactSize", FILE_MAP_READ, 0, 2 * kUnit + 100, ERROR_SUCCESS},
                      ViewCase{"tailFromOffset", FILE_MAP_WRITE, 2 * kUnit, 100, ERROR_SUCCESS},
                      ViewCase{"onePastSize", FILE_MAP_READ, 0, 2 * kUnit + 101, ERROR_ACCESS_DENIED},
                      ViewCase{"pastSizeFromOffset", FILE_MAP_READ, 2 * kUnit, 101, ERROR_ACCESS_DENIED},
                      ViewCase{"offsetAtEnd", FILE_MAP_READ, 3 * kUnit, 0, ERROR_ACCESS_DENIED},
                      ViewCase{"hugeLength", FILE_MAP_READ, kUnit, SIZE_T(-1), ERROR_ACCESS_DENIED},
                      ViewCase{"unalignedOffset", FILE_MAP_READ, 4096, 0, ERROR_MAPPED_ALIGNMENT},
                      ViewCase{"copyAccess", FILE_MAP_COPY, 0, 0, ERROR_INVALID_PARAMETER}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileMappingTest, ReadOnlyHandleGivesNoWritableView) {
  const std::string name = UniqueName();
  const HANDLE mapping = CreateNamed(name, 16);
  // The mapping itself is writable, but this handle was opened for reading only, and the rights of
  // the handle decide which views it can give.
  const HANDLE reader = OpenFileMappingW(FILE_MAP_READ, FALSE, Wide(name).c_str());
  EXPECT_EQ(MapViewOfFile(reader, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  const void* view = MapViewOfFile(reader, FILE_MAP_READ, 0, 0, 0);
  EXPECT_NE(view, nullptr);
  UnmapViewOfFile(view);
  CloseHandle(reader);
  CloseHandle(mapping);
}

TEST(FileMappingTest, BadArgumentsAreRefused) {
  const std::u16string name = Wide(UniqueName());
  EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, 0x40, 0, 16, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A null file handle is an error, unlike INVALID_HANDLE_VALUE, which stands for "no file".
  EXPECT_EQ(CreateFileMappingW(nullptr, nullptr, PAGE_READWRITE, 0, 16, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MapViewOfFile(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x8888)), FILE_MAP_READ, 0, 0, 0),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // This handle is genuine but of another kind, so the call must check the type of the object and
  // not just that the handle exists.
  const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(MapViewOfFile(event, FILE_MAP_READ, 0, 0, 0), nullptr);
  CloseHandle(event);
  // The address of a local variable was never returned as a view, so it must be refused.
  int local = 0;
  EXPECT_FALSE(UnmapViewOfFile(&local));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
}

TEST(FileMappingTest, MappingIsNotWaitable) {
  const HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, nullptr);
  // The timeout of 0 makes the call return at once. The handle is valid but cannot be waited on,
  // so the result must be a failure and not a timeout.
  EXPECT_EQ(WaitForSingleObject(mapping, 0), WAIT_FAILED);
  EXPECT_FALSE(SetEvent(mapping));
  CloseHandle(mapping);
}

}  // namespace
