// Browsers end to end on the engine's threads: the order of the creation,
// load and close notifications, DoClose, inner frames, missing pages,
// timers, script execution from other threads and nested, the console log,
// and shutdown with browsers still open.
#include <gmock/gmock.h>

#include "engine/engine_browsers.h"
#include "engine/engine_console.h"
#include "tests/support/engine_test_support.h"

namespace engine_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A plain function for base::Bind to wrap, for a test that only asks whether a task is accepted.
void Nothing() {}

// Pages speak to the test through a script function, report, that adds a line to log_: report('a')
// gives "report a". Scripts run on the engine's threads and the test on its own, so a test waits
// for an event in log_ before it looks at what must have happened by then.
class BrowserTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Runs for each new context before the page's scripts, so that even the first inline script
    // finds report. A test that sets its own hook replaces this one and has to call InstallReport
    // itself.
    app_->on_context_created = [this](CefRefPtr<CefV8Context> context) { InstallReport(context, log_); };
  }

  // The body goes in as it is, with no escaping, so callers pass finished markup.
  std::string ScriptPage(const std::string& body) {
    return "<!DOCTYPE html><html><head><title>t</title></head><body>" + body + "</body></html>";
  }
};

TEST_F(BrowserTest, CreateLoadAndCloseNotifyInOrder) {
  // The page names this script relative to its own folder, and it has to exist before the page is
  // opened.
  WritePage("lib/a.js", "report('src script');");
  const std::string path =
      WritePage("index.html",
                "<html><head><script>report('inline');"
                "addEventListener('DOMContentLoaded', function(e) { report('listener ' + e.type); });"
                "addEventListener('load', function(e) { report('listener ' + e.type); });"
                "function removed() { report('removed listener'); }"
                "addEventListener('load', removed); removeEventListener('load', removed);"
                "report(window === this);</script>"
                "<script src=\"lib/a.js\"></script><script type=\"text/template\">report('never');</script></head>"
                "<body><script>report('body script');</script></body></html>");
  CefRefPtr<TestClient> client = OpenAndLoad(path);
  CloseAndWait(client);
  // The whole list is compared, so an extra event fails as well as a missing one. That is how the
  // template script and the removed listener are shown not to run. Scripts run in document order,
  // the external one between the inline ones, and load-end follows the page's own load listener.
  // On closing, the context is released before the window is destroyed, and before-close comes
  // last.
  EXPECT_THAT(log_.Events(),
              ElementsAre("after-created", "created", "loading", "load-start main", "context main", "report inline",
                          "report true", "report src script", "report body script", "report listener DOMContentLoaded",
                          "report listener load", "load-end main 200", "not-loading", "do-close", "released main",
                          "destroyed", "before-close"));
}

TEST_F(BrowserTest, BrowsersGetDistinctPositiveIdsAndTheirWindows) {
  const std::string path = WritePage("index.html", ScriptPage(""));
  CefRefPtr<TestClient> first = OpenAndLoad(path);
  // Empties the log of the first browser's events, so that the second one's load fills it from the
  // start.
  log_.Clear();
  CefRefPtr<TestClient> second = OpenAndLoad(path);
  EXPECT_GT(first->browser()->GetIdentifier(), 0);
  EXPECT_NE(first->browser()->GetIdentifier(), second->browser()->GetIdentifier());
  EXPECT_NE(first->browser()->GetHost()->GetWindowHandle(), nullptr);
  EXPECT_FALSE(first->browser()->IsLoading());
  // The path starts with a slash, so the URL has three in a row.
  EXPECT_EQ(first->browser()->GetMainFrame()->GetURL().ToString(), "file://" + path);
}

TEST_F(BrowserTest, DoCloseReturningTrueKeepsTheBrowserOpen) {
  const std::string path = WritePage("index.html", ScriptPage(""));
  CefRefPtr<TestClient> client = OpenAndLoad(path);
  CefRefPtr<CefBrowser> browser = client->browser();
  client->keep_open = true;
  // Passing true to force the close does not go past DoClose; the client's answer still counts.
  browser->GetHost()->CloseBrowser(true);
  // RunOn returns once its task has run. An empty task on the UI thread therefore waits until the
  // close posted before it has been handled.
  RunOn(TID_UI, [] {});
  // A script that still runs shows that the page and its context outlived the refused close.
  browser->GetMainFrame()->ExecuteJavaScript("report('still open')", "", 0);
  log_.WaitFor("report still open");
  EXPECT_FALSE(log_.Contains("released main"));

  client->keep_open = false;
  // A refused close leaves nothing pending, so this request asks DoClose afresh and makes the
  // count two.
  browser->GetHost()->CloseBrowser(false);
  log_.WaitFor("before-close");
  EXPECT_EQ(log_.Count("do-close"), 2);
  // The test's own reference keeps the browser object usable after closing, but its window is
  // gone.
  EXPECT_EQ(browser->GetHost()->GetWindowHandle(), nullptr);
}

