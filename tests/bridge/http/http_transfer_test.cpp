// The HTTP transfers end to end: a page's script run starts a download or an
// upload from inside a host call (as the presentation wrappers do), against
// a server on 127.0.0.1 that the test runs; the page's callbacks record what
// they were given.
#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bridge/browsers/browser_registry.h"
#include "bridge/http/http_reply.h"
#include "bridge/http/http_request.h"
#include "bridge/http/loading_dialog.h"
#include "bridge/http/shm_block.h"
#include "host/interfaces/vel/zrt.h"
#include "platform/win32/win32.h"
#include "tests/support/bridge_test_support.h"
#include "tests/support/local_http_server.h"

namespace http_test {
namespace {

// The page's callbacks: each records its name and arguments, an object
// argument as JSON text.
constexpr char kPageScript[] = R"(
function done(block, reply) { t.Record('done|' + block + '|' + JSON.stringify(reply)); }
function uploaded(reply) { t.Record('uploaded|' + reply); }
function failed(text) { t.Record('failed|' + text); }
)";

// The reply text's headers, decoded, by name.
std::map<QByteArray, QByteArray> DecodedHeaders(const QJsonObject& reply) {
  // The callers look names up with [], which gives an empty value for an absent header, so a
  // missing one fails its comparison and nothing worse.
  std::map<QByteArray, QByteArray> headers;
  const QJsonObject encoded = reply.value("Headers").toObject();
  for (auto it = encoded.begin(); it != encoded.end(); ++it) {
    // Both the name and the value are base64 in the reply text.
    headers[QByteArray::fromBase64(it.key().toLatin1())] = QByteArray::fromBase64(it.value().toString().toLatin1());
  }
  return headers;
}

// Text that is not a JSON object gives an empty object, so a bad reply shows up as missing keys in
// the checks that follow.
QJsonObject ParseObject(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

// Opens one page with the callbacks above and gives the tests a way to start transfers from inside
// its script run. The recorded order is the main evidence: "run end" is written by the script
// itself, so a callback recorded after it ran once the script had finished.
class HttpTransferTest : public bridge_test::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // The application name decides which file types a download accepts; pres takes the ppt and
    // pptx names that most tests use.
    zrt::setAppName("pres");
    page_ = OpenAddin("transfers", kPageScript);
    ASSERT_GT(page_, 0);
  }
  void TearDown() override {
    // RefusedDownloadTest picks other names, and the setting does not belong to the fixture, so it
    // is put back for whatever test comes next.
    zrt::setAppName("pres");
    BridgeTest::TearDown();
  }

  // One script run of the page: a host call that runs |body| on the host
  // thread, then the record "run end".
  void DuringRun(std::function<void()> body) {
    // The hook ignores the method name and the result slot: body does its work while the script
    // waits in t.Host. Results come back through variables that body captures.
    object_->set_host_hook([&](const QString&, VARIANT*) { body(); });
    ASSERT_EQ(Execute(page_, "t.Host('transfer'); t.Record('run end');"), 0);
    object_->set_host_hook(nullptr);
  }
  // The id of the page whose run is in progress, as the wrappers read it.
  static int CurrentPage() { return GetService()->GetBrowsersSession()->GetCurrentBrowserId(); }

  // A download inside a run; |while_dialog_shows| runs in the loading
  // dialog's event loop, first thing.
  QString Download(const QString& url, QString& file_name, const QString& on_success = "done",
                   const QString& on_error = "failed", std::function<void()> while_dialog_shows = {}) {
    QString block;
    DuringRun([&] {
      // Set before the download starts, since DownloadUrlToShm returns when the transfer is over.
      // A timer of 0 ms cannot fire until an event loop runs, and the next one to run is the
      // dialog's.
      if (while_dialog_shows) QTimer::singleShot(0, while_dialog_shows);
      // Returns the new block's name, or an empty text when there is none. file_name is filled by
      // reference, for most failures as well.
      block = ZHttpRequest::DownloadUrlToShm(url, CurrentPage(), on_success, on_error, file_name);
    });
    return block;
  }

  // An upload of |bytes| inside a run; whether it started.
  bool Upload(const QByteArray& bytes, const QString& url) {
    // The upload goes on after the run, so the caller waits for its callback with WaitForRecords.
    // A download needs no wait: its callback has run by the time Execute returns.
    const QString block = CreateShmBlock(bytes);
    bool started = false;
    DuringRun([&] {
      started = ZHttpRequest::StartUploadFromShm("deck.pptx", block, url, "file", CurrentPage(), "uploaded", "failed");
    });
    return started;
  }

  // The reply text that the page's callback |record| got after |prefix|.
  static QJsonObject ReplyOf(const QString& record, const QString& prefix) {
    // A wrong prefix marks the test as failed but does not stop it. The rest of the text then most
    // likely parses to an empty object.
    EXPECT_TRUE(record.startsWith(prefix)) << record.toStdString();
    return ParseObject(record.mid(prefix.size()));
  }

  // Returns a copy, so a list taken earlier does not grow when later callbacks record.
  std::vector<QString> Records() const { return object_->records(); }
  // Keeps the event loop turning while it waits, because an upload's completion reaches the page
  // through it. The count includes "run end": an upload with one callback waits for 2.
  void WaitForRecords(std::size_t count) {
    bridge_test::PumpUntil([&] { return Records().size() >= count; }, "the page's callbacks");
  }

