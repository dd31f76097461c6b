/*
 * Checks how libraries are found, counted and released, and how the folder for temporary files is
 * worked out. A loaded module is identified by calling its exported function, which must answer
 * 42, so a handle alone does not count as success. Two kinds of state belong to the whole process
 * here: the current folder, which is put back after use, and TMPDIR, which the temp path tests set
 * themselves and do not take as they find it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

#include "platform/win32/win32.h"

namespace {

using AnswerFunction = int (*)();

// A missing export gives -1, so the comparison with 42 fails in the test and no null pointer is
// called.
int CallAnswer(HMODULE module) {
  const FARPROC proc = GetProcAddress(module, "TestModuleAnswer");
  return proc != nullptr ? reinterpret_cast<AnswerFunction>(proc)() : -1;
}

// The test module lies in modules/sample/ next to the test executable.
class LoadLibraryNameTest : public ::testing::TestWithParam<std::u16string> {};

TEST_P(LoadLibraryNameTest, FindsModuleRelativeToTheExecutable) {
  const HMODULE module = LoadLibraryW(GetParam().c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(CallAnswer(module), 42);
  EXPECT_TRUE(FreeLibrary(module));
}

// The four forms lead to the same file: forward slashes, backslashes, the suffix written out, and
// a detour through "..". The loader has to convert separators and add ".so" only where it is
// missing.
INSTANTIATE_TEST_SUITE_P(Forms, LoadLibraryNameTest,
                         ::testing::Values(u"modules/sample/win32_test_module", u"modules\\sample\\win32_test_module",
                                           u"modules/sample/win32_test_module.so",
                                           u"modules/../modules/sample/win32_test_module"),
                         [](const auto& info) { return "form" + std::to_string(info.index); });

TEST(LoadLibraryTest, AbsolutePathAndNarrowName) {
  const HMODULE module = LoadLibraryA(WIN32_TEST_MODULE);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(CallAnswer(module), 42);
  FreeLibrary(module);
}

TEST(LoadLibraryTest, FallsBackToTheCurrentFolder) {
  QTemporaryDir folder;
  // The copy lies in a fresh temporary folder under a name of its own, so the bare name can be
  // found only through the current folder.
  ASSERT_TRUE(QFile::copy(QStringLiteral(WIN32_TEST_MODULE), folder.filePath(QStringLiteral("copied_module.so"))));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  const HMODULE module = LoadLibraryW(u"copied_module");
  // The old folder is restored before the assertions. A failed ASSERT leaves the test at once, and
  // the process would be left in a folder that QTemporaryDir deletes.
  QDir::setCurrent(previous);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(CallAnswer(module), 42);
  FreeLibrary(module);
}

TEST(LoadLibraryTest, SameLibraryGivesSameHandleAndCountsLoads) {
  const HMODULE first = LoadLibraryW(u"modules/sample/win32_test_module");
  // One load uses a relative name and the other an absolute path, yet both must give one handle.
  // Two loads need two releases: the count goes 2, 1, 0, and the third release fails.
  const HMODULE second = LoadLibraryA(WIN32_TEST_MODULE);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(CallAnswer(second), 42);  // still loaded once
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_FALSE(FreeLibrary(second));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(LoadLibraryTest, FailuresAreReported) {
  EXPECT_EQ(LoadLibraryW(u"modules/sample/no_such_module"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  // A trailing dot means "no suffix": the file without ".so" does not exist.
  EXPECT_EQ(LoadLibraryW(u"modules/sample/win32_test_module."), nullptr);
  EXPECT_EQ(LoadLibraryW(nullptr), nullptr);

  const HMODULE module = LoadLibraryW(u"modules/sample/win32_test_module");
  EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  // A small integer in place of the name pointer asks for an export by ordinal. Here that must
  // give null, and the value must not be read as an address.
  EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(1))), nullptr);
  FreeLibrary(module);
  EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x99990)), "TestModuleAnswer"),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

struct TempCase {
  const char* name;
  const char* tmpdir;  // null: unset
  std::u16string expected;
};

void PrintTo(const TempCase& value, std::ostream* out) { *out << value.name; }

class TempPathTest : public ::testing::TestWithParam<TempCase> {};

// Each case sets or removes TMPDIR itself, so the outcome does not depend on the order of the
// cases or on the environment of the run.
TEST_P(TempPathTest, EndsWithSlash) {
  if (GetParam().tmpdir != nullptr) {
    setenv("TMPDIR", GetParam().tmpdir, 1);
  } else {
    unsetenv("TMPDIR");
  }
  WCHAR buffer[64];
  const DWORD length = GetTempPathW(64, buffer);
  EXPECT_EQ(std::u16string(buffer, length), GetParam().expected);
  // The returned length leaves out the closing zero, so the zero is found exactly at that index.
  EXPECT_EQ(buffer[length], u'\0');
}

// An empty variable counts as unset and leads to /tmp/. A slash is added only when the value does
// not already end with one.
INSTANTIATE_TEST_SUITE_P(Environment, TempPathTest,
                         ::testing::Values(TempCase{"unset", nullptr, u"/tmp/"}, TempCase{"empty", "", u"/tmp/"},
                                           TempCase{"plain", "/var/tmp", u"/var/tmp/"},
                                           TempCase{"withSlash", "/scratch/", u"/scratch/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TempPathTest, SmallBufferGetsNothingAndLearnsTheSize) {
  setenv("TMPDIR", "/var/tmp", 1);
  WCHAR buffer[4] = {u'x', u'x', u'x', u'x'};
  // On success the result leaves out the zero, but with too small a buffer it is the size needed:
  // 9 characters and the zero make 10. The untouched 'x' shows that no partial path was written.
  EXPECT_EQ(GetTempPathW(4, buffer), 10u);  // "/var/tmp/" and the zero
  EXPECT_EQ(buffer[0], u'x');
  EXPECT_EQ(GetTempPathW(0, nullptr), 10u);
}

}  // namespace