TEST_F(BrowserTest, ASecondCloseOfAClosingBrowserDoesNothing) {
  const std::string path = WritePage("index.html", ScriptPage(""));
  CefRefPtr<TestClient> client = OpenAndLoad(path);
  CefRefPtr<CefBrowser> browser = client->browser();
  browser->GetHost()->CloseBrowser(false);
  // Posted right behind the first one, without waiting, so it meets a browser that is closing or
  // already closed.
  browser->GetHost()->CloseBrowser(false);
  log_.WaitFor("before-close");
  // Gives the UI thread the chance to finish the second request before the counts are read; a
  // repeated notification could otherwise arrive too late to be seen.
  RunOn(TID_UI, [] {});
  EXPECT_EQ(log_.Count("do-close"), 1);
  EXPECT_EQ(log_.Count("before-close"), 1);
}

TEST_F(BrowserTest, InnerFramesGetContextsOfTheirOwnAndLoseThemWithTheirParent) {
  WritePage("inner/frame.html", ScriptPage("<script>report('inner script');</script>"));
  const std::string path =
      WritePage("index.html", ScriptPage("<script>report('before frame');</script><iframe name=\"inner\" "
                                         "src=\"inner/frame.html\"></iframe><script>report('after frame');</script>"));
  const std::string other = WritePage("other.html", ScriptPage("<script>report('other');</script>"));
  CefRefPtr<TestClient> client = OpenAndLoad(path);
  // The parent does not wait for the frame when it meets the tag: "after frame" is reported before
  // the inner load starts. The parent's load-end does wait for it, and so does not-loading.
  EXPECT_THAT(log_.Events(),
              ElementsAre("after-created", "created", "loading", "load-start main", "context main",
                          "report before frame", "report after frame", "load-start inner", "context inner",
                          "report inner script", "load-end inner 200", "load-end main 200", "not-loading"));

  // Without this, the wait below would be met by the not-loading of the first page.
  log_.Clear();
  client->browser()->GetMainFrame()->LoadURL(other);
  log_.WaitFor("not-loading");
  // The old contexts go after the new load has started and before the new context exists, the
  // inner one ahead of its parent's.
  EXPECT_THAT(log_.Events(), ElementsAre("loading", "load-start main", "released inner", "released main",
                                         "context main", "report other", "load-end main 200", "not-loading"));
}

TEST_F(BrowserTest, NavigatingAnInnerFrameReleasesItsContext) {
  WritePage("a.html", ScriptPage("<script>report('a');</script>"));
  const std::string b = WritePage("b.html", ScriptPage("<script>report('b');</script>"));
  const std::string path = WritePage("index.html", ScriptPage("<iframe name=\"f\" src=\"a.html\"></iframe>"));
  CefRefPtr<CefFrame> inner;
  // Takes the place of the fixture's hook, so it installs report too. It also keeps the inner
  // frame, which the test needs in order to navigate it directly.
  app_->on_context_created = [&](CefRefPtr<CefV8Context> context) {
    InstallReport(context, log_);
    if (!context->GetFrame()->IsMain()) inner = context->GetFrame();
  };
  CefRefPtr<TestClient> client = OpenAndLoad(path);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetParent()->GetIdentifier(), client->browser()->GetMainFrame()->GetIdentifier());
  log_.Clear();
  inner->LoadURL(b);
  log_.WaitFor("not-loading");
  // Only the inner frame's context is replaced; no event names the main frame. The loading and
  // not-loading pair belongs to the browser as a whole and appears for an inner load too.
  EXPECT_THAT(log_.Events(), ElementsAre("loading", "load-start f", "released f", "context f", "report b",
                                         "load-end f 200", "not-loading"));
}

TEST_F(BrowserTest, AMissingPageGivesALoadErrorAndEndsLoading) {
  CefRefPtr<TestClient> client = OpenAndLoad((folder() / "missing.html").string());
  // With no document there is no load-start, context or load-end, yet loading is still paired with
  // not-loading.
  EXPECT_THAT(log_.Events(),
              ElementsAre("after-created", "created", "loading", "load-error main ERR_FILE_NOT_FOUND", "not-loading"));
}

