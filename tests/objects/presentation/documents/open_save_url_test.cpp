// Opening a presentation from a URL and saving one to a URL, end to end: a
// page's script run calls the presentation wrappers' OpenFromUrl and
// SaveAsUrl, which download from and upload to a server on 127.0.0.1 that the
// test runs, and hand the documents to the stand-in host's document store
// through shared-memory blocks. The page's callbacks record what they got.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <ostream>
#include <string>
#include <vector>

#include "bridge/browsers/current_browser_scope.h"
#include "bridge/browsers/render_registry.h"
#include "bridge/http/shm_block.h"
#include "bridge/service/js_api_service.h"
#include "bridge/wrappers/message_texts.h"
#include "engine/cef_browser.h"
#include "engine/cef_frame.h"
#include "host/interfaces/vel/zrt.h"
#include "host/om/all.h"
#include "host/stand_ins/document_store.h"
#include "objects/families/presentation_factories.h"
#include "objects/presentation/documents/application.h"
#include "objects/presentation/documents/presentation.h"
#include "objects/presentation/documents/url_transfer_arguments.h"
#include "platform/com/variant_holder.h"
#include "tests/support/bridge_test_support.h"
#include "tests/support/local_http_server.h"

namespace {

using http_test::CannedReply;
using http_test::HeaderList;
using http_test::LocalHttpServer;
using http_test::ReceivedRequest;
using http_test::Reply;
using stand_in::StandInDocument;
using stand_in::StandInDocumentStore;
using stand_in::StandInStoredPresentation;

// The wrappers get their callbacks as names, so done, uploaded and failed have to be globals of
// the page. Each puts its own name before what it received, which lets a test tell from one list
// who was called and in what order. In show(), null is tested before typeof, since typeof null is
// 'object'; a true becomes "boolean:true".
constexpr char kPageScript[] = R"(
function done(block, reply) { t.Record('done|' + block); }
function uploaded(reply) { t.Record('uploaded|' + reply); }
function failed(text) { t.Record('failed|' + text); }
function show(v) {
  if (v === undefined) return 'undefined';
  if (v === null) return 'null';
  if (typeof v === 'object') return 'object';
  return typeof v + ':' + String(v);
}
)";

// The length is explicit because the bytes contain a NUL, where a plain C string would end. The 14
// characters written plus the literal's closing NUL make 15, so a transfer that stops at a NUL, or
// drops the last one, fails the comparisons.
const QByteArray kDeck("PK\3\4deck\0bytes", 15);

// Serves kDeck as x.pptx.
CannedReply ServeDeck(const ReceivedRequest&) {
  // The document's name comes from this header; request paths such as /get?id=1 or /d carry no
  // file name with an extension.
  return Reply(200, "OK", {{"Content-Disposition", "attachment; filename=x.pptx"}}, kDeck);
}

// Makes a single-quoted script literal without escaping anything, so the text must contain no
// quote, backslash or line break.
std::string Literal(const QString& text) { return "'" + text.toStdString() + "'"; }

