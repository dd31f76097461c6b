// Script runs and the hand-over between the host thread and the renderer
// thread, end to end: ExecuteScript's decisions, nested levels, the queue,
// the nested loop's handling of messages, and runs whose text never reaches
// its end.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "bridge/browsers/browser_registry.h"
#include "bridge/wrappers/message_texts.h"
#include "engine/cef_browser.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/windows/window.h"
#include "tests/support/bridge_test_support.h"
#include "tests/support/host_window.h"

namespace bridge_test {
namespace {

class HandOverTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    page_ = OpenAddin("demo", "");
    ASSERT_GT(page_, 0);
  }

  // t.Host(tag) runs |hook| on the host thread inside the host call.
  void OnHostCall(std::function<void(const QString& tag)> hook) {
    object_->set_host_hook([hook](const QString& tag, VARIANT*) { hook(tag); });
  }

  int page_ = -1;
};

TEST(FrameTextTest, WrapsTheTextInTheRunFrame) {
  EXPECT_EQ(ZJSApiService::BuildFrameText(QStringLiteral("f()")).ToString(),
            "try{f()\n}catch(err){window.ShowExceptionError(err.stack);}finally{window.EndJsExec();}");
}

TEST_F(HandOverTest, ARunIsInScriptUntilItsEndJsExecHasRun) {
  bool in_script_during_call = false;
  OnHostCall([&](const QString&) { in_script_during_call = service_->IsInScript(); });
  EXPECT_FALSE(service_->IsInScript());
  EXPECT_EQ(Execute(page_, "t.Host('x'); t.Record('done');"), 0);
  EXPECT_TRUE(in_script_during_call);
  EXPECT_FALSE(service_->IsInScript());
  EXPECT_EQ(Records(*object_), "done");
}

TEST_F(HandOverTest, AnUnknownBrowserIsNotRunAndNothingIsQueued) {
  EXPECT_EQ(Execute(page_ + 1000, "t.Record('x')"), 1);
  EXPECT_EQ(service_->QueuedScriptCount(), 0);
  EXPECT_EQ(Records(*object_), "");
}

// ExecuteScript while every level waits on a host call: forced texts run at
// once one level deeper; the others are queued for after the outermost run
// or dropped.
struct WaitingRunCase {
  int queue_if_busy;
  int force;
  int expected_result;
  const char* expected_records;
};

void PrintTo(const WaitingRunCase& c, std::ostream* os) { *os << "queue" << c.queue_if_busy << "_force" << c.force; }

class WaitingRunTest : public HandOverTest, public ::testing::WithParamInterface<WaitingRunCase> {};

TEST_P(WaitingRunTest, DecidesByTheFlags) {
  const WaitingRunCase& c = GetParam();
  int result = -1;
  OnHostCall([&](const QString&) { result = Execute(page_, "t.Record('inner')", c.queue_if_busy, c.force); });
  EXPECT_EQ(Execute(page_, "t.Record('before'); t.Host('x'); t.Record('after');"), 0);
  EXPECT_EQ(result, c.expected_result);
  EXPECT_EQ(Records(*object_), c.expected_records);
  EXPECT_EQ(service_->QueuedScriptCount(), 0);
  EXPECT_FALSE(service_->IsInScript());
}

INSTANTIATE_TEST_SUITE_P(Flags, WaitingRunTest,
                         ::testing::Values(WaitingRunCase{1, 1, 0, "before,inner,after"},
                                           WaitingRunCase{0, 1, 0, "before,inner,after"},
                                           WaitingRunCase{1, 0, 1, "before,after,inner"},
                                           WaitingRunCase{0, 0, 1, "before,after"}));

// ExecuteScript while a run is executing script (here: from a message that
// another thread sends to the host thread while the page's script runs).
struct ExecutingRunCase {
  int queue_if_busy;
  int force;
  const char* expected_records;
};

void PrintTo(const ExecutingRunCase& c, std::ostream* os) { *os << "queue" << c.queue_if_busy << "_force" << c.force; }

class ExecutingRunTest : public HandOverTest, public ::testing::WithParamInterface<ExecutingRunCase> {};