// The host's listener hears each browser's opening, each page of its main
// frame that opens nothing (not its inner frames') and its closing, in order
// with the client's notifications.
TEST_F(BrowserTest, TheBrowserListenerHearsOpeningFailedLoadsAndClosing) {
  // The inner page does not exist, so its failure reaches the client as load-error but must not
  // reach the listener.
  const std::string path = WritePage("index.html", ScriptPage("<iframe name=\"inner\" src=\"gone.html\"></iframe>"));
  const std::string missing = (folder() / "missing.html").string();
  // Writes to the same log as the client, which lets the test check the order between the two.
  CefEngineSetBrowserListener([this](const CefBrowserEvent& event) {
    switch (event.kind) {
      case CefBrowserEvent::Kind::kOpened:
        log_.Add("browser opened " + event.url + (event.window ? " with a window" : ""));
        break;
      case CefBrowserEvent::Kind::kLoadFailed:
        log_.Add("browser load-failed " + event.url + " " + event.error);
        break;
      case CefBrowserEvent::Kind::kClosed:
        log_.Add("browser closed");
        break;
    }
  });
  CefRefPtr<TestClient> client = OpenAndLoad(path);
  client->browser()->GetMainFrame()->LoadURL(missing);
  // The first page has already logged one not-loading, so the wait is for the second.
  log_.WaitFor("not-loading", 2);
  CloseAndWait(client);
  // The listener hears of the closing after the client's before-close, so this needs a wait of its
  // own.
  log_.WaitFor("browser closed");
  // The listener captures the fixture, which does not outlive the test, so it must be taken out
  // first.
  CefEngineSetBrowserListener(nullptr);
  // The failed load has already released the first page's context, so no "released main" stands
  // between do-close and destroyed.
  EXPECT_THAT(
      log_.Events(),
      ElementsAre("after-created", "browser opened " + path + " with a window", "created", "loading", "load-start main",
                  "context main", "load-error inner ERR_FILE_NOT_FOUND", "load-end main 200", "not-loading", "loading",
                  "load-error main ERR_FILE_NOT_FOUND", "browser load-failed file://" + missing + " ERR_FILE_NOT_FOUND",
                  "released main", "not-loading", "do-close", "destroyed", "before-close", "browser closed"));
}

TEST_F(BrowserTest, PagesLoadFromFileUrlsAndPathsOnly) {
  const std::string path = WritePage("my page.html", ScriptPage("<script>report('loaded');</script>"));
  // The query and the fragment play no part in finding the file and are missing from the URL
  // reported below, where the blank in the name has become %20.
  CefRefPtr<TestClient> client = OpenAndLoad("file://" + std::string("/") + path.substr(1) + "?query#part");
  EXPECT_TRUE(log_.Contains("report loaded"));
  EXPECT_EQ(client->browser()->GetMainFrame()->GetURL().ToString(),
            "file://" + path.substr(0, path.find("my page")) + "my%20page.html");

  log_.Clear();
  client->browser()->GetMainFrame()->LoadURL("http://example.invalid/page.html");
  log_.WaitFor("not-loading");
  // The scheme is refused before any load starts, but the page shown until then still loses its
  // context.
  EXPECT_THAT(log_.Events(),
              ElementsAre("loading", "load-error main ERR_UNKNOWN_URL_SCHEME", "released main", "not-loading"));
}

TEST_F(BrowserTest, AMissingScriptIsReportedAndTheOthersRun) {
  const std::string path =
      WritePage("index.html", ScriptPage("<script src=\"gone.js\"></script><script>report('next');</script>"));
  OpenAndLoad(path);
  EXPECT_TRUE(log_.Contains("report next"));
  bool reported = false;
  // Searches the messages instead of comparing the whole list, so other console output does not
  // matter.
  for (const auto& message : CefEngineConsoleMessages()) {
    reported = reported || (message.level == CefConsoleLevel::kError &&
                            message.message == "Failed to load resource: net::ERR_FILE_NOT_FOUND");
  }
  EXPECT_TRUE(reported);
}