class OpenSaveUrlTest : public bridge_test::BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // The application name decides which file types a download may have: a pptx opens under "pres"
    // and is turned down under "tav".
    zrt::setAppName("pres");
    page_ = OpenAddin("urls", kPageScript);
    ASSERT_GT(page_, 0);
    store_ = new StandInDocumentStore;
    WrapInPage("presentations", &WrapFactory<ZjPresPresentations>, store_);
  }
  void TearDown() override {
    BridgeTest::TearDown();
    // The store was created with one reference, the test's own. It is given back only after the
    // base class has torn down, so the store outlives that step.
    store_->Release();
    // The name is global state that outlives the fixture, and a failed-download case may have
    // changed it.
    zrt::setAppName("pres");
  }

  // Renderer thread, outside any run: the page variable |name| holds
  // |factory|'s wrapper of |object|.
  void WrapInPage(const std::string& name, WrapFactoryFn factory, IUnknown* object) {
    // The assertions inside return from the lambda only, not from the test. Values can be made and
    // set only while the page's context is entered, so the factory call and SetValue stay between
    // Enter() and Exit().
    bridge_test::OnRenderer([&] {
      CefRefPtr<CefBrowser> browser = GetService()->GetRenderSession()->GetBrowser(page_);
      ASSERT_TRUE(browser);
      CefRefPtr<CefV8Context> context = browser->GetMainFrame()->GetV8Context();
      ASSERT_TRUE(context && context->Enter());
      // The factory has no parameter for the page; this scope makes page_ the current one while it
      // runs.
      CurrentBrowserScope scope(GetService()->GetBrowsersSession(), page_, true);
      CefRefPtr<CefV8Value> value;
      factory(value, object);
      context->GetGlobal()->SetValue(name, value, V8_PROPERTY_ATTRIBUTE_NONE);
      context->Exit();
    });
  }

  // One script run of |statements|; what the page recorded during it and
  // after it, up to |records| records in all.
  std::vector<QString> Run(const std::string& statements, std::size_t records) {
    EXPECT_EQ(Execute(page_, statements), 0);
    // Callbacks arrive after the run, hence the wait. The number covers earlier runs as well:
    // after one Seen(), a run that records once has to wait for 2. It is a lower bound, so a test
    // that must rule out extra records checks the size itself.
    bridge_test::PumpUntil([&] { return object_->records().size() >= records; }, "the page's records");
    return object_->records();
  }

  // What the page saw of |expression|: show() of its value, or "refused".
  std::string Seen(const std::string& expression) {
    // Seen() does not wait for callbacks. It relies on the expression being recorded during the
    // run, either as a value or as a thrown message.
    const std::size_t before = object_->records().size();
    EXPECT_EQ(
        Execute(page_, "try { t.Record(show(" + expression + ")); } catch (e) { t.Record('throws:' + e.message); }"),
        0);
    // Exactly one new record is accepted, so a callback that fired inside the run would also end
    // here instead of passing as the value.
    if (object_->records().size() != before + 1) return "no record";
    const std::string seen = object_->records().back().toStdString();
    // Only the argument error's own text becomes "refused"; other exceptions keep their message
    // and so fail the comparison visibly.
    return seen == std::string("throws:") + kArgumentsIncorrectText ? "refused" : seen;
  }

  int page_ = -1;
  StandInDocumentStore* store_ = nullptr;
};

TEST_F(OpenSaveUrlTest, OpenFromUrlOpensTheDownloadedBlockAndNamesTheDocument) {
  LocalHttpServer server(ServeDeck);
  const std::vector<QString> records = Run("var p = presentations.OpenFromUrl(" + Literal(server.Url("/get?id=1")) +
                                               ", 'done', 'failed'); t.Record('opened|' + show(p));",
                                           2);

  ASSERT_EQ(store_->open_calls().size(), 1u);
  const StandInDocumentStore::OpenCall& call = store_->open_calls()[0];
  // The host takes Office's tri-state values, where 0 is false and -1 is true: the document opens
  // writable, not as untitled, and with a window.
  EXPECT_TRUE(call.options_missing);
  EXPECT_EQ(call.read_only, 0);
  EXPECT_EQ(call.untitled, 0);
  EXPECT_EQ(call.with_window, -1);
  ASSERT_EQ(store_->opened().size(), 1u);
  StandInStoredPresentation* opened = store_->opened()[0].get();
  EXPECT_EQ(opened->bytes(), kDeck);
  EXPECT_EQ(opened->document()->file_name(), u"x.pptx");

  // The success function runs after the run that opened the document.
  const QString block = QString::fromStdU16String(call.block_name);
  // The success function receives the name of the very block the host opened, and that block can
  // still be read after the run.
  EXPECT_EQ(ReadShmBlock(block), kDeck);
  // "opened" comes first although the download was already complete by then, which shows that the
  // callback is queued and not called from inside OpenFromUrl.
  EXPECT_EQ(records, (std::vector<QString>{"opened|object", "done|" + block}));
}