TEST_P(ExecutingRunTest, QueuesOrDrops) {
  const ExecutingRunCase& c = GetParam();
  HostWindow window;
  int result = -1;
  window.set_procedure(
      [&](UINT, WPARAM, LPARAM) { result = Execute(page_, "t.Record('sent')", c.queue_if_busy, c.force); });
  InjectNative(page_, "sendToHost",
               [&](const CefV8ValueList&, CefRefPtr<CefV8Value>&) { window.SendFromAnotherThread(WM_USER + 1); });
  EXPECT_EQ(Execute(page_, "t.Record('before'); sendToHost(); t.Record('after');"), 0);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Records(*object_), c.expected_records);
}

INSTANTIATE_TEST_SUITE_P(Flags, ExecutingRunTest,
                         ::testing::Values(ExecutingRunCase{1, 1, "before,after,sent"},
                                           ExecutingRunCase{1, 0, "before,after,sent"},
                                           ExecutingRunCase{0, 1, "before,after"},
                                           ExecutingRunCase{0, 0, "before,after"}));

TEST_F(HandOverTest, WhileABrowserClosesTextsThatMayBeQueuedGoBackToTheHost) {
  host_->set_hand_over_run_scripts(false);
  service_->SetClosingFlag(true);
  EXPECT_EQ(Execute(page_, "t.Record('queued')", 1, 1), 1);
  EXPECT_EQ(Execute(page_, "t.Record('dropped')", 0, 1), 1);
  service_->SetClosingFlag(false);
  PumpUntil([&] { return !host_->run_script_events().empty(); }, "the re-posted text");
  ASSERT_EQ(host_->run_script_events().size(), 1u);
  EXPECT_EQ(host_->run_script_events()[0].text.toStdString(), "t.Record('queued')");
  EXPECT_EQ(host_->run_script_events()[0].browser_id, page_);
  EXPECT_EQ(Records(*object_), "");
}

