#include <gtest/gtest.h>

#include <ostream>

#include "bridge/http/reply_json.h"

namespace {

struct ReplyCase {
  const char* what;
  RawHeaderList headers;
  QByteArray body;
  const char* json;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.what; }

class ReplyToJsonTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyToJsonTest, WritesTheExactText) {
  EXPECT_EQ(ReplyToJson(GetParam().headers, GetParam().body).toStdString(), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyToJsonTest,
    ::testing::Values(
        ReplyCase{"nothing", {}, {}, "{\"Headers\": {}}"},
        ReplyCase{"two headers and no body",
                  {{"Content-Type", "text/plain"}, {"X-A", "1"}},
                  {},
                  "{\"Headers\": {\"Q29udGVudC1UeXBl\":\"dGV4dC9wbGFpbg==\",\"WC1B\":\"MQ==\"}}"},
        ReplyCase{"a header and a body", {{"X-A", "1"}}, "ok", "{\"Headers\": {\"WC1B\":\"MQ==\"}, \"Body\":\"b2s=\"}"},
        ReplyCase{"a body only", {}, "ok", "{\"Headers\": {}, \"Body\":\"b2s=\"}"}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

struct Base64Case {
  QByteArray bytes;
  const char* base64;
};

void PrintTo(const Base64Case& c, std::ostream* out) { *out << c.bytes.toHex().toStdString(); }

class Base64Utf8Test : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Utf8Test, TakesEachByteAsOneCharacterAndKeepsZeroBytes) {
  EXPECT_EQ(Base64Utf8(GetParam().bytes).toStdString(), GetParam().base64);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Base64Utf8Test,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"ok", "b2s="},
                                           Base64Case{QByteArray("a\0b", 3), "YQBi"},
                                           // 0xE4 is the character U+00E4, C3 A4 in UTF-8.
                                           Base64Case{"\xE4", "w6Q="}));

}  // namespace