  int page_ = -1;
};

TEST_F(HttpTransferTest, ADownloadFillsANewBlockAndCallsTheSuccessFunctionAfterTheRun) {
  // The length is given because of the zero byte: from the literal alone the array would end after
  // "PK". P, K, the bytes 0 and 3 and "slides" make 10.
  const QByteArray document("PK\0\3slides", 10);
  LocalHttpServer server([&](const ReceivedRequest&) {
    return Reply(200, "OK", {{"Content-Disposition", "attachment; filename=x.pptx"}}, document);
  });
  QString file_name;
  const QString block = Download(server.Url("/files/get?id=7"), file_name);

  ASSERT_FALSE(block.isEmpty());
  EXPECT_EQ(ReadShmBlock(block), document);
  EXPECT_EQ(file_name, "x.pptx");

  const std::vector<ReceivedRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/files/get?id=7");
  EXPECT_EQ(requests[0].Header("User-Agent"), ZHttpRequest::kUserAgent);
  // Asks the server not to compress, as the body's bytes go into the block as the document itself.
  EXPECT_EQ(requests[0].Header("Accept-Encoding"), "identity");

  const std::vector<QString> records = Records();
  ASSERT_EQ(records.size(), 2u);
  // The download was over before the script went on, yet its callback comes after this record:
  // completions wait for the end of the run.
  EXPECT_EQ(records[0], "run end");
  const QString prefix = "done|" + block + "|";
  ASSERT_TRUE(records[1].startsWith(prefix)) << records[1].toStdString();
  const QJsonObject reply = ParseObject(records[1].mid(prefix.size()));
  // The document is in the block, so the success text carries the headers alone.
  EXPECT_FALSE(reply.contains("Body"));
  EXPECT_EQ(DecodedHeaders(reply)["Content-Disposition"], "attachment; filename=x.pptx");
}

struct RefusedCase {
  const char* app;
  const char* content_disposition;
  const char* path;
  const char* file_name;
  // The whole record that the error function leaves, with its "failed|" in front.
  const char* refusal;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.app << " " << c.file_name; }

class RefusedDownloadTest : public HttpTransferTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDownloadTest, MakesNoBlockAndCallsTheErrorFunctionWithTheExtension) {
  const RefusedCase& c = GetParam();
  // Must come before the download, which checks the type against the current application.
  zrt::setAppName(c.app);
  LocalHttpServer server([&](const ReceivedRequest&) {
    HeaderList headers;
    // An empty text means that the header is not sent at all, which leaves the name to the URL.
    if (*c.content_disposition)
      headers.append(qMakePair(QByteArray("Content-Disposition"), QByteArray(c.content_disposition)));
    // The status is 200 and the body whole, so the file type is the one reason left for a refusal.
    return Reply(200, "OK", headers, "bytes");
  });
  QString file_name;
  EXPECT_EQ(Download(server.Url(c.path), file_name), "");
  // The name is handed back although no block was made.
  EXPECT_EQ(file_name.toStdString(), c.file_name);
  EXPECT_EQ(Records(), (std::vector<QString>{"run end", QString::fromUtf8(c.refusal)}));
}

// The script-like name decodes to x.');t.Record('pwned');(' and its extension is what follows the
// last dot, Record('pwned');('. Had it run as script, a record "pwned" of its own would appear.
// For the path "/" both name and extension are empty, and the message has nothing in front of its
// fixed text.
INSTANTIATE_TEST_SUITE_P(
    Types, RefusedDownloadTest,
    ::testing::Values(RefusedCase{"tav", "attachment; filename=x.pptx", "/d", "x.pptx", "failed|pptx文件暂不支持"},
                      RefusedCase{"pres", "", "/pages/index.html", "index.html", "failed|html文件暂不支持"},
                      RefusedCase{"pres", "", "/", "", "failed|文件暂不支持"},
                      // A name made to end the script's string literal reaches the page
                      // as text.
                      RefusedCase{"pres", "attachment; filename=x.%27%29%3Bt.Record(%27pwned%27)%3B(%27", "/d",
                                  "x.');t.Record('pwned');('", "failed|Record('pwned');('文件暂不支持"},
                      // The name the host would open ends at the zero byte: its type is
                      // the one checked.
                      RefusedCase{"pres", "attachment; filename=evil.exe%00.pptx", "/d", "evil.exe",
                                  "failed|exe文件暂不支持"}));

TEST_F(HttpTransferTest, AServerErrorCallsTheErrorFunctionWithTheReply) {
  LocalHttpServer server([](const ReceivedRequest&) {
    return Reply(404, "Not Found", {{"X-Why", "gone"}}, "missing");
  });
  QString file_name;
  // pptx is a type that pres accepts, so the status 404 is what makes this fail.
  EXPECT_EQ(Download(server.Url("/decks/q3.pptx"), file_name), "");
  EXPECT_EQ(file_name, "q3.pptx");

  const std::vector<QString> records = Records();
  ASSERT_EQ(records.size(), 2u);
  ASSERT_TRUE(records[1].startsWith("failed|")) << records[1].toStdString();
  // 7 is the length of "failed|".
  const QJsonObject reply = ParseObject(records[1].mid(7));
  // On a server error the text does carry the body, in base64, since no block holds it.
  EXPECT_EQ(QByteArray::fromBase64(reply.value("Body").toString().toLatin1()), "missing");
  EXPECT_EQ(DecodedHeaders(reply)["X-Why"], "gone");
}