// Six is the upper limit, as the OpenWithSeven case shows from the other side. The last three
// arguments have mixed types and must not disturb the call.
TEST_F(OpenSaveUrlTest, OpenFromUrlTakesSixArgumentsAndUsesTheFirstThree) {
  LocalHttpServer server(ServeDeck);
  const std::vector<QString> records = Run("t.Record('opened|' + show(presentations.OpenFromUrl(" +
                                               Literal(server.Url("/d")) + ", 'done', 'failed', 'x', 5, true)));",
                                           2);
  EXPECT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], "opened|object");
  EXPECT_TRUE(records[1].startsWith("done|"));
}

TEST_F(OpenSaveUrlTest, OpenFromUrlWithOnlyAUrlOpensAndCallsNoFunction) {
  LocalHttpServer server(ServeDeck);
  EXPECT_EQ(Seen("presentations.OpenFromUrl(" + Literal(server.Url("/d")) + ")"), "object");
  ASSERT_EQ(store_->opened().size(), 1u);
  // A later run finds nothing queued before it.
  EXPECT_EQ(Run("t.Record('next');", 2).back(), "next");
  // "object" and "next" are the two; a callback queued by the first run would have added a third.
  EXPECT_EQ(object_->records().size(), 2u);
}

struct FailedDownloadCase {
  const char* name;
  // The application name in force during the download; it matters for the cases that fail on file
  // type.
  const char* app;
  int status;
  const char* path;
  // Only the start is compared, so the rest of the error text is left open.
  const char* error_prefix;
  // When given, the server sends these bytes in place of its reply.
  const char* raw = nullptr;
};

void PrintTo(const FailedDownloadCase& c, std::ostream* out) { *out << c.name; }

class FailedDownloadTest : public OpenSaveUrlTest, public ::testing::WithParamInterface<FailedDownloadCase> {};

TEST_P(FailedDownloadTest, GivesNoPresentationAndCallsTheErrorFunctionAfterTheRun) {
  const FailedDownloadCase& c = GetParam();
  // Replaces the name SetUp() gave and has to come before the run, as the file type is judged
  // during it.
  zrt::setAppName(c.app);
  LocalHttpServer server([&](const ReceivedRequest&) {
    CannedReply reply = Reply(c.status, "Status", {}, "body");
    if (c.raw) reply.raw = c.raw;
    return reply;
  });
  const std::vector<QString> records = Run(
      "t.Record('opened|' + show(presentations.OpenFromUrl(" + Literal(server.Url(c.path)) + ", 'done', 'failed')));",
      2);
  ASSERT_EQ(records.size(), 2u);
  // The script gets its undefined at once, while the reason comes only through the error function,
  // so both records are needed to see the whole outcome.
  EXPECT_EQ(records[0], "opened|undefined");
  EXPECT_TRUE(records[1].startsWith(QString::fromUtf8(c.error_prefix))) << records[1].toStdString();
  // The host is asked with the empty name of no block, and opens nothing.
  ASSERT_EQ(store_->open_calls().size(), 1u);
  EXPECT_EQ(store_->open_calls()[0].block_name, u"");
  EXPECT_TRUE(store_->opened().empty());
}