TEST_F(BrowserTest, TimersRunOnTheRendererAndCanBeCleared) {
  // The interval stops itself from inside its third call and reports "done" 5 ms later. A fourth
  // tick, due after 1 ms, would be in the log by then, which gives its absence a meaning. The
  // first timer also passes its extra arguments on, giving "timeout xy", and one timer is given as
  // source text instead of a function.
  const std::string path =
      WritePage("index.html",
                ScriptPage("<script>"
                           "setTimeout(function(a, b) { report('timeout ' + a + b); }, 0, 'x', 'y');"
                           "var cleared = setTimeout(function() { report('cleared'); }, 0); clearTimeout(cleared);"
                           "setTimeout(\"report('string timeout')\", 1);"
                           "var n = 0; var interval = setInterval(function() {"
                           "  n++; report('tick ' + n);"
                           "  if (n == 3) { clearInterval(interval); setTimeout(function() { report('done'); }, 5); }"
                           "}, 1);"
                           "</script>"));
  OpenAndLoad(path);
  log_.WaitFor("report done");
  // This timer is independent of the interval, so "done" does not prove that it has run.
  log_.WaitFor("report string timeout");
  EXPECT_THAT(log_.Events(), Contains("report timeout xy"));
  EXPECT_THAT(log_.Events(), Contains("report tick 3"));
  EXPECT_THAT(log_.Events(), Not(Contains("report tick 4")));
  EXPECT_THAT(log_.Events(), Not(Contains("report cleared")));
}

TEST_F(BrowserTest, ExecuteJavaScriptIsPostedFromOtherThreadsAndNestedOnTheRenderer) {
  const std::string path = WritePage("index.html", ScriptPage(""));
  app_->on_context_created = [this](CefRefPtr<CefV8Context> context) {
    InstallReport(context, log_);
    CefRefPtr<CefFrame> frame = context->GetFrame();
    EventLog* log = &log_;
    // Gives scripts a native function that runs more script from inside the call, on the renderer
    // thread.
    context->GetGlobal()->SetValue(
        "runNested",
        CefV8Value::CreateFunction("runNested", new FunctionHandler([frame, log](const CefV8ValueList& args,
                                                                                 CefRefPtr<CefV8Value>&, CefString&) {
                                     // Already on the renderer, so the script runs to its end
                                     // before this returns. From the test's thread the same call
                                     // is only posted.
                                     frame->ExecuteJavaScript(args[0]->GetStringValue(), "", 0);
                                     log->Add("native after nested");
                                     // Tells the engine that the call was handled.
                                     return true;
                                   })),
        V8_PROPERTY_ATTRIBUTE_NONE);
  };
  CefRefPtr<TestClient> client = OpenAndLoad(path);
  // Drops the events of the load, so that the list below holds only what the scripts add.
  log_.Clear();
  CefRefPtr<CefFrame> frame = client->browser()->GetMainFrame();
  frame->ExecuteJavaScript("report('first posted')", "", 0);
  frame->ExecuteJavaScript(
      "report('outer start'); runNested(\"report('nested')\"); "
      "runNested(\"throw new Error('nested failure')\"); report('outer end');",
      "", 0);
  log_.WaitFor("report outer end");
  // The two posted scripts run in the order they were posted. The second nested script throws, but
  // its error ends only that script: the native function goes on, logs its line a second time, and
  // the outer script reaches its end.
  EXPECT_THAT(log_.Events(), ElementsAre("report first posted", "report outer start", "report nested",
                                         "native after nested", "native after nested", "report outer end"));
  bool nested_failure_logged = false;
  for (const auto& message : CefEngineConsoleMessages()) {
    // Searching backwards from position 0 can match only at the start, so whatever follows the
    // text in the message does not matter.
    nested_failure_logged = nested_failure_logged || message.message.rfind("Uncaught Error: nested failure", 0) == 0;
  }
  EXPECT_TRUE(nested_failure_logged);
}

TEST_F(BrowserTest, UncaughtExceptionsAndConsoleCallsReachTheConsoleLog) {
  const std::string path = WritePage("index.html", ScriptPage(""));
  CefRefPtr<TestClient> client = OpenAndLoad(path);
  const int id = client->browser()->GetIdentifier();
  // Removes messages left from loading, as the number of messages is checked below.
  CefEngineClearConsoleMessages();
  CefRefPtr<CefFrame> frame = client->browser()->GetMainFrame();
  frame->ExecuteJavaScript("console.warn('careful', 42);\nfunction fail() {\n  throw new Error('boom');\n}\nfail();",
                           "file:///scripts/x.js", 10);
  // A separate script, since the exception ends the first one. Scripts run in order, so once this
  // report is in the log the first script's messages are there too.
  frame->ExecuteJavaScript("report('flushed')", "", 0);
  log_.WaitFor("report flushed");
  const std::vector<CefConsoleMessage> messages = CefEngineConsoleMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].level, CefConsoleLevel::kWarning);
  EXPECT_EQ(messages[0].message, "careful 42");
  EXPECT_EQ(messages[0].source, "file:///scripts/x.js");
  EXPECT_EQ(messages[0].line, 10);
  EXPECT_EQ(messages[0].browser_id, id);
  EXPECT_EQ(messages[1].level, CefConsoleLevel::kError);
  EXPECT_THAT(messages[1].message, HasSubstr("Uncaught Error: boom"));
  // Stops after the line number and so leaves the column open.
  EXPECT_THAT(messages[1].message, HasSubstr("at fail (file:///scripts/x.js:12:"));
  EXPECT_EQ(messages[1].line, 12);
}