// Lets a test write the status line, headers and framing itself, broken ones included. The bytes
// must hold no zero byte if they come from a plain literal, which would end there.
CannedReply RawReply(const QByteArray& bytes) {
  CannedReply reply;
  reply.raw = bytes;
  return reply;
}

TEST_F(HttpTransferTest, AChunkedBodyThatEndsWithItsLastChunkFillsABlock) {
  // The first chunk's 5 bytes are P, K, 3, 4 and a, the last of these a letter and the two before
  // it control bytes. The second adds "bcd" after an extension that is passed over. The block gets
  // those 8 bytes with no sizes, extension or trailer among them.
  LocalHttpServer server([](const ReceivedRequest&) {
    return RawReply(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-Deck: whole\r\n\r\n"
        "5\r\nPK\3\4a\r\n3;part=2\r\nbcd\r\n0\r\nX-Trailer: t\r\n\r\n");
  });
  QString file_name;
  const QString block = Download(server.Url("/deck.pptx"), file_name);
  EXPECT_EQ(ReadShmBlock(block), QByteArray("PK\3\4abcd"));
  const std::vector<QString> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(DecodedHeaders(ReplyOf(records[1], "done|" + block + "|"))["X-Deck"], "whole");
}

// Replies whose body cannot be the document: framing that breaks off, an
// end before the last chunk or the declared length, or an encoding that the
// request did not ask for.
struct IncompleteCase {
  // Used as the test's name: unique, and only letters, digits and underscores.
  const char* name;
  QByteArray body_and_framing;  // after the status line and an X-Deck header
};

void PrintTo(const IncompleteCase& c, std::ostream* out) { *out << c.name; }

class IncompleteBodyTest : public HttpTransferTest, public ::testing::WithParamInterface<IncompleteCase> {};

TEST_P(IncompleteBodyTest, MakesNoBlockAndCallsTheErrorFunctionWithTheReply) {
  LocalHttpServer server([](const ReceivedRequest&) {
    // The head is a plain 200 in each row, so what fails is the body. GetParam is static, which is
    // why the lambda can call it without capturing the test.
    return RawReply("HTTP/1.1 200 OK\r\nX-Deck: cut\r\n" + GetParam().body_and_framing);
  });
  QString file_name;
  EXPECT_EQ(Download(server.Url("/deck.pptx"), file_name), "");
  EXPECT_EQ(file_name, "deck.pptx");
  const std::vector<QString> records = Records();
  ASSERT_EQ(records.size(), 2u);
  // The head arrived whole before the body broke off, and the error function still gets its
  // headers.
  EXPECT_EQ(DecodedHeaders(ReplyOf(records[1], "failed|"))["X-Deck"], "cut");
}

// PKabc is 5 bytes. A chunk size of 10 is hexadecimal and promises 16, so the end comes 11 bytes
// early; a Content-Length of 10 is decimal and lacks 5. In "ChunkLongerThanItsSize" XY stands
// where the line end must be. "Encoded" is complete by its length and is refused for its
// Content-Encoding alone.
INSTANTIATE_TEST_SUITE_P(
    Bodies, IncompleteBodyTest,
    ::testing::Values(
        IncompleteCase{"ChunkSizeNotANumber", "Transfer-Encoding: chunked\r\n\r\n5\r\nPKabc\r\nZZ\r\nrest\r\n"},
        IncompleteCase{"ChunkSizeNotANumberThenAnEmptyLine",
                       "Transfer-Encoding: chunked\r\n\r\n5\r\nPKabc\r\nZZ\r\n\r\n"},
        IncompleteCase{"ChunkLongerThanItsSize", "Transfer-Encoding: chunked\r\n\r\n5\r\nPKabcXY3\r\nabc\r\n0\r\n\r\n"},
        IncompleteCase{"EndBeforeTheLastChunk", "Transfer-Encoding: chunked\r\n\r\n5\r\nPKabc\r\n"},
        IncompleteCase{"EndInsideAChunk", "Transfer-Encoding: chunked\r\n\r\n10\r\nPKabc"},
        IncompleteCase{"EndBeforeTheDeclaredLength", "Content-Length: 10\r\n\r\nPKabc"},
        IncompleteCase{"Encoded", "Content-Encoding: gzip\r\nContent-Length: 5\r\n\r\nPKabc"}),
    [](const ::testing::TestParamInfo<IncompleteCase>& info) { return std::string(info.param.name); });

TEST_F(HttpTransferTest, ARedirectedDownloadFillsABlockFromTheReplyAtTheEnd) {
  LocalHttpServer server([](const ReceivedRequest& request) {
    // The Location is relative: against /start it resolves to /files/deck.pptx. The body "moved"
    // must not end up in the block.
    if (request.target == "/start") return Reply(302, "Found", {{"Location", "files/deck.pptx"}}, "moved");
    return Reply(200, "OK", {{"X-Hop", "last"}}, "deck");
  });
  QString file_name;
  const QString block = Download(server.Url("/start"), file_name);
  EXPECT_EQ(ReadShmBlock(block), QByteArray("deck"));
  // The name comes from the URL that finally answered, not from /start.
  EXPECT_EQ(file_name, "deck.pptx");
  const std::vector<ReceivedRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].target, "/files/deck.pptx");
  // The second request is built anew and must carry the same headers as the first.
  EXPECT_EQ(requests[1].Header("User-Agent"), ZHttpRequest::kUserAgent);
  const std::vector<QString> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(DecodedHeaders(ReplyOf(records[1], "done|" + block + "|"))["X-Hop"], "last");
}

