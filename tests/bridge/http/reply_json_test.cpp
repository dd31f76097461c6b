/*
 * Pins the JSON text that carries a reply's headers and body, and the Base64 encoding of single
 * byte strings. Small replies are compared character by character; replies near the header size
 * limit are parsed back instead, to see which headers survived. Header names, header values and
 * the body all appear as Base64 in the text.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <ostream>
#include <vector>

#include "bridge/http/reply_json.h"

namespace {

struct ReplyCase {
  const char* what;
  RawHeaderList headers;
  QByteArray body;
  const char* json;
};

// GoogleTest finds this overload by argument type and prints the short description when a case
// fails, in place of the raw struct.
void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.what; }

class ReplyToJsonTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyToJsonTest, WritesTheExactText) {
  // Comparing text and not parsed JSON also fixes the spacing: a space follows the colon of
  // "Headers" but not that of "Body".
  EXPECT_EQ(ReplyToJson(GetParam().headers, GetParam().body).toStdString(), GetParam().json);
}

// Without headers the "Headers" object is still written, as {}, while an empty body leaves out the
// "Body" key altogether.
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
      // GoogleTest does not accept spaces in a parameter's test name, so "a body only" becomes
      // a_body_only. The results must also stay unique within the suite.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// A header of |value_bytes| 'v's: its pair takes 4 + 4 + value_bytes / 3 * 4
// characters of the text ("WC1B" is X-A).
QPair<QByteArray, QByteArray> Header(const QByteArray& name, qsizetype value_bytes) {
  return {name, QByteArray(value_bytes, 'v')};
}

TEST(ReplyToJsonBoundTest, LeavesOutTheHeadersThatDoNotFitAndKeepsTheOthers) {
  // "WC1B":"<Base64>" takes 9 characters more than the value's Base64.
  const qsizetype fitting = (kLargestReplyHeadersText - 9) / 4 * 3;
  struct Case {
    const char* what;
    RawHeaderList headers;
    std::vector<QByteArray> kept;
  };
  // The value length is a multiple of 3, so its Base64 has no padding, and 3 more bytes add 4
  // characters, more than the rounding down left over. A header that does not fit is skipped and
  // later ones are still tried. In the last case 6 bytes fewer free 8 characters: X-B, whose value
  // needs 4, is left out, while the empty X-C after it is kept.
  const std::vector<Case> cases = {
      {"one header of the largest size", {Header("X-A", fitting)}, {"X-A"}},
      {"one header too large", {Header("X-A", fitting + 3)}, {}},
      {"a large header between small ones",
       {Header("X-B", 1), Header("X-A", fitting), Header("X-C", 1)},
       {"X-B", "X-C"}},
      {"headers up to the last character",
       {Header("X-A", fitting - 6), Header("X-B", 3), Header("X-C", 0)},
       {"X-A", "X-C"}},
  };
  for (const Case& c : cases) {
    const QJsonObject reply = QJsonDocument::fromJson(ReplyToJson(c.headers, "body").toUtf8()).object();
    std::vector<QByteArray> kept;
    for (const QString& name : reply.value("Headers").toObject().keys())
      kept.push_back(QByteArray::fromBase64(name.toLatin1()));
    // The object's keys come back in the order of their Base64 text, so the decoded names are
    // sorted to match the ascending expected lists. Header order is therefore not checked here.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, c.kept) << c.what;
    // The body must arrive whole even when headers were left out.
    EXPECT_EQ(reply.value("Body").toString(), "Ym9keQ==") << c.what;
  }
}

struct Base64Case {
  QByteArray bytes;
  const char* base64;
};

void PrintTo(const Base64Case& c, std::ostream* out) { *out << c.bytes.toHex().toStdString(); }

class Base64Utf8Test : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64Utf8Test, TakesEachByteAsOneCharacterAndKeepsZeroBytes) {
  EXPECT_EQ(Base64Utf8(GetParam().bytes).toStdString(), GetParam().base64);
}

// The explicit length 3 keeps the zero byte and the b after it; a plain literal would end at the
// zero. YQBi decodes to 61 00 62.
INSTANTIATE_TEST_SUITE_P(Bytes, Base64Utf8Test,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"ok", "b2s="},
                                           Base64Case{QByteArray("a\0b", 3), "YQBi"},
                                           // 0xE4 is the character U+00E4, C3 A4 in UTF-8.
                                           Base64Case{"\xE4", "w6Q="}));

}  // namespace
