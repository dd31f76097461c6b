// The add-in guide's scripts for what the sample host does not offer (task
// panes, opening and saving presentations by URL), run as the guide shows
// them: each is an add-in's page script on the real engine threads, called
// in script runs against the stand-in host's pane factory, its document
// store and servers on 127.0.0.1. The guide's blocks are these texts
// verbatim (guide_examples_test checks that).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "bridge/browsers/current_browser_scope.h"
#include "bridge/browsers/render_registry.h"
#include "engine/cef_browser.h"
#include "engine/cef_frame.h"
#include "engine/engine_console.h"
#include "host/stand_ins/document_store.h"
#include "host/stand_ins/task_panes.h"
#include "objects/families/presentation_factories.h"
#include "objects/presentation/documents/application.h"
#include "platform/win32/windows/window.h"
#include "tests/support/local_http_server.h"
#include "tests/support/window_test_support.h"

namespace {

constexpr char kTaskPaneScript[] = R"js(
// The add-in's notes pane: made once, then found again by the id that the
// add-in's storage keeps.
function notesPane() {
  var id = PluginStorage.getItem('notesPane');
  return id == null ? null : GetTaskPane(id);
}

function showNotes(folder) {
  var pane = notesPane();
  if (!pane) {
    pane = CreateTaskPane(folder + 'notes.html', 'Notes');
    if (!pane) return false;  // the host has no task panes
    PluginStorage.setItem('notesPane', pane.ID);
  }
  pane.Width = 320;
  pane.Visible = true;
  return true;
}

function closeNotes() {
  var pane = notesPane();
  if (pane) pane.Delete();
  PluginStorage.removeItem('notesPane');
}
)js";

// The callbacks are passed as names, so they have to be global functions of the page.
// OpenFromUrl's own answer already tells whether the download worked: after a 404 copyPresentation
// returns false without reaching SaveAsUrl, and "failed" is called as well.
constexpr char kUrlScript[] = R"js(
// Copies a presentation from one server to another: opens it from |source|
// and uploads it to |target| as the form field "file". The three functions
// are called by name once the run that started the transfer has ended.
function downloaded(block, reply) { console.log('downloaded into ' + block); }
function uploaded(reply) { console.log('uploaded'); }
function failed(reply) { console.log('transfer failed: ' + reply); }

function copyPresentation(presentations, source, target) {
  var presentation = presentations.OpenFromUrl(source, 'downloaded', 'failed');
  if (!presentation) return false;
  return presentation.SaveAsUrl('copy.pptx', target, 'file', 'uploaded', 'failed');
}
)js";

using http_test::CannedReply;
using http_test::LocalHttpServer;
using http_test::ReceivedRequest;

// Makes a JavaScript literal without escaping anything, so the text must hold no single quote,
// backslash or line break.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

class AddinGuideScriptsTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    // The engine keeps one message list for all browsers, so it is emptied before the test's own
    // pages can write to it.
    CefEngineClearConsoleMessages();
    WindowTest::SetUp();
  }

  // The console messages of |browser_id| so far, oldest first.
  static std::vector<std::string> ConsoleOf(int browser_id) {
    std::vector<std::string> messages;
    for (const CefConsoleMessage& message : CefEngineConsoleMessages()) {
      if (message.browser_id == browser_id) messages.push_back(message.message);
    }
    return messages;
  }
};

class TaskPaneScriptTest : public AddinGuideScriptsTest {
 protected:
  void SetUp() override {
    AddinGuideScriptsTest::SetUp();
    factory_ = std::make_unique<stand_in::StandInTaskPaneFactory>(host_->main_window_handle());
    host_->main_window().setTaskPaneFactory(factory_.get());
    // Written before any script can open the pane. Its variable "notes" lets a test tell that this
    // very page was loaded.
    WriteAddinFile("notes/notes.html", "<script>var notes = 'shown';</script>");
    page_ = OpenAddin("notes", kTaskPaneScript);
    ASSERT_GT(page_, 0);
  }
  void TearDown() override {
    AddinGuideScriptsTest::TearDown();
    // The main window was given a plain pointer to the factory, so the factory has to outlast the
    // base's teardown.
    factory_.reset();
  }