// Redirects that are not followed end with the redirect's reply.
class RefusedRedirectTest : public HttpTransferTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedRedirectTest, CallsTheErrorFunctionWithTheRedirectsHeaders) {
  LocalHttpServer server([](const ReceivedRequest&) {
    // The server gives this same answer to whatever is asked, so a redirect that is followed leads
    // to another one.
    return Reply(302, "Found", {{"Location", GetParam()}, {"X-Hop", "1"}}, "");
  });
  QString file_name;
  EXPECT_EQ(Download(server.Url("/deck.pptx"), file_name), "");
  const std::vector<QString> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(DecodedHeaders(ReplyOf(records[1], "failed|"))["X-Hop"], "1");
}

// /deck.pptx leads back to itself and is followed until the limit on redirects ends it. The file
// and data targets are refused at the first reply, for their scheme.
INSTANTIATE_TEST_SUITE_P(Targets, RefusedRedirectTest,
                         ::testing::Values("/deck.pptx", "file:///etc/hostname", "data:,deck"));

TEST_F(HttpTransferTest, AnUploadRedirectedToAnotherPlaceIsPostedThereAgain) {
  LocalHttpServer server([](const ReceivedRequest& request) {
    if (request.target == "/upload") return Reply(307, "Temporary Redirect", {{"Location", "/elsewhere"}}, "");
    return Reply(200, "OK", {}, "stored");
  });
  ASSERT_TRUE(Upload("deck", server.Url("/upload")));
  // One record from the script and one from the callback.
  WaitForRecords(2);
  EXPECT_TRUE(Records()[1].startsWith("uploaded|")) << Records()[1].toStdString();
  const std::vector<ReceivedRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // 307 keeps the method, where a 302 or 303 would have turned the POST into a GET.
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].target, "/elsewhere");
  EXPECT_EQ(requests[1].body, requests[0].body);
  // The type holds the multipart boundary. Body and type must be repeated together, or the server
  // could not split the body.
  EXPECT_EQ(requests[1].Header("Content-Type"), requests[0].Header("Content-Type"));
}

TEST_F(HttpTransferTest, AServerThatCannotBeReachedCallsTheErrorFunctionWithAnEmptyReply) {
  QString url;
  {
    // The server ends with this block, before the download starts. What remains is a well-formed
    // URL on a port that the test no longer serves.
    LocalHttpServer gone([](const ReceivedRequest&) { return CannedReply(); });
    url = gone.Url("/deck.pptx");
  }
  QString file_name;
  EXPECT_EQ(Download(url, file_name), "");
  // No reply came at all, and the error function still gets valid JSON with an empty set of
  // headers.
  EXPECT_EQ(Records(), (std::vector<QString>{"run end", "failed|{\"Headers\": {}}"}));
}

// A reply too large for a block is stopped as soon as it says so or its
// body grows past the limit: the server keeps the connection open, so the
// download ends only because the host hung up.
struct TooLargeCase {
  // The limit set for the row, in bytes of body.
  qint64 largest_download;
  const char* declared_length;  // a Content-Length header, or none
  // Bytes really sent, which may be far fewer than the declared length.
  qsizetype body_bytes;
};

void PrintTo(const TooLargeCase& c, std::ostream* out) { *out << c.largest_download << " " << c.body_bytes; }

class TooLargeDownloadTest : public HttpTransferTest, public ::testing::WithParamInterface<TooLargeCase> {
 protected:
  void TearDown() override {
    // The limit is shared by all transfers of the process, so it is put back here even when a
    // check of the test has failed.
    ZHttpRequest::SetLargestDownload(kLargestShmBlockBytes);
    HttpTransferTest::TearDown();
  }
};

TEST_P(TooLargeDownloadTest, IsStoppedAndCallsTheErrorFunctionWithTheHeaders) {
  const TooLargeCase& c = GetParam();
  ZHttpRequest::SetLargestDownload(c.largest_download);
  LocalHttpServer server([&](const ReceivedRequest&) {
    CannedReply reply = Reply(200, "OK", {{"X-Deck", "big"}}, QByteArray(c.body_bytes, 'd'));
    if (*c.declared_length)
      reply.headers.append(qMakePair(QByteArray("Content-Length"), QByteArray(c.declared_length)));
    // Keeps the server from adding the true length of the body: the row's own header is the only
    // one, or there is none.
    reply.send_length = false;
    // With the connection open and no end in sight, a host that waited for the rest of the body
    // would not come back from Download in good time.
    reply.hold_open = true;
    return reply;
  });
  QString file_name;
  EXPECT_EQ(Download(server.Url("/deck.pptx"), file_name), "");
  EXPECT_EQ(file_name, "deck.pptx");

  const std::vector<QString> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], "run end");
  ASSERT_TRUE(records[1].startsWith("failed|")) << records[1].toStdString();
  const QJsonObject reply = ParseObject(records[1].mid(7));
  EXPECT_EQ(DecodedHeaders(reply)["X-Deck"], "big");
  // What arrived of an oversized body is not passed on, unlike the body of a server error.
  EXPECT_FALSE(reply.contains("Body"));
}