// The first two cases get status 200 with a complete body and fail only on the pairing of file
// type and application. The last also has status 200, but after the five-byte chunk "PKabc" the
// next chunk size reads "ZZ", which is not a hexadecimal number, so the body never completes.
INSTANTIATE_TEST_SUITE_P(
    Downloads, FailedDownloadTest,
    ::testing::Values(
        FailedDownloadCase{"TextInThePresentationHost", "pres", 200, "/notes.txt", "failed|txt文件暂不支持"},
        FailedDownloadCase{"DeckInTheSpreadsheetHost", "tav", 200, "/deck.pptx", "failed|pptx文件暂不支持"},
        FailedDownloadCase{"ServerError", "pres", 500, "/deck.pptx", "failed|{\"Headers\": {"},
        FailedDownloadCase{"NotFound", "pres", 404, "/deck.ppt", "failed|{\"Headers\": {"},
        // The body's framing breaks off after five bytes.
        FailedDownloadCase{"BodyCutShort", "pres", 200, "/deck.pptx", "failed|{\"Headers\": {",
                           "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                           "5\r\nPKabc\r\nZZ\r\nrest\r\n"}),
    [](const ::testing::TestParamInfo<FailedDownloadCase>& info) { return std::string(info.param.name); });

struct HostOpenCase {
  const char* name;
  HRESULT open_result;
  bool gives_documents;
  const char* seen;
  // How often the opened document is expected to be given its name; 0 also covers the case where
  // there is no document to ask.
  int file_name_calls;
};

void PrintTo(const HostOpenCase& c, std::ostream* out) { *out << c.name; }

class HostOpenTest : public OpenSaveUrlTest, public ::testing::WithParamInterface<HostOpenCase> {};

TEST_P(HostOpenTest, TheScriptGetsThePresentationOnlyWhenTheHostOpenedItWithADocument) {
  const HostOpenCase& c = GetParam();
  store_->set_open_result(c.open_result);
  store_->set_gives_documents(c.gives_documents);
  LocalHttpServer server(ServeDeck);
  EXPECT_EQ(Seen("presentations.OpenFromUrl(" + Literal(server.Url("/d")) + ")"), c.seen);
  // The host has opened a presentation in each case, even where the script gets undefined.
  ASSERT_EQ(store_->opened().size(), 1u);
  StandInDocument* document = store_->opened()[0]->document();
  EXPECT_EQ(document == nullptr ? 0 : document->file_name_calls(), c.file_name_calls);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, HostOpenTest,
                         ::testing::Values(HostOpenCase{"Opened", S_OK, true, "object", 1},
                                           // A failure code with a presentation still names it.
                                           HostOpenCase{"OpenedWithAFailureCode", S_FALSE, true, "undefined", 1},
                                           HostOpenCase{"OpenedWithoutADocument", S_OK, false, "undefined", 0}),
                         [](const ::testing::TestParamInfo<HostOpenCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(OpenSaveUrlTest, APresentationsObjectWithoutTheOpenInterfaceGivesNothing) {
  LocalHttpServer server(ServeDeck);
  auto* other = new StandInDocument;  // answers none of the presentations' interfaces
  WrapInPage("others", &WrapFactory<ZjPresPresentations>, other);
  // "undefined" also shows that the factory did make a wrapper for this object. Had it given null,
  // the member access would have thrown and Seen() would return a "throws:" text. The interface is
  // missed only when the call is made.
  EXPECT_EQ(Seen("others.OpenFromUrl(" + Literal(server.Url("/d")) + ")"), "undefined");
  other->Release();
}

struct CountCase {
  const char* name;
  // The word URL stands for the server's address and is replaced by a quoted literal before the
  // run.
  const char* expression;
};

void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }

class ArgumentCountTest : public OpenSaveUrlTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ArgumentCountTest, IsRefusedBeforeAnyTransferOrHostCall) {
  LocalHttpServer server(ServeDeck);
  // Used by the save cases; the open cases go to the store and leave this object untouched.
  auto* deck = new StandInStoredPresentation(kDeck, nullptr);
  WrapInPage("deck", &WrapFactory<ZjPresPresentation>, deck->unknown());
  const std::string url = Literal(server.Url("/d"));
  std::string expression = GetParam().expression;
  // The search is case-sensitive, so the "Url" in OpenFromUrl and SaveAsUrl stays. The loop ends
  // because the inserted address does not itself contain "URL".
  for (std::size_t at; (at = expression.find("URL")) != std::string::npos;) expression.replace(at, 3, url);

  EXPECT_EQ(Seen(expression), "refused");
  // An empty request list and zero host calls show that the count is checked before any work
  // starts, not after a transfer has failed.
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(store_->open_calls().empty());
  EXPECT_EQ(deck->save_calls(), 0);
  deck->Release();
}

// The counts lie on both sides of what is accepted: other tests open with one, three and six
// arguments and save with five.
INSTANTIATE_TEST_SUITE_P(
    Counts, ArgumentCountTest,
    ::testing::Values(CountCase{"OpenWithNone", "presentations.OpenFromUrl()"},
                      CountCase{"OpenWithSeven", "presentations.OpenFromUrl(URL, 'done', 'failed', 1, 2, 3, 4)"},
                      CountCase{"SaveWithOne", "deck.SaveAsUrl('a.pptx')"},
                      CountCase{"SaveWithTwo", "deck.SaveAsUrl('a.pptx', URL)"},
                      CountCase{"SaveWithSix", "deck.SaveAsUrl('a.pptx', URL, 'file', 'uploaded', 'failed', 6)"}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// The server takes an upload only when its one part carries the deck under
// the expected field and file names.
CannedReply CheckUpload(const ReceivedRequest& request) {
  // Compared byte for byte, so header order, spacing and the blank line that ends the headers all
  // matter.
  const QByteArray part_headers =
      "Content-Disposition: form-data; name=\"file\"; filename=\"x.pptx\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\n";
  const qsizetype at = request.body.indexOf(part_headers);
  // The slice is two bytes longer than the deck, 17 in all, and must end in a line break. That
  // catches a part with extra bytes after the deck as well as one cut short.
  const bool has_deck = request.method == "POST" && at >= 0 &&
                        request.body.mid(at + part_headers.size(), kDeck.size() + 2) == kDeck + "\r\n";
  return has_deck ? Reply(200, "OK", {}, "stored") : Reply(400, "Bad Request", {}, "wrong upload");
}

TEST_F(OpenSaveUrlTest, APresentationOpenedFromAUrlIsSavedAndUploadedToAnother) {
  LocalHttpServer source(ServeDeck);
  // Other paths get 404, so an upload sent to the wrong address ends in the error function.
  LocalHttpServer target([](const ReceivedRequest& request) {
    return request.target == "/upload" ? CheckUpload(request) : Reply(404, "Not Found", {}, "");
  });
  // The open passes no callback names, so the two records awaited are the save's result and the
  // upload's callback.
  const std::vector<QString> records = Run("var p = presentations.OpenFromUrl(" + Literal(source.Url("/d")) +
                                               "); t.Record('saved|' + show(p.SaveAsUrl('x.pptx', " +
                                               Literal(target.Url("/upload")) + ", 'file', 'uploaded', 'failed')));",
                                           2);

  ASSERT_EQ(records.size(), 2u);
  // True means that the host saved the document. It is returned before the upload's outcome is
  // known, so it says nothing about the server.
  EXPECT_EQ(records[0], "saved|boolean:true");
  // The reply's body "stored" in Base64, after the run.
  EXPECT_TRUE(records[1].startsWith("uploaded|{")) << records[1].toStdString();
  // The reply's body is passed on in Base64: "stored" becomes c3RvcmVk.
  EXPECT_TRUE(records[1].contains(QString::fromLatin1(QByteArray("stored").toBase64()))) << records[1].toStdString();
  ASSERT_EQ(store_->opened().size(), 1u);
  EXPECT_EQ(store_->opened()[0]->save_calls(), 1);
  EXPECT_TRUE(store_->opened()[0]->save_options_missing());
}

TEST_F(OpenSaveUrlTest, AnUploadTheServerRefusesCallsTheErrorFunctionAfterTheRun) {
  LocalHttpServer target([](const ReceivedRequest&) { return Reply(503, "Unavailable", {}, "busy"); });
  auto* deck = new StandInStoredPresentation(kDeck, nullptr);
  WrapInPage("deck", &WrapFactory<ZjPresPresentation>, deck->unknown());
  const std::vector<QString> records = Run("t.Record('saved|' + show(deck.SaveAsUrl('x.pptx', " +
                                               Literal(target.Url("/up")) + ", 'file', 'uploaded', 'failed')));",
                                           2);
  ASSERT_EQ(records.size(), 2u);
  // Still true although the server refuses: the save itself worked, and the refusal is reported
  // only through the error function.
  EXPECT_EQ(records[0], "saved|boolean:true");
  EXPECT_TRUE(records[1].startsWith("failed|{")) << records[1].toStdString();
  // The server's body reaches the error function too, "busy" as YnVzeQ==.
  EXPECT_TRUE(records[1].contains(QString::fromLatin1(QByteArray("busy").toBase64())));
  deck->Release();
}

struct UnsavedCase {
  const char* name;
  HRESULT save_result;
  // False puts a plain document object behind the page's wrapper, so the save finds no interface
  // to call.
  bool answers_save;
};

void PrintTo(const UnsavedCase& c, std::ostream* out) { *out << c.name; }

class UnsavedTest : public OpenSaveUrlTest, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(UnsavedTest, GivesFalseAtOnceAndNeverUploadsOrCallsBack) {
  const UnsavedCase& c = GetParam();
  LocalHttpServer target(CheckUpload);
  auto* deck = new StandInStoredPresentation(kDeck, nullptr);
  deck->set_save_result(c.save_result);
  // A document object answers none of a presentation's interfaces.
  auto* document = new StandInDocument;
  // Both objects are created in each case and only one is wrapped, which lets the two releases at
  // the end run unconditionally.
  WrapInPage("deck", &WrapFactory<ZjPresPresentation>, c.answers_save ? deck->unknown() : document);

  EXPECT_EQ(Seen("deck.SaveAsUrl('x.pptx', " + Literal(target.Url("/up")) + ", 'file', 'uploaded', 'failed')"),
            "boolean:false");
  // A later run is the next thing the page records.
  EXPECT_EQ(Run("t.Record('next');", 2).back(), "next");
  // "boolean:false" and "next" are all there is; neither callback was queued, although both names
  // were passed.
  EXPECT_EQ(object_->records().size(), 2u);
  EXPECT_TRUE(target.Requests().empty());
  document->Release();
  deck->Release();
}

// S_FALSE is a success code by COM's rules but counts here as a document that was not saved, so
// nothing may be uploaded.
INSTANTIATE_TEST_SUITE_P(Saves, UnsavedTest,
                         ::testing::Values(UnsavedCase{"SaveFails", E_FAIL, true},
                                           UnsavedCase{"SaveGivesFalse", S_FALSE, true},
                                           UnsavedCase{"NoSaveInterface", S_OK, false}),
                         [](const ::testing::TestParamInfo<UnsavedCase>& info) {
                           return std::string(info.param.name);
                         });

// The two members exist only on the script side: the host's published
// interfaces do not have them.
template <class Interface>
concept HasOpenFromUrl = requires {
  &Interface::OpenFromUrl;
};
template <class Interface>
concept HasSaveAsUrl = requires {
  &Interface::SaveAsUrl;
};
// Checked at compile time: a host interface that gained one of these members would stop the build.
// When the member is missing, the concept is merely false and causes no error.
static_assert(!HasOpenFromUrl<hostom::pres::Presentations>);
static_assert(!HasSaveAsUrl<hostom::pres::Presentation>);

// How a position becomes text.
TEST(UrlTransferArgumentsTest, PositionsBecomeTextUpToTheirFirstNul) {
  // Detach() hands each value over to the vector, which does not free it; the loop at the end
  // does. The length 9 keeps the NUL and "rest" in the string, so the cut after "done" is made by
  // ArgumentText.
  std::vector<VARIANT> args = {make_variant::I4(12345).Detach(), make_variant::Str(u"done\0rest", 9).Detach(),
                               make_variant::Bool(VARIANT_TRUE).Detach(), make_variant::Null().Detach()};

  EXPECT_EQ(ArgumentText(args, 0), "12345");
  EXPECT_EQ(ArgumentText(args, 1), "done");
  // VARIANT_TRUE is stored as -1, and the conversion gives that number, not a word such as "True".
  EXPECT_EQ(ArgumentText(args, 2), "-1");
  EXPECT_EQ(ArgumentText(args, 3), "");  // a null cannot become a string
  EXPECT_EQ(ArgumentText(args, 4), "");  // missing
  for (VARIANT& v : args) VariantClear(&v);
}

}  // namespace