  // Returns the answer of this call only. If the script throws before t.Record, the count stays as
  // it was and the result is "no record", not the answer of an earlier call.
  std::string ShowNotes() {
    const std::size_t before = object_->records().size();
    EXPECT_EQ(Execute(page_, "t.Record(String(showNotes(" + Quoted(addins_folder() + "notes/") + ")));"), 0);
    return object_->records().size() == before + 1 ? object_->records().back().toStdString() : "no record";
  }

  std::unique_ptr<stand_in::StandInTaskPaneFactory> factory_;
  int page_ = -1;
};

TEST_F(TaskPaneScriptTest, ShowNotesOpensThePaneOnceAndFindsItAgain) {
  EXPECT_EQ(ShowNotes(), "true");
  ASSERT_EQ(factory_->panes().size(), 1u);
  stand_in::StandInTaskPane* pane = factory_->panes()[0].get();
  EXPECT_EQ(pane->title(), QStringLiteral("Notes"));
  EXPECT_EQ(PageValue(WaitForOpenedBrowser(), "notes"), "shown");
  RECT size{};
  GetClientRect(pane->window(), &size);
  // A client rectangle starts at 0, so its right edge is the width, the 320 that showNotes sets.
  EXPECT_EQ(size.right, 320);

  // Hidden from the host's side, so the second call has to find the pane by its stored ID and show
  // it again; a count still at 1 proves that no second pane was made.
  pane->put_Visible(VARIANT_FALSE);
  EXPECT_EQ(ShowNotes(), "true");
  EXPECT_EQ(factory_->panes().size(), 1u);
  EXPECT_TRUE(pane->visible());
}

TEST_F(TaskPaneScriptTest, CloseNotesClosesThePaneAndForgetsIt) {
  ASSERT_EQ(ShowNotes(), "true");
  ASSERT_EQ(Execute(page_, "closeNotes(); t.Record(String(PluginStorage.getItem('notesPane')));"), 0);
  EXPECT_EQ(object_->records().back(), QStringLiteral("null"));
  // The host has closed and forgotten the pane.
  EXPECT_TRUE(factory_->panes().empty());
  // Until the pane's page has closed, the service hands scripts back.
  bridge_test::PumpUntil([&] { return !service_->IsClosing(); }, "the pane page's close");
  // With the stored ID gone, showNotes takes the path that creates a pane instead of looking up
  // the deleted one.
  EXPECT_EQ(ShowNotes(), "true");
  ASSERT_EQ(factory_->panes().size(), 1u);
  EXPECT_FALSE(factory_->panes()[0]->closed());
}

// This fixture sets no pane factory, so CreateTaskPane gives nothing and showNotes returns before
// it touches a pane. The folder need not exist.
TEST_F(AddinGuideScriptsTest, ShowNotesAnswersFalseWhenTheHostHasNoPanes) {
  const int page = OpenAddin("notes", kTaskPaneScript);
  ASSERT_GT(page, 0);
  ASSERT_EQ(Execute(page, "t.Record(String(showNotes('/nowhere/')));"), 0);
  EXPECT_EQ(Records(*object_), "false");
}

class UrlScriptTest : public AddinGuideScriptsTest {
 protected:
  void SetUp() override {
    AddinGuideScriptsTest::SetUp();
    page_ = OpenAddin("copier", kUrlScript);
    ASSERT_GT(page_, 0);
    // Held by a plain pointer with the reference that TearDown releases.
    store_ = new stand_in::StandInDocumentStore;
    // The page's "presentations", made as the application's Presentations
    // member makes it.
    bridge_test::OnRenderer([&] {
      CefRefPtr<CefV8Context> context =
          GetService()->GetRenderSession()->GetBrowser(page_)->GetMainFrame()->GetV8Context();
      // A failed ASSERT leaves only this lambda, not SetUp. Each successful Enter is paired with
      // the Exit at the end.
      ASSERT_TRUE(context->Enter());
      CurrentBrowserScope scope(GetService()->GetBrowsersSession(), page_, true);
      CefRefPtr<CefV8Value> presentations;
      WrapFactory<ZjPresPresentations>(presentations, store_);
      context->GetGlobal()->SetValue("presentations", presentations, V8_PROPERTY_ATTRIBUTE_NONE);
      context->Exit();
    });
  }
  void TearDown() override {
    AddinGuideScriptsTest::TearDown();
    // Comes after the base's teardown, so the store is still there while the page that wraps it is
    // being closed.
    store_->Release();
  }

