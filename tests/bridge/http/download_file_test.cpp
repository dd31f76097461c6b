/*
 * Checks how a download's reply becomes a file name, a file type and a refusal text.
 * DownloadFileName works from the Content-Disposition value and the URL, FileExtension cuts the
 * type from a name, and IsAcceptedFileType judges that type for an application. The names and
 * types are tables whose rows run as separate tests and share no state.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "bridge/http/download_file.h"

namespace {

// An empty content_disposition leaves the URL as the source of the name. An empty file_name is the
// result when neither source gives a usable one.
struct NameCase {
  const char* content_disposition;
  const char* url;
  const char* file_name;
};

// GoogleTest finds this by the argument's type and prints a failing row with it, where it would
// otherwise show the struct's raw bytes.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.content_disposition << " " << c.url; }

class DownloadFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DownloadFileNameTest, IsAPlainBaseName) {
  const NameCase& c = GetParam();
  EXPECT_EQ(DownloadFileName(c.content_disposition, QUrl(QString::fromUtf8(c.url))).toStdString(), c.file_name)
      << c.content_disposition << " " << c.url;
}

// Escapes are decoded once, and before directories are cut off: ..%2F..%2Fetc%2Fx.pptx becomes
// ../../etc/x.pptx and then x.pptx, while a%2520b.ppt stays a%20b.ppt. A backslash separates
// directories too. An empty name, or one that begins with a control character, gives way to the
// URL's, and filename*= is not read as a name.
INSTANTIATE_TEST_SUITE_P(
    Replies, DownloadFileNameTest,
    ::testing::Values(NameCase{"attachment; filename=x.pptx", "http://h/get?id=1", "x.pptx"},
                      NameCase{"", "http://h/files/report%20final.ppt", "report final.ppt"},
                      NameCase{"", "http://h/files/a%2520b.ppt", "a%20b.ppt"},
                      NameCase{"attachment; filename=\"x.pptx\"; size=3", "http://h/d", "x.pptx"},
                      NameCase{"attachment; filename=\"a;b \\\"c\\\".pptx\"", "http://h/d", "a;b c.pptx"},
                      NameCase{"attachment; filename=a\"b.pptx", "http://h/d", "ab.pptx"},
                      NameCase{"attachment; filename=..%2F..%2Fetc%2Fx.pptx", "http://h/d", "x.pptx"},
                      NameCase{"attachment; filename=C:\\docs\\x.pptx", "http://h/d", "x.pptx"},
                      NameCase{"attachment; filename=%E6%8A%A5%E5%91%8A.pptx", "http://h/d", "报告.pptx"},
                      NameCase{"attachment; filename=\"\"", "http://h/a/b.ppt", "b.ppt"},
                      NameCase{"attachment; filename=..", "http://h/a/..%2F", ""},
                      NameCase{"inline; filename*=UTF-8''x.pptx", "http://h/y.ppt", "y.ppt"},
                      NameCase{"", "http://h/", ""},
                      // The name ends at its first control character, so the type checked
                      // is the type the host opens.
                      NameCase{"attachment; filename=evil.exe%00.pptx", "http://h/d", "evil.exe"},
                      NameCase{"attachment; filename=\"evil.exe%0D%0A.pptx\"", "http://h/d", "evil.exe"},
                      NameCase{"attachment; filename=x.ppt%0Ax", "http://h/d", "x.ppt"},
                      NameCase{"attachment; filename=a%09b.pptx", "http://h/d", "a"},
                      NameCase{"attachment; filename=a%7Fb.pptx", "http://h/d", "a"},
                      NameCase{"attachment; filename=a%C2%85b.pptx", "http://h/d", "a"},
                      NameCase{"attachment; filename=%00.pptx", "http://h/d.ppt", "d.ppt"},
                      NameCase{"", "http://h/files/evil.exe%00.pptx", "evil.exe"}));

// Without a dot the whole name is the result, so a type check on README sees "README" and not an
// empty type.
TEST(FileExtensionTest, IsWhatFollowsTheLastDotOrTheWholeName) {
  EXPECT_EQ(FileExtension("x.pptx"), "pptx");
  EXPECT_EQ(FileExtension("a.tar.gz"), "gz");
  EXPECT_EQ(FileExtension("README"), "README");
  EXPECT_EQ(FileExtension(""), "");
}

struct TypeCase {
  const char* app;
  const char* extension;
  bool accepted;
};

void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.app << " " << c.extension; }

class AcceptedFileTypeTest : public ::testing::TestWithParam<TypeCase> {};

// Both texts are compared with their case: PPTX is refused for pres, and Pres is not taken for
// pres. Like the empty name, Pres has no list of types, so even exe passes.
TEST_P(AcceptedFileTypeTest, DependsOnTheApplication) {
  EXPECT_EQ(IsAcceptedFileType(GetParam().app, GetParam().extension), GetParam().accepted)
      << GetParam().app << " " << GetParam().extension;
}

INSTANTIATE_TEST_SUITE_P(Applications, AcceptedFileTypeTest,
                         ::testing::Values(TypeCase{"pres", "pptx", true}, TypeCase{"pres", "ppt", true},
                                           TypeCase{"pres", "PPTX", false}, TypeCase{"pres", "docx", false},
                                           TypeCase{"tav", "xlsx", true}, TypeCase{"tav", "pptx", false},
                                           TypeCase{"orb", "orbt", true}, TypeCase{"orb", "html", true},
                                           TypeCase{"orb", "xls", false}, TypeCase{"Pres", "exe", true},
                                           TypeCase{"", "anything", true}));

// The text is built from the extension alone: pptx gets one here although pres accepts that type.
TEST(UnsupportedFileTypeTextTest, FollowsTheExtension) {
  EXPECT_EQ(UnsupportedFileTypeText("pptx"), QString::fromUtf8("pptx文件暂不支持"));
}

}  // namespace