TEST_F(HandOverTest, ThreeLevelsNestAndTheirEventsStay) {
  const int events_before = service_->LevelEventCount();
  std::vector<int> depths;
  OnHostCall([&](const QString& tag) {
    depths.push_back(service_->GetDepth());
    if (tag == "1") Execute(page_, "t.Record('level2'); t.Host('2'); t.Record('level2 end');", 1, 1);
    if (tag == "2") Execute(page_, "t.Record('level3'); t.Host('3');", 1, 1);
  });
  EXPECT_EQ(Execute(page_, "t.Record('level1'); t.Host('1'); t.Record('level1 end');"), 0);
  EXPECT_EQ(Records(*object_), "level1,level2,level3,level2 end,level1 end");
  EXPECT_EQ(depths, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(service_->LevelEventCount(), std::max(events_before, 3));

  // A later run that reaches level 2 uses the second event again.
  OnHostCall([&](const QString& tag) {
    if (tag == "1") Execute(page_, "t.Record('again2')", 1, 1);
  });
  EXPECT_EQ(Execute(page_, "t.Host('1');"), 0);
  EXPECT_EQ(service_->LevelEventCount(), std::max(events_before, 3));
  EXPECT_FALSE(service_->IsInScript());
}

TEST_F(HandOverTest, QueuedTextsRunInArrivalOrderAfterTheOutermostRun) {
  OnHostCall([&](const QString& tag) {
    if (tag == "outer") {
      Execute(page_, "t.Record('q1')", 1, 0);
      Execute(page_, "t.Record('inner'); t.Host('inner'); t.Record('inner end');", 1, 1);
      Execute(page_, "t.Record('q3')", 1, 0);
    }
    if (tag == "inner") {
      // Queued one level deeper: still waits for the outermost run.
      Execute(page_, "t.Record('q2'); t.Host('queued');", 1, 0);
    }
    if (tag == "queued") Execute(page_, "t.Record('q4')", 1, 0);
  });
  EXPECT_EQ(Execute(page_, "t.Host('outer'); t.Record('outer end');"), 0);
  EXPECT_EQ(Records(*object_), "inner,inner end,outer end,q1,q2,q3,q4");
  EXPECT_EQ(service_->QueuedScriptCount(), 0);
}

TEST_F(HandOverTest, ExecFuncInsideARunRunsAtOnceWithoutANewLevel) {
  std::vector<int> depths;
  OnHostCall([&](const QString&) { depths.push_back(service_->GetDepth()); });
  EXPECT_EQ(Execute(page_, "window.ExecFunc(\"t.Record('nested'); t.Host('x');\"); t.Record('after');"), 0);
  EXPECT_EQ(Records(*object_), "nested,after");
  EXPECT_EQ(depths, (std::vector<int>{1}));
  EXPECT_TRUE(host_->run_script_events().empty());
}

TEST_F(HandOverTest, ExecFuncOutsideARunPostsTheTextToTheHost) {
  host_->set_run_script_flags(1, 0);
  EvalInPage(page_, "setTimeout(function () { window.ExecFunc(\"t.Record('from timer')\"); }, 0);");
  PumpUntil([&] { return !object_->records().empty(); }, "the posted run");
  ASSERT_EQ(host_->run_script_events().size(), 1u);
  EXPECT_EQ(host_->run_script_events()[0].text.toStdString(), "t.Record('from timer')");
  EXPECT_EQ(host_->run_script_events()[0].browser_id, page_);
  EXPECT_EQ(host_->run_script_events()[0].result, 0);
  EXPECT_EQ(Records(*object_), "from timer");
}

TEST_F(HandOverTest, AScriptErrorIsShownOverTheMainWindowAndTheRunEnds) {
  EXPECT_EQ(Execute(page_, "t.Record('a'); throw new Error('boom');"), 0);
  ASSERT_EQ(boxes_->seen().size(), 1u);
  EXPECT_TRUE(boxes_->seen()[0].text.startsWith(QStringLiteral("Error: boom"))) << boxes_->seen()[0].text.toStdString();
  EXPECT_EQ(boxes_->seen()[0].title, QStringLiteral("Test Host"));
  EXPECT_EQ(boxes_->seen()[0].icon, QMessageBox::Warning);
  EXPECT_EQ(boxes_->seen()[0].parent, &host_->main_window());
  EXPECT_FALSE(service_->IsInScript());
}

TEST_F(HandOverTest, EndJsExecFromThePageEndsTheRunAtOnce) {
  host_->set_hand_over_run_scripts(false);
  EXPECT_EQ(Execute(page_,
                    "t.Record('a'); window.EndJsExec();"
                    "try { t.Record('b'); } catch (e) { console.log('refused ' + e.message); }"),
            0);
  EXPECT_EQ(Records(*object_), "a");
  EXPECT_FALSE(service_->IsInScript());
  // The refused call and the frame's own EndJsExec each report the text.
  PumpUntil([&] { return host_->run_script_events().size() == 2; }, "the two reports");
  const std::string expected = std::string("var str = ") + kCallOutsideRunText + "; window.ShowExceptionError(str);";
  EXPECT_EQ(host_->run_script_events()[0].text.toStdString(), expected);
  EXPECT_EQ(host_->run_script_events()[0].browser_id, page_);
}

// The nested loop serves messages sent to the host thread at once; of the
// posted messages it takes one per sent message: input-method messages are
// kept for later, a quit message is dropped, others are dispatched.
struct PostedMessageCase {
  UINT message;
  bool dispatched_during_run;
  bool still_queued_after_run;
};

void PrintTo(const PostedMessageCase& c, std::ostream* os) { *os << "message_0x" << std::hex << c.message; }

class NestedLoopMessageTest : public HandOverTest, public ::testing::WithParamInterface<PostedMessageCase> {};

TEST_P(NestedLoopMessageTest, HandlesAPostedMessageWhenASentOneArrives) {
  const PostedMessageCase& c = GetParam();
  HostWindow window;
  OnHostCall([&](const QString&) {
    if (c.message == WM_QUIT) {
      PostQuitMessage(3);
    } else {
      PostMessageW(window.handle(), c.message, 1, 2);
    }
  });
  bool dispatched = false;
  InjectNative(page_, "sendToHost",
               [&](const CefV8ValueList&, CefRefPtr<CefV8Value>&) { window.SendFromAnotherThread(WM_USER + 7); });
  window.set_procedure([&](UINT message, WPARAM, LPARAM) {
    if (message == c.message) dispatched = true;
  });
  EXPECT_EQ(Execute(page_, "t.Host('post'); sendToHost(); t.Record('end');"), 0);
  EXPECT_EQ(Records(*object_), "end");
  EXPECT_EQ(dispatched, c.dispatched_during_run);
  EXPECT_EQ(window.delivered().front(), WM_USER + 7u);

  MSG msg;
  bool found = false;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == c.message) found = true;
  }
  EXPECT_EQ(found, c.still_queued_after_run);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NestedLoopMessageTest,
                         ::testing::Values(PostedMessageCase{WM_USER + 2, true, false},
                                           PostedMessageCase{WM_IME_COMPOSITION, false, true},
                                           PostedMessageCase{WM_IME_SETCONTEXT, false, true},
                                           PostedMessageCase{WM_IME_KEYUP, false, true},
                                           PostedMessageCase{WM_QUIT, false, false}));