// The first two rows send 4 bytes and must be stopped by the declared length alone, 101 against a
// limit of 100 being one too many. The last two declare nothing, so the count of received bytes
// has to stop them, at the 101st byte or somewhere in 65536.
INSTANTIATE_TEST_SUITE_P(Limits, TooLargeDownloadTest,
                         ::testing::Values(TooLargeCase{kLargestShmBlockBytes, "4294967292", 4},
                                           TooLargeCase{100, "101", 4}, TooLargeCase{100, "", 101},
                                           TooLargeCase{100, "", 64 * 1024}));

// Replies with more header bytes than the reply text keeps: the headers
// that fit are kept, and the file name comes from Content-Disposition all
// the same.
struct HeadersCase {
  const char* name;
  HeaderList headers;
  // Names that the page must not see. A header that was sent and is not listed here must arrive
  // with its value unchanged.
  std::vector<QByteArray> left_out;
};

void PrintTo(const HeadersCase& c, std::ostream* out) { *out << c.name; }

class LargeHeadersTest : public HttpTransferTest, public ::testing::WithParamInterface<HeadersCase> {};

TEST_P(LargeHeadersTest, KeepsWhatFitsTheReplyText) {
  LocalHttpServer server([](const ReceivedRequest&) { return Reply(200, "OK", GetParam().headers, "deck"); });
  QString file_name;
  // The path /d offers no usable file name, so x.pptx can only have come from Content-Disposition.
  const QString block = Download(server.Url("/d"), file_name);
  EXPECT_EQ(ReadShmBlock(block), QByteArray("deck"));
  EXPECT_EQ(file_name, "x.pptx");

  const std::vector<QString> records = Records();
  ASSERT_EQ(records.size(), 2u);
  const std::map<QByteArray, QByteArray> headers = DecodedHeaders(ReplyOf(records[1], "done|" + block + "|"));
  // Goes through the headers as sent, not as received, so a header lost without being listed fails
  // the test.
  for (const auto& [name, value] : GetParam().headers) {
    const bool left_out =
        std::find(GetParam().left_out.begin(), GetParam().left_out.end(), name) != GetParam().left_out.end();
    const auto kept = headers.find(name);
    if (left_out) {
      EXPECT_EQ(kept, headers.end()) << name.toStdString();
    } else {
      EXPECT_TRUE(kept != headers.end() && kept->second == value) << name.toStdString();
    }
  }
}