  // What copyPresentation answered, once the page has written |messages|
  // console messages.
  std::string Copy(const LocalHttpServer& source, const LocalHttpServer& target, std::size_t messages) {
    // Runs the copy and then waits, because the callbacks write their messages only after this run
    // has ended. |messages| is a minimum: 2 for a copy that works ("downloaded" and "uploaded"), 1
    // for a failed download. Tests check the exact count themselves.
    EXPECT_EQ(Execute(page_, "t.Record(String(copyPresentation(presentations, " +
                                 Quoted(source.Url("/deck.pptx").toStdString()) + ", " +
                                 Quoted(target.Url("/upload").toStdString()) + ")));"),
              0);
    bridge_test::PumpUntil([&] { return ConsoleOf(page_).size() >= messages; }, "the page's messages");
    return Records(*object_);
  }

  stand_in::StandInDocumentStore* store_ = nullptr;
  int page_ = -1;
};

// Any status but 200 gets the reason "Not Found", so this suits 200 and 404 only.
CannedReply Reply(int status, QByteArray body, http_test::HeaderList headers = {}) {
  return http_test::Reply(status, status == 200 ? "OK" : "Not Found", std::move(headers), std::move(body));
}

TEST_F(UrlScriptTest, CopyPresentationOpensTheDownloadAndUploadsIt) {
  LocalHttpServer source([](const ReceivedRequest&) {
    return Reply(200, "deck bytes", {{"Content-Disposition", "attachment; filename=deck.pptx"}});
  });
  LocalHttpServer target([](const ReceivedRequest&) { return Reply(200, "stored"); });

  EXPECT_EQ(Copy(source, target, 2), "true");
  ASSERT_EQ(store_->opened().size(), 1u);
  EXPECT_EQ(store_->opened()[0]->bytes(), QByteArray("deck bytes"));
  const std::vector<std::string> console = ConsoleOf(page_);
  ASSERT_EQ(console.size(), 2u);
  EXPECT_EQ(console[0],
            "downloaded into " + QString::fromStdU16String(store_->open_calls()[0].block_name).toStdString());
  EXPECT_EQ(console[1], "uploaded");
  const std::vector<ReceivedRequest> uploads = target.Requests();
  ASSERT_EQ(uploads.size(), 1u);
  // The field name and the file name come from SaveAsUrl's arguments; the download's own name,
  // deck.pptx, is not carried over.
  EXPECT_TRUE(uploads[0].body.contains("name=\"file\"; filename=\"copy.pptx\"\r\n"));
  EXPECT_TRUE(uploads[0].body.contains("deck bytes"));
}

TEST_F(UrlScriptTest, CopyPresentationReportsAFailedDownloadAndUploadsNothing) {
  LocalHttpServer source([](const ReceivedRequest&) { return Reply(404, "no deck"); });
  LocalHttpServer target([](const ReceivedRequest&) { return Reply(200, "stored"); });

  EXPECT_EQ(Copy(source, target, 1), "false");
  const std::vector<std::string> console = ConsoleOf(page_);
  ASSERT_EQ(console.size(), 1u);
  // rfind with position 0 can match only at the very start, so this means "starts with". The rest
  // of the reply, after the opening of Headers, is left open.
  EXPECT_EQ(console[0].rfind("transfer failed: {\"Headers\": {", 0), 0u) << console[0];
  // The target would answer 200, so an upload made by mistake would show up here as a request.
  EXPECT_TRUE(target.Requests().empty());
}

}  // namespace