// Runs whose text would never reach its finally part end all the same.
TEST_F(HandOverTest, ATextThatDoesNotCompileEntersNoLevelAndShowsItsError) {
  const int events_before = service_->LevelEventCount();
  EXPECT_EQ(Execute(page_, "t.Record('x'"), 0);
  EXPECT_FALSE(service_->IsInScript());
  EXPECT_EQ(service_->LevelEventCount(), events_before);
  EXPECT_EQ(Records(*object_), "");
  ASSERT_EQ(boxes_->seen().size(), 1u);
  EXPECT_TRUE(boxes_->seen()[0].text.contains(QStringLiteral("SyntaxError"))) << boxes_->seen()[0].text.toStdString();
  EXPECT_EQ(boxes_->seen()[0].title, QStringLiteral("Test Host"));
  // The page still runs texts.
  EXPECT_EQ(Execute(page_, "t.Record('next')"), 0);
  EXPECT_EQ(Records(*object_), "next");
}

TEST_F(HandOverTest, ATextThatSkipsTheFramesFinallyPartStillEndsItsRun) {
  // The text closes the frame's try block itself and puts the rest of the
  // frame under an if that never holds: it compiles, runs, and never calls
  // EndJsExec.
  EXPECT_EQ(Execute(page_, "t.Record('ran');}catch(e){}if(false)try{"), 0);
  EXPECT_FALSE(service_->IsInScript());
  EXPECT_EQ(Records(*object_), "ran");
  EXPECT_EQ(Execute(page_, "t.Record('next')"), 0);
  EXPECT_EQ(Records(*object_), "ran,next");
}

TEST_F(HandOverTest, ARunOfABrowserWhosePageIsGoneReturns) {
  CefRefPtr<CefBrowser> browser = service_->GetBrowsersSession()->GetBrowser(page_);
  ASSERT_TRUE(browser);
  browser->GetHost()->CloseBrowser(true);
  // Once the window is gone the engine has handed the page's release to the
  // renderer thread; the browser is still registered until it has closed.
  PumpUntil([&] { return browser->GetHost()->GetWindowHandle() == nullptr; }, "the closing window");
  EXPECT_EQ(Execute(page_, "t.Record('late')"), 1);
  EXPECT_FALSE(service_->IsInScript());
  EXPECT_EQ(Records(*object_), "");
}

TEST_F(HandOverTest, ABrowserClosingDuringARunLetsTheRunFinish) {
  CefRefPtr<CefBrowser> browser = service_->GetBrowsersSession()->GetBrowser(page_);
  ASSERT_TRUE(browser);
  OnHostCall([&](const QString& tag) {
    if (tag == "close") {
      browser->GetHost()->CloseBrowser(true);
      // A text for the closing page waits in the queue.
      Execute(page_, "t.Record('queued')", 1, 0);
    }
  });
  EXPECT_EQ(Execute(page_, "t.Host('close'); t.Record('after close');"), 0);
  EXPECT_FALSE(service_->IsInScript());
  PumpUntil([&] { return !service_->GetBrowsersSession()->GetBrowser(page_); }, "the closed browser");
  EXPECT_EQ(Records(*object_).substr(0, 11), "after close");
  EXPECT_EQ(service_->QueuedScriptCount(), 0);
}

}  // namespace
}  // namespace bridge_test