// A count of 3 gives X-Header-0 to X-Header-2 and then Content-Disposition, four lines in all. The
// file name's header is last, so it is the first to suffer from a plain cut-off.
HeaderList ManyHeaders(int count) {
  HeaderList headers;
  for (int i = 0; i < count; ++i) headers.append(qMakePair("X-Header-" + QByteArray::number(i), QByteArray::number(i)));
  headers.append(qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=x.pptx")));
  return headers;
}

// More names than a reply publishes, the file name's last.
HeadersCase MoreNamesThanArePublished() {
  constexpr int kPublished = ZHttpReply::kMostPublishedFields;
  HeadersCase c{"MoreNamesThanArePublished", ManyHeaders(kPublished + 10), {}};
  // The ten names numbered from kPublished on are dropped. Content-Disposition follows them and is
  // not listed, so it must be kept in spite of its place.
  for (int i = kPublished; i < kPublished + 10; ++i) c.left_out.push_back("X-Header-" + QByteArray::number(i));
  return c;
}

// A line too large is left out by itself: X-After, which follows the million bytes, still arrives.
// When Content-Disposition is the large one, the page does not get it, yet x.pptx is still read
// from it. With 5000 numbered lines nothing may be missing.
INSTANTIATE_TEST_SUITE_P(
    Headers, LargeHeadersTest,
    ::testing::Values(HeadersCase{"OneHugeLine",
                                  {{"X-Before", "1"},
                                   {"X-Huge", QByteArray(1000 * 1000, 'h')},
                                   {"Content-Disposition", "attachment; filename=x.pptx"},
                                   {"X-After", "2"}},
                                  {"X-Huge"}},
                      HeadersCase{
                          "AHugeContentDisposition",
                          {{"X-Before", "1"},
                           {"Content-Disposition", "attachment; filename=x.pptx; pad=" + QByteArray(1000 * 1000, 'p')},
                           {"X-After", "2"}},
                          {"Content-Disposition"}},
                      HeadersCase{"FiveThousandLines", ManyHeaders(5000), {}}, MoreNamesThanArePublished()),
    [](const ::testing::TestParamInfo<HeadersCase>& info) { return std::string(info.param.name); });

TEST_F(HttpTransferTest, ADownloadOfTheLargestSizeFillsABlock) {
  // The limit is inclusive: 100 bytes fill a block here, while TooLargeDownloadTest stops at 101.
  ZHttpRequest::SetLargestDownload(100);
  const QByteArray document(100, 'd');
  LocalHttpServer server([&](const ReceivedRequest&) { return Reply(200, "OK", {}, document); });
  QString file_name;
  const QString block = Download(server.Url("/deck.pptx"), file_name);
  // HttpTransferTest does not restore the limit in TearDown, so the test does it, before a check
  // can fail.
  ZHttpRequest::SetLargestDownload(kLargestShmBlockBytes);
  EXPECT_EQ(ReadShmBlock(block), document);
}

TEST_F(HttpTransferTest, CallbackNamesThatAreNotPlainIdentifiersRunNothing) {
  LocalHttpServer server([](const ReceivedRequest&) { return Reply(200, "OK", {}, "deck"); });
  for (const char* name : {"", "done()", "t.Record", "eval"}) {
    QString file_name;
    // The same text serves as success and error function, so neither way out may run it.
    const QString block = Download(server.Url("/deck.pptx"), file_name, name, name);
    EXPECT_EQ(ReadShmBlock(block), QByteArray("deck")) << name;
  }
  // One "run end" for each of the four names. A call made from "done()" or "t.Record" would have
  // left a further record.
  EXPECT_EQ(Records(), (std::vector<QString>(4, "run end")));
}

TEST_F(HttpTransferTest, TheLoadingDialogIsModalWhileTheReplyIsAwaited) {
  LocalHttpServer server([](const ReceivedRequest&) { return Reply(200, "OK", {}, "deck"); });
  // Without this the reply could arrive before the timer's function looks at the dialog.
  server.HoldReplies();
  bool modal = false;
  QString text;
  QString file_name;
  const QString block = Download(server.Url("/deck.pptx"), file_name, "done", "failed", [&] {
    // The cast of a null pointer gives null, so a missing dialog leaves modal false and the test
    // fails at its check.
    auto* dialog = dynamic_cast<LoadingDialog*>(QApplication::activeModalWidget());
    modal = dialog != nullptr && dialog->isVisible();
    if (dialog) text = dialog->findChildren<QLabel*>().value(1)->text();
    // Has to happen in here: Download blocks this thread until the reply has come, so a release
    // after it would not be reached.
    server.ReleaseReplies();
  });
  EXPECT_TRUE(modal);
  // No byte of the body has been sent while the replies are held, hence 0%.
  EXPECT_EQ(text, QString::fromUtf8("文档正在下载，已下载: 0%"));
  EXPECT_EQ(ReadShmBlock(block), QByteArray("deck"));
  // The dialog must have ended with the download and not block the application's windows any
  // longer.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(HttpTransferTest, EscapeEndsTheDownloadBeforeTheReplyWithoutACallback) {
  LocalHttpServer server([](const ReceivedRequest&) { return Reply(200, "OK", {}, "deck"); });
  server.HoldReplies();
  // A preset text, so that the empty name expected below shows that the call cleared it.
  QString file_name = "unchanged";
  const QString block = Download(server.Url("/deck.pptx"), file_name, "done", "failed", [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dynamic_cast<LoadingDialog*>(dialog) == nullptr) {
      ADD_FAILURE() << "no loading dialog";
      // Without a dialog there is nothing to send Escape to. Letting the reply go allows the
      // download to end and the test to report its failure instead of hanging.
      server.ReleaseReplies();
      return;
    }
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once and does not take the event over, so it can live on the stack.
    QApplication::sendEvent(dialog, &escape);
  });
  EXPECT_EQ(block, "");
  EXPECT_EQ(file_name, "");
  // The transfer was given up while the server still held its reply; this lets the server finish.
  server.ReleaseReplies();
  // Giving up is neither a success nor an error to the page: neither function is called.
  EXPECT_EQ(Records(), (std::vector<QString>{"run end"}));
}

struct UploadCase {
  int status;
  // The function expected to be called for the status; the other one must stay silent.
  const char* callback;
};

void PrintTo(const UploadCase& c, std::ostream* out) { *out << c.status; }

class UploadTest : public HttpTransferTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(UploadTest, PostsTheBlockAsFormDataAndCallsBackAfterTheRun) {
  // The zero byte in the middle shows that the body is sent by its length and not up to a
  // terminator: 4, 1 and 5 bytes make 10.
  const QByteArray document("deck\0bytes", 10);
  const QString block = CreateShmBlock(document);
  ASSERT_FALSE(block.isEmpty());
  LocalHttpServer server([&](const ReceivedRequest&) {
    return Reply(GetParam().status, "Status", {{"X-Stored", "yes"}}, "{\"id\":5}");
  });
  bool started = false;
  DuringRun([&] {
    started =
        ZHttpRequest::StartUploadFromShm(QString::fromUtf8("报告 \"final\".pptx"), block,
                                         server.Url("/upload?to=shared"), "file", CurrentPage(), "uploaded", "failed");
  });
  // Tells that the upload was started, not how it ended. That comes with the callback.
  EXPECT_TRUE(started);
  WaitForRecords(2);