// A client that is its own display handler and keeps the text of each console message it is given.
class ConsoleRecorder : public TestClient, public CefDisplayHandler {
 public:
  using TestClient::TestClient;
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  // Called on the UI thread while the test's thread may read the list, hence the lock. Returning
  // true keeps the engine from printing the message itself.
  bool OnConsoleMessage(CefRefPtr<CefBrowser>, const CefString& message, const CefString&, int) override {
    std::lock_guard lock(mutex);
    messages.push_back(message.ToString());
    return true;
  }
  std::mutex mutex;
  std::vector<std::string> messages;
};

TEST_F(BrowserTest, ConsoleMessagesReachTheDisplayHandlerOnTheUiThread) {
  const std::string path = WritePage("index.html", ScriptPage("<script>console.log('hello', 'page');</script>"));
  CefRefPtr<ConsoleRecorder> client = new ConsoleRecorder(log_);
  CefWindowInfo window_info;
  // Opened directly, because the client must be the recorder and not a plain TestClient.
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(window_info, client.get(), path, CefBrowserSettings(), nullptr));
  log_.WaitFor("not-loading");
  // The handler is called on the UI thread, so an empty task there lets a message queued earlier
  // arrive before the list is read.
  RunOn(TID_UI, [] {});
  std::lock_guard lock(client->mutex);
  // The arguments of one console call arrive as a single text, joined by a blank.
  EXPECT_THAT(client->messages, ElementsAre("hello page"));
}

TEST_F(BrowserTest, ShutdownClosesBrowsersStillOpen) {
  const std::string path = WritePage("index.html", ScriptPage(""));
  CefRefPtr<TestClient> first = OpenAndLoad(path);
  log_.Clear();
  CefRefPtr<TestClient> second = OpenAndLoad(path);
  // As the runtime does: a close is posted and not awaited.
  first->browser()->GetHost()->CloseBrowser(true);
  // Has to finish a close already under way and also close the browser nobody asked to close.
  CefShutdown();
  // The engine is down from here on, and the fixture's flag has to say so.
  started_ = false;
  // Read without waiting: both browsers must have had their notifications by the time CefShutdown
  // returns.
  EXPECT_EQ(log_.Count("before-close"), 2);
  EXPECT_EQ(log_.Count("destroyed"), 2);
  EXPECT_EQ(log_.Count("released main"), 2);
  // With the engine's threads gone, a task is turned down instead of being queued for nobody.
  EXPECT_FALSE(CefPostTask(TID_UI, CefCreateClosureTask(base::Bind(&Nothing))));
}

TEST_F(BrowserTest, TheEngineStartsAgainAfterShutdown) {
  const std::string path = WritePage("index.html", ScriptPage("<script>report('run');</script>"));
  OpenAndLoad(path);
  // started_ stays as it is here, because the engine is running again when the test ends.
  CefShutdown();
  // Makes sure that the "report run" checked at the end comes from the second start.
  log_.Clear();
  CefSettings settings;
  // The engine runs its UI loop on a thread of its own, which leaves the test's thread free to
  // wait on the log.
  settings.multi_threaded_message_loop = 1;
  settings.log_severity = LOGSEVERITY_DISABLE;
  // The same app is passed again, so its hook also installs report in the contexts of the new run.
  ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, app_.get(), nullptr));
  OpenAndLoad(path);
  EXPECT_TRUE(log_.Contains("report run"));
}

TEST_F(BrowserTest, CefCurrentlyOnNamesTheEngineThreads) {
  bool ui_on_ui = false;
  // Starts as the opposite of what is expected, so that a task that never ran would fail the
  // check.
  bool ui_on_renderer = true;
  RunOn(TID_UI, [&] {
    ui_on_ui = CefCurrentlyOn(TID_UI);
    ui_on_renderer = CefCurrentlyOn(TID_RENDERER);
  });
  bool renderer_on_renderer = false;
  RunOn(TID_RENDERER, [&] { renderer_on_renderer = CefCurrentlyOn(TID_RENDERER); });
  EXPECT_TRUE(ui_on_ui);
  EXPECT_FALSE(ui_on_renderer);
  EXPECT_TRUE(renderer_on_renderer);
  // The test's own thread is not one of the engine's, even though it started the engine.
  EXPECT_FALSE(CefCurrentlyOn(TID_UI));
}

}  // namespace
}  // namespace engine_test
