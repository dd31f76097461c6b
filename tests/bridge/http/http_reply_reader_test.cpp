/*
 * Checks HttpReplyReader, which takes the bytes of an HTTP reply as they arrive, keeps the head
 * and appends the decoded body to the caller's buffer. Each case is read twice by fresh readers,
 * first whole and then in small pieces, and both must end in the same state with the same body and
 * head. The cases cover the ways a body can end: a declared length, a last chunk, the end of the
 * connection, or a status that has no body. A separate test covers the lookup of fields by name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "bridge/http/http_reply_reader.h"

namespace {

using State = HttpReplyReader::State;

struct ReadCase {
  // Used as the test's name, so it must be unique and hold only letters, digits and underscores.
  const char* name;
  QByteArray bytes;
  // Whether End is called after the last byte. It matters most for a body without a length or
  // chunks, which nothing else can complete.
  bool connection_ends;
  State state;
  // 0 stands for a head that was not read to its end, or not accepted; ReadInPieces then compares
  // nothing of it.
  int status;
  // The expected fields in the order they came, with repeated names and their spelling kept.
  RawHeaderList headers;
  QByteArray body;
  // -1 when no length governs the body: none was sent, it was malformed, chunks took its place or
  // the status allows no body.
  qint64 content_length;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class HttpReplyReaderTest : public ::testing::TestWithParam<ReadCase> {
 protected:
  // Reads the case's bytes in pieces of |piece| bytes.
  void ReadInPieces(qsizetype piece) {
    const ReadCase& c = GetParam();
    HttpReplyReader reader;
    QByteArray body;
    // The loop goes on after the reader is complete or malformed, so Take must accept further
    // bytes in those states and add nothing to the body: with a length of 3, "abcdef" leaves
    // "abc".
    for (qsizetype at = 0; at < c.bytes.size(); at += piece) {
      // The last piece is cut to what is left, as sliced must stay inside the view: 10 bytes in
      // pieces of 4 are taken as 4, 4 and 2.
      reader.Take(QByteArrayView(c.bytes).sliced(at, std::min(piece, c.bytes.size() - at)), body);
    }
    // End turns a body that runs to the end of the connection from kBody into kComplete. A body
    // short of its length or its last chunk stays in kBody, which is how a caller can tell that it
    // was cut off.
    if (c.connection_ends) reader.End();
    EXPECT_EQ(reader.state(), c.state) << "pieces of " << piece;
    EXPECT_EQ(body, c.body) << "pieces of " << piece;
    // A malformed reply may still have a readable head. Status 0 marks the cases where the head
    // itself failed; a bad length or chunk comes with status 200, and its fields are compared
    // below.
    if (c.state == State::kHead || (c.state == State::kMalformed && c.status == 0)) {
      EXPECT_FALSE(reader.HasHead());
      return;
    }
    EXPECT_TRUE(reader.HasHead());
    EXPECT_EQ(reader.status(), c.status);
    EXPECT_EQ(reader.headers(), c.headers);
    EXPECT_EQ(reader.content_length(), c.content_length);
  }
};

TEST_P(HttpReplyReaderTest, ReadsTheReplyWhetherItComesWholeOrInPieces) {
  // One byte more than there are, so a single Take gets the whole reply.
  ReadInPieces(GetParam().bytes.size() + 1);
  // Byte by byte, each line end, chunk size and chunk is split at every possible place. Replies of
  // 4096 bytes or more go in pieces of 997, which takes far fewer calls.
  ReadInPieces(GetParam().bytes.size() < 4096 ? 1 : 997);
}

// A QByteArray and not a plain literal, so that + can join the header text of a case to it.
const QByteArray kOk = "HTTP/1.1 200 OK\r\n";

// Chunk sizes are hexadecimal: in "Chunks" the A announces the ten bytes 0123456789, and the
// extension after the semicolon is dropped. Equal repeated lengths count as one, while 3 and 4
// together are malformed. In "FieldsAsSent" a line that begins with a space continues the value
// before it, giving "one two"; the line without a colon and the name with a space are skipped, and
// the reply goes on. Interim 1xx replies leave no fields behind.
INSTANTIATE_TEST_SUITE_P(
    Replies, HttpReplyReaderTest,
    ::testing::Values(
        ReadCase{"Length",
                 kOk + "Content-Length: 3\r\n\r\nabc",
                 false,
                 State::kComplete,
                 200,
                 {{"Content-Length", "3"}},
                 "abc",
                 3},
        ReadCase{"BytesAfterTheLengthAreNotBody",
                 kOk + "Content-Length: 3\r\n\r\nabcdef",
                 false,
                 State::kComplete,
                 200,
                 {{"Content-Length", "3"}},
                 "abc",
                 3},
        ReadCase{"LengthCutShort",
                 kOk + "Content-Length: 5\r\n\r\nabc",
                 true,
                 State::kBody,
                 200,
                 {{"Content-Length", "5"}},
                 "abc",
                 5},
        ReadCase{"LengthRepeated",
                 kOk + "Content-Length: 3, 3\r\ncontent-length: 3\r\n\r\nabc",
                 false,
                 State::kComplete,
                 200,
                 {{"Content-Length", "3, 3"}, {"content-length", "3"}},
                 "abc",
                 3},
        ReadCase{"TwoLengths",
                 kOk + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
                 false,
                 State::kMalformed,
                 200,
                 {{"Content-Length", "3"}, {"Content-Length", "4"}},
                 "",
                 -1},
        ReadCase{"LengthNotANumber",
                 kOk + "Content-Length: 3x\r\n\r\nabc",
                 false,
                 State::kMalformed,
                 200,
                 {{"Content-Length", "3x"}},
                 "",
                 -1},
        ReadCase{"ZeroLength",
                 kOk + "Content-Length: 0\r\n\r\n",
                 false,
                 State::kComplete,
                 200,
                 {{"Content-Length", "0"}},
                 "",
                 0},
        ReadCase{"ToTheEndOfTheConnection",
                 kOk + "X-A: 1\r\n\r\nhello",
                 true,
                 State::kComplete,
                 200,
                 {{"X-A", "1"}},
                 "hello",
                 -1},
        ReadCase{
            "ToAnEndNotYetCome", kOk + "X-A: 1\r\n\r\nhello", false, State::kBody, 200, {{"X-A", "1"}}, "hello", -1},
        ReadCase{
            "Chunks",
            kOk + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\nA;name=\"v\"\r\n0123456789\r\n0\r\nX-T: 1\r\n\r\n",
            false,
            State::kComplete,
            200,
            {{"Transfer-Encoding", "chunked"}},
            "abc0123456789",
            -1},
        ReadCase{"ChunksWithBareLineFeeds",
                 kOk + "Transfer-Encoding: Chunked\r\n\r\n3\nabc\n0\n\n",
                 false,
                 State::kComplete,
                 200,
                 {{"Transfer-Encoding", "Chunked"}},
                 "abc",
                 -1},
        ReadCase{"ChunksWinOverALength",
                 kOk + "Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
                 false,
                 State::kComplete,
                 200,
                 {{"Content-Length", "1"}, {"Transfer-Encoding", "chunked"}},
                 "abc",
                 -1},
        ReadCase{"ChunkSizeNotANumber",
                 kOk + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\nZZ\r\n\r\n",
                 true,
                 State::kMalformed,
                 200,
                 {{"Transfer-Encoding", "chunked"}},
                 "abc",
                 -1},
        ReadCase{"ChunkSizeTooLong",
                 kOk + "Transfer-Encoding: chunked\r\n\r\n1000000000000000\r\nabc",
                 false,
                 State::kMalformed,
                 200,
                 {{"Transfer-Encoding", "chunked"}},
                 "",
                 -1},
        ReadCase{"ChunkLongerThanItsSize",
                 kOk + "Transfer-Encoding: chunked\r\n\r\n3\r\nabcd\r\n0\r\n\r\n",
                 false,
                 State::kMalformed,
                 200,
                 {{"Transfer-Encoding", "chunked"}},
                 "abc",
                 -1},
        ReadCase{"NoLastChunk",
                 kOk + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n",
                 true,
                 State::kBody,
                 200,
                 {{"Transfer-Encoding", "chunked"}},
                 "abc",
                 -1},
        ReadCase{"NoEndOfTrailers",
                 kOk + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n",
                 true,
                 State::kBody,
                 200,
                 {{"Transfer-Encoding", "chunked"}},
                 "abc",
                 -1},
        ReadCase{"AnotherTransferCoding",
                 kOk + "Transfer-Encoding: gzip, chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
                 false,
                 State::kMalformed,
                 200,
                 {{"Transfer-Encoding", "gzip, chunked"}},
                 "",
                 -1},
        ReadCase{"InterimRepliesArePassedOver",
                 "HTTP/1.1 100 Continue\r\nX-I: 1\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 1\r\n\r\nx",
                 false,
                 State::kComplete,
                 201,
                 {{"Content-Length", "1"}},
                 "x",
                 1},
        ReadCase{"NoContentHasNoBody",
                 "HTTP/1.1 204 No Content\r\nContent-Length: 3\r\n\r\nabc",
                 false,
                 State::kComplete,
                 204,
                 {{"Content-Length", "3"}},
                 "",
                 -1},
        ReadCase{"NoReason",
                 "HTTP/1.0 404\r\nContent-Length: 1\r\n\r\nx",
                 false,
                 State::kComplete,
                 404,
                 {{"Content-Length", "1"}},
                 "x",
                 1},
        ReadCase{"FieldsAsSent",
                 kOk + "X-A:  one  \r\n two\r\nnot a field\r\nBad Name: x\r\nX-Empty:\r\nX-A: again\r\n\r\n",
                 true,
                 State::kComplete,
                 200,
                 {{"X-A", "one two"}, {"X-Empty", ""}, {"X-A", "again"}},
                 "",
                 -1},
        ReadCase{"NotHttp", "ICY 200 OK\r\n\r\n", false, State::kMalformed, 0, {}, "", -1},
        ReadCase{"HeadNotYetWhole", kOk + "X-A: 1\r\n", true, State::kHead, 0, {}, "", -1},
        ReadCase{"HeadTooLarge",
                 kOk + "X-A: " + QByteArray(HttpReplyReader::kLargestHead, 'a') + "\r\n\r\n",
                 false,
                 State::kMalformed,
                 0,
                 {},
                 "",
                 -1}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(HttpReplyReaderFieldsTest, JoinsTheValuesOfOneNameInAnyCase) {
  HttpReplyReader reader;
  QByteArray body;
  reader.Take("HTTP/1.1 302 Found\r\nLocation: /a\r\nX-B: 1\r\nlocation: /b\r\n\r\n", body);
  // The values come in the order they arrived, joined by a comma and a space. Two Location fields
  // therefore give one text that is neither of the two.
  EXPECT_EQ(reader.FieldValues("LOCATION"), "/a, /b");
  // An absent name gives an empty text, the same as a field sent without a value.
  EXPECT_EQ(reader.FieldValues("X-C"), "");
}

}  // namespace