  const std::vector<ReceivedRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const ReceivedRequest& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/upload?to=shared");
  EXPECT_EQ(request.Header("User-Agent"), ZHttpRequest::kUserAgent);
  const QByteArray content_type = request.Header("Content-Type");
  const QByteArray type_prefix = "multipart/form-data; boundary=";
  // An assertion, because the boundary cut out below means nothing if the type is another one.
  ASSERT_TRUE(content_type.startsWith(type_prefix)) << content_type.data();
  const QByteArray boundary = content_type.mid(type_prefix.size());
  EXPECT_TRUE(boundary.startsWith("---------------------------")) << boundary.data();
  // The sender chooses the boundary, so the expected body is built from the one in the request and
  // then compared byte for byte. In the file name the quotes become %22, as a bare one would end
  // the quoted value, while the Chinese letters go out as UTF-8.
  const QByteArray expected_body = "--" + boundary +
                                   "\r\n"
                                   "Content-Disposition: form-data; name=\"file\"; filename=\"" +
                                   QString::fromUtf8("报告 %22final%22.pptx").toUtf8() +
                                   "\"\r\n"
                                   "Content-Type: application/octet-stream\r\n"
                                   "\r\n" +
                                   document + "\r\n--" + boundary + "--\r\n";
  EXPECT_EQ(request.body, expected_body);
  // The length covers the whole form, with its part header and closing boundary, and not just the
  // document.
  EXPECT_EQ(request.Header("Content-Length"), QByteArray::number(expected_body.size()));

  const std::vector<QString> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], "run end");
  const QString prefix = QString(GetParam().callback) + "|";
  ASSERT_TRUE(records[1].startsWith(prefix)) << records[1].toStdString();
  const QJsonObject reply = ParseObject(records[1].mid(prefix.size()));
  EXPECT_EQ(DecodedHeaders(reply)["X-Stored"], "yes");
  // Unlike a download's, the success text of an upload holds the server's body.
  EXPECT_EQ(QByteArray::fromBase64(reply.value("Body").toString().toLatin1()), "{\"id\":5}");
}

// The status alone picks the function: with 500 the block was received in full and the upload
// still counts as failed.
INSTANTIATE_TEST_SUITE_P(Statuses, UploadTest,
                         ::testing::Values(UploadCase{200, "uploaded"}, UploadCase{500, "failed"}));

// A server that answers an upload before it has read all of it, and closes:
// its system resets the connection while the upload is still going out.
struct EarlyAnswerCase {
  qsizetype upload_bytes;
  // Body bytes that the server takes in before it replies and closes.
  qsizetype read_before_answering;
};

void PrintTo(const EarlyAnswerCase& c, std::ostream* out) { *out << c.upload_bytes << " " << c.read_before_answering; }

class EarlyAnswerTest : public HttpTransferTest, public ::testing::WithParamInterface<EarlyAnswerCase> {};

TEST_P(EarlyAnswerTest, GivesTheErrorFunctionTheReplyThatArrived) {
  LocalHttpServer server([](const ReceivedRequest&) {
    return Reply(413, "Payload Too Large", {{"X-Limit", "1 KiB"}}, "too large");
  });
  // Must be set before the upload starts, as the server needs it while it reads the request.
  server.AnswerAfterBodyBytes(GetParam().read_before_answering);
  ASSERT_TRUE(Upload(QByteArray(GetParam().upload_bytes, 'd'), server.Url("/upload")));
  WaitForRecords(2);
  // A failed write must not hide the reply: a host that gave up at the reset would pass on a text
  // without headers and body.
  const QJsonObject reply = ReplyOf(Records()[1], "failed|");
  EXPECT_EQ(DecodedHeaders(reply)["X-Limit"], "1 KiB");
  EXPECT_EQ(QByteArray::fromBase64(reply.value("Body").toString().toLatin1()), "too large");
}

// 16 KiB may fit the system's buffers, so all of it can be sent before the answer is noticed. 16
// MiB is still going out when the answer comes; in the last row 4 MiB were read and 12 MiB were
// not.
INSTANTIATE_TEST_SUITE_P(Sizes, EarlyAnswerTest,
                         ::testing::Values(EarlyAnswerCase{16 * 1024, 0}, EarlyAnswerCase{16 * 1024 * 1024, 0},
                                           EarlyAnswerCase{16 * 1024 * 1024, 4 * 1024 * 1024}));

// Transfers under an idle limit far below the default.
class IdleLimitTest : public HttpTransferTest {
 protected:
  void SetUp() override {
    HttpTransferTest::SetUp();
    // Set after the page has been opened, for the transfers of the test itself.
    ZHttpRequest::SetIdleLimit(std::chrono::milliseconds(200));
  }
  void TearDown() override {
    // The limit is shared by all transfers of the process; later tests with slow machines or large
    // bodies count on the default.
    ZHttpRequest::SetIdleLimit(ZHttpRequest::kDefaultIdleLimit);
    HttpTransferTest::TearDown();
  }
};

TEST_F(IdleLimitTest, ADownloadFromAServerThatNeverAnswersEndsWithTheErrorFunction) {
  LocalHttpServer server([](const ReceivedRequest&) { return Reply(200, "OK", {}, "deck"); });
  // There is no release in this test: the idle limit is what ends the wait.
  server.HoldReplies();
  QString file_name;
  const QString block = Download(server.Url("/deck.pptx"), file_name, "done", "failed", [] {
    // Should the limit not end the download, Escape does, much later.
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    // With the dialog as its context the timer is dropped when the dialog is destroyed, so the
    // pointer it holds is not used after that.
    QTimer::singleShot(30000, dialog, [dialog] {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(dialog, &escape);
    });
  });
  EXPECT_EQ(block, "");
  // The page sees the same as for a server that cannot be reached, and unlike Escape the limit
  // does call the error function.
  EXPECT_EQ(Records(), (std::vector<QString>{"run end", "failed|{\"Headers\": {}}"}));
}

// An upload to a server that reads it and never answers, and one too large
// for the system's buffers to a server that never reads it.
class IdleUploadTest : public IdleLimitTest, public ::testing::WithParamInterface<qsizetype> {};

TEST_P(IdleUploadTest, EndsWithTheErrorFunction) {
  LocalHttpServer server([](const ReceivedRequest&) { return Reply(200, "OK", {}, "stored"); });
  server.HoldReplies();
  // Applies to the 16 MiB row: the upload stalls while sending. The 16 KiB row is read in full and
  // stalls while waiting for the reply.
  if (GetParam() > 1024 * 1024) server.AnswerAfterBodyBytes(0);
  ASSERT_TRUE(Upload(QByteArray(GetParam(), 'd'), server.Url("/upload")));
  WaitForRecords(2);
  EXPECT_EQ(Records(), (std::vector<QString>{"run end", "failed|{\"Headers\": {}}"}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, IdleUploadTest, ::testing::Values(16 * 1024, 16 * 1024 * 1024));

TEST_F(IdleLimitTest, ASlowServerThatKeepsSendingIsNotCut) {
  // Replaces the 200 ms of the fixture, whose TearDown restores the default afterwards.
  ZHttpRequest::SetIdleLimit(std::chrono::milliseconds(1000));
  const QByteArray document(30, 'd');
  LocalHttpServer server([&](const ReceivedRequest&) {
    CannedReply reply = Reply(200, "OK", {}, document);
    // 30 bytes at 50 ms take about 1500 ms, longer than the limit of 1000 ms, while each pause is
    // far below it. The download succeeds only if arriving bytes start the limit afresh.
    reply.pause_before_each_body_byte_ms = 50;
    return reply;
  });
  QString file_name;
  EXPECT_EQ(ReadShmBlock(Download(server.Url("/deck.pptx"), file_name)), document);
}

TEST_F(HttpTransferTest, AnUploadOfABlockThatCannotBeReadIsNotStarted) {
  // A block is known by a decimal number. Taking the process id into it keeps test processes that
  // run side by side apart: id 1234567 gives 3456777.
  const QString bad_count = QString::number(getpid() % 100000) + "77";
  const HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4,
                                            reinterpret_cast<LPCWSTR>(bad_count.utf16()));
  ASSERT_NE(mapping, nullptr);
  auto* view = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  // A new mapping starts out zeroed, so this one byte is enough to set the count.
  view[0] = 100;  // a count of 100 in a block of 4 bytes
  // The mapping outlives its view: its handle keeps the name valid until CloseHandle, which
  // therefore comes after the loop.
  UnmapViewOfFile(view);

  LocalHttpServer server([](const ReceivedRequest&) { return CannedReply(); });
  // Three ways to be unreadable: a name that is no number, a number without a block, and a block
  // whose count runs past its end.
  for (const QString& block : {QString("not a number"), QString("2147483000"), bad_count}) {
    // Starts as true, so that false can only come from the call.
    bool started = true;
    DuringRun([&] {
      started = ZHttpRequest::StartUploadFromShm("a.pptx", block, server.Url("/upload"), "file", CurrentPage(),
                                                 "uploaded", "failed");
    });
    EXPECT_FALSE(started) << block.toStdString();
  }
  CloseHandle(mapping);
  // The block is checked before the server is contacted, and the page is told by the return value
  // alone, without a callback.
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(Records(), (std::vector<QString>(3, "run end")));
}

TEST_F(HttpTransferTest, CompletionsRunAfterTheRunInTheOrderTheyArrived) {
  LocalHttpServer server([](const ReceivedRequest& request) {
    return Reply(200, "OK", {}, request.method == "GET" ? QByteArray("deck") : QByteArray());
  });
  const QString block = CreateShmBlock("saved deck");
  QString downloaded;
  // The download is finished before the upload begins, both in one run. Its completion has to wait
  // for the run's end together with the later one, and neither may overtake the other.
  DuringRun([&] {
    QString file_name;
    downloaded = ZHttpRequest::DownloadUrlToShm(server.Url("/deck.pptx"), CurrentPage(), "done", "failed", file_name);
    ZHttpRequest::StartUploadFromShm("deck.pptx", block, server.Url("/upload"), "file", CurrentPage(), "uploaded",
                                     "failed");
  });
  // The script's own record and one for each of the two transfers.
  WaitForRecords(3);
  const std::vector<QString> records = Records();
  EXPECT_EQ(records[0], "run end");
  // The block's name ties the first callback to the download of this run.
  EXPECT_TRUE(records[1].startsWith("done|" + downloaded + "|")) << records[1].toStdString();
  EXPECT_TRUE(records[2].startsWith("uploaded|")) << records[2].toStdString();
}

// Compares the characters and not the pointers. The two literals join into one text, with the
// space before Safari at the end of the first.
TEST(UserAgentTest, IsTheFixedBrowserText) {
  EXPECT_STREQ(ZHttpRequest::kUserAgent,
               "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/47.0.2526.111 "
               "Safari/537.36 tarn/pc-orb");
}

}  // namespace
}  // namespace http_test
