// Runs whose script would take the host down or stall it: code made by eval
// and the like, texts that try to escape the compile check, scripts that
// never return and scripts that use up the script heap. The host asks
// before it stops a script, ends the stopped run's level, and the queued
// texts go on in the order they came.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "bridge/browsers/render_registry.h"
#include "bridge/service/run_script_event.h"
#include "engine/cef_browser.h"
#include "engine/cef_frame.h"
#include "engine/engine_console.h"
#include "tests/support/bridge_test_support.h"
#include "tests/support/host_window.h"

namespace bridge_test {
namespace {

using namespace std::chrono_literals;

constexpr char kStopQuestionStart[] = "A script of an add-in has been running for a long time";
constexpr char kOutOfMemoryText[] =
    "Error: Out of memory. The script used up the memory that add-ins' scripts may use, and was stopped.";
constexpr char kEatTheHeap[] = "var a = []; while (true) a.push(new Array(1e6).fill(1));";

// Closes the compile check's block around the text and calls escaped() (or
// t.Record('escaped')) outside it; as a run's frame it does not compile.
std::string EscapingText(const std::string& call) { return "}catch(e){}}" + call + ";if(false){try{"; }

class RunSurvivalTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    page_ = OpenAddin("demo", "");
    ASSERT_GT(page_, 0);
    CefEngineClearConsoleMessages();
  }

  void OnHostCall(std::function<void(const QString& tag)> hook) {
    object_->set_host_hook([hook](const QString& tag, VARIANT*) { hook(tag); });
  }

  int CountBoxesStartingWith(const char* text) const {
    int count = 0;
    for (const auto& box : boxes_->seen()) count += box.text.startsWith(QString::fromUtf8(text)) ? 1 : 0;
    return count;
  }

  static int CountConsole(const std::string& text) {
    int count = 0;
    for (const CefConsoleMessage& message : CefEngineConsoleMessages()) count += message.message == text ? 1 : 0;
    return count;
  }

  int page_ = -1;
};

// Code made by eval, new Function or a code string, in a run: its console
// calls and its errors reach the console and the error box.
struct NamelessCodeCase {
  const char* label;
  const char* text;
  const char* box_start;  // empty: no box
  const char* console;    // empty: nothing written
};

void PrintTo(const NamelessCodeCase& c, std::ostream* out) { *out << c.label; }

class NamelessCodeRunTest : public RunSurvivalTest, public ::testing::WithParamInterface<NamelessCodeCase> {};

TEST_P(NamelessCodeRunTest, ReachesTheConsoleAndTheErrorBox) {
  const NamelessCodeCase& c = GetParam();
  host_->set_run_script_flags(1, 0);
  EXPECT_EQ(Execute(page_, c.text), 0);
  if (*c.console) PumpUntil([&] { return CountConsole(c.console) == 1; }, "the console message");
  if (*c.box_start) {
    PumpUntil([&] { return !boxes_->seen().empty(); }, "the error box");
    EXPECT_TRUE(boxes_->seen()[0].text.startsWith(QString::fromUtf8(c.box_start)))
        << boxes_->seen()[0].text.toStdString();
  }
  EXPECT_EQ(Execute(page_, "t.Record('next')"), 0);
  EXPECT_EQ(Records(*object_), "next");
  if (!*c.box_start) {
    EXPECT_TRUE(boxes_->seen().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Makers, NamelessCodeRunTest,
    ::testing::Values(
        NamelessCodeCase{"EvalLogs", "eval(\"console.log('by eval')\")", "", "by eval"},
        NamelessCodeCase{"FunctionLogs", "new Function(\"console.warn('by Function')\")()", "", "by Function"},
        NamelessCodeCase{"EvalThrows", "eval(\"throw new Error('thrown in eval')\")", "Error: thrown in eval", ""},
        NamelessCodeCase{"FunctionThrows", "new Function(\"throw new Error('thrown in Function')\")()",
                         "Error: thrown in Function", ""},
        NamelessCodeCase{"TimerStringRunsAText",
                         "setTimeout(\"window.ExecFunc(\\\"eval('console.error(1 + 1); throw new Error(2)')\\\")\", 0)",
                         "Error: 2", "2"}),
    [](const ::testing::TestParamInfo<NamelessCodeCase>& info) { return std::string(info.param.label); });

// A text that ends in a line comment runs; its errors keep their lines.
TEST_F(RunSurvivalTest, ATextEndingInALineCommentRunsAndItsErrorsKeepTheirLines) {
  EXPECT_EQ(Execute(page_, "t.Record('ran') // done"), 0);
  EXPECT_EQ(Records(*object_), "ran");
  EXPECT_TRUE(boxes_->seen().empty());
  EXPECT_EQ(Execute(page_, "t.Record('first');\nnotDefined(); // the second line"), 0);
  ASSERT_EQ(boxes_->seen().size(), 1u);
  EXPECT_TRUE(boxes_->seen()[0].text.contains(QStringLiteral(":2:1"))) << boxes_->seen()[0].text.toStdString();
  EXPECT_EQ(Execute(page_, "t.Record('x';\n// a comment"), 0);
  ASSERT_EQ(boxes_->seen().size(), 2u);
  EXPECT_TRUE(boxes_->seen()[1].text.contains(QStringLiteral("SyntaxError"))) << boxes_->seen()[1].text.toStdString();
  EXPECT_EQ(Records(*object_), "ran,first");
}

TEST_F(RunSurvivalTest, ATextThatClosesTheCheckBlockRunsNothingAndShowsItsError) {
  std::atomic<int> escaped{0};
  InjectNative(page_, "escaped", [&](const CefV8ValueList&, CefRefPtr<CefV8Value>&) { ++escaped; });
  EXPECT_EQ(Execute(page_, EscapingText("escaped()")), 0);
  EXPECT_EQ(escaped, 0);
  EXPECT_FALSE(service_->IsInScript());
  ASSERT_EQ(boxes_->seen().size(), 1u);
  EXPECT_TRUE(boxes_->seen()[0].text.contains(QStringLiteral("SyntaxError"))) << boxes_->seen()[0].text.toStdString();
  EXPECT_EQ(Execute(page_, "t.Record('next')"), 0);
  EXPECT_EQ(Records(*object_), "next");
}

TEST_F(RunSurvivalTest, AForcedEscapingTextDuringANestedWaitDoesNotHang) {
  // A timer outside any run hands the text to the host, which forces it;
  // it arrives while the run waits on a host call that pumps the events.
  host_->set_run_script_flags(1, 1);
  EvalInPage(page_,
             "setTimeout(function () { window.ExecFunc(\"" + EscapingText("t.Record('escaped')") + "\"); }, 0);");
  OnHostCall(
      [&](const QString&) { PumpUntil([&] { return !host_->run_script_events().empty(); }, "the forced text"); });
  EXPECT_EQ(Execute(page_, "t.Host('wait'); t.Record('outer end');"), 0);
  ASSERT_EQ(host_->run_script_events().size(), 1u);
  EXPECT_EQ(host_->run_script_events()[0].result, 0);
  EXPECT_EQ(Records(*object_), "outer end");
  ASSERT_EQ(boxes_->seen().size(), 1u);
  EXPECT_TRUE(boxes_->seen()[0].text.contains(QStringLiteral("SyntaxError"))) << boxes_->seen()[0].text.toStdString();
}

TEST_F(RunSurvivalTest, ARunIsInScriptWhileItsTextIsChecked) {
  int seen_depth = -1;
  bool in_script = false;
  HostWindow window;
  window.set_procedure([&](UINT, WPARAM, LPARAM) {
    seen_depth = service_->GetDepth();
    in_script = service_->IsInScript();
  });
  // Queued on the renderer thread before the run's check: the host thread
  // serves the message while it waits for the check.
  const HWND handle = window.handle();
  PostToRenderer([handle] { SendMessageW(handle, WM_USER, 0, 0); });
  EXPECT_EQ(Execute(page_, "t.Record('ran')"), 0);
  EXPECT_EQ(seen_depth, 0);
  EXPECT_TRUE(in_script);
  EXPECT_FALSE(service_->IsInScript());
  EXPECT_EQ(Records(*object_), "ran");
}

TEST_F(RunSurvivalTest, ExecFuncWhileARunIsCheckedIsHandedToTheHost) {
  host_->set_run_script_flags(1, 0);
  HostWindow window;
  const HWND handle = window.handle();
  const int page = page_;
  // On the renderer thread once the host thread waits for the run's check:
  // no run executes script, so the text goes to the host.
  PostToRenderer([handle, page] {
    SendMessageW(handle, WM_USER, 0, 0);
    CefRefPtr<CefV8Context> context =
        GetService()->GetRenderSession()->GetBrowser(page)->GetMainFrame()->GetV8Context();
    context->Enter();
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    context->Eval("window.ExecFunc(\"t.Record('handed over')\")", result, exception);
    context->Exit();
  });
  EXPECT_EQ(Execute(page_, "t.Record('ran')"), 0);
  PumpUntil([&] { return object_->records().size() == 2; }, "the handed-over text");
  EXPECT_EQ(Records(*object_), "ran,handed over");
  ASSERT_EQ(host_->run_script_events().size(), 1u);
  EXPECT_EQ(host_->run_script_events()[0].result, 0);
}

TEST_F(RunSurvivalTest, QueuedTextsKeepTheirOrderAcrossACompileErrorBox) {
  OnHostCall([&](const QString&) {
    Execute(page_, "t.Record('q1'", 1, 0);
    Execute(page_, "t.Record('q2')", 1, 0);
    // Handed over by the host while the box for q1 is open.
    PostRunScriptEvent(QStringLiteral("t.Record('later')"), page_);
  });
  EXPECT_EQ(Execute(page_, "t.Host('queue'); t.Record('outer end');"), 0);
  ASSERT_EQ(host_->run_script_events().size(), 1u);
  EXPECT_EQ(Records(*object_), "outer end,q2,later");
  ASSERT_EQ(boxes_->seen().size(), 1u);
  EXPECT_TRUE(boxes_->seen()[0].text.contains(QStringLiteral("SyntaxError")));
  EXPECT_EQ(service_->QueuedScriptCount(), 0);
}

// Scripts that never return: the host asks after the limit without a host
// call; OK stops the script. The limit is short only from the script's
// t.Host('short') until the host has asked |asks_| times, so that the runs
// around the one that never returns have all the time they need.
class RunawayTest : public RunSurvivalTest {
 protected:
  void SetUp() override {
    RunSurvivalTest::SetUp();
    OnHostCall([this](const QString& tag) { HostCall(tag); });
    // Runs inside the boxes' own loops.
    QObject::connect(&restore_, &QTimer::timeout, [this] {
      if (static_cast<int>(boxes_->seen().size()) >= asks_) {
        service_->SetUnresponsiveRunLimit(ZJSApiService::kDefaultUnresponsiveRunLimit);
      }
    });
    restore_.start(0);
  }
  void TearDown() override {
    restore_.stop();
    service_->SetUnresponsiveRunLimit(ZJSApiService::kDefaultUnresponsiveRunLimit);
    RunSurvivalTest::TearDown();
  }

  void HostCall(const QString& tag) {
    if (tag == "short") service_->SetUnresponsiveRunLimit(100ms);
    if (on_host_call_) on_host_call_(tag);
  }

  QTimer restore_;
  int asks_ = 1;
  std::function<void(const QString&)> on_host_call_;
};

TEST_F(RunawayTest, ARunThatNeverEndsIsStoppedWhenTheUserSaysSoAndTheQueueGoesOn) {
  // Handed over while the question is open, and queued behind the run.
  PostRunScriptEvent(QStringLiteral("t.Record('queued')"), page_);
  EXPECT_EQ(Execute(page_, "t.Record('before'); t.Host('short'); while (true) {}"), 0);
  EXPECT_FALSE(service_->IsInScript());
  EXPECT_EQ(Records(*object_), "before,queued");
  ASSERT_EQ(boxes_->seen().size(), 1u);
  EXPECT_TRUE(boxes_->seen()[0].text.startsWith(QString::fromUtf8(kStopQuestionStart)))
      << boxes_->seen()[0].text.toStdString();
  EXPECT_EQ(boxes_->seen()[0].icon, QMessageBox::Information);
  EXPECT_EQ(boxes_->seen()[0].parent, &host_->main_window());
  EXPECT_EQ(CountConsole("Uncaught Error: Script stopped"), 1);
  EXPECT_EQ(Execute(page_, "t.Record('next')"), 0);
  EXPECT_EQ(Records(*object_), "before,queued,next");
}

TEST_F(RunawayTest, CancelLetsTheRunGoOnAndAsksAgain) {
  boxes_->set_answer(QMessageBox::Cancel);
  asks_ = 2;
  std::atomic<bool> released{false};
  InjectNative(page_, "released", [&](const CefV8ValueList&, CefRefPtr<CefV8Value>& result) {
    result = CefV8Value::CreateBool(released);
  });
  // Runs inside the boxes' own loops: lets the script end once asked twice.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (boxes_->seen().size() >= 2) released = true;
  });
  watch.start(0);
  EXPECT_EQ(Execute(page_, "t.Host('short'); while (!released()) {} t.Record('went on');"), 0);
  EXPECT_EQ(Records(*object_), "went on");
  EXPECT_GE(boxes_->seen().size(), 2u);
  EXPECT_EQ(CountBoxesStartingWith(kStopQuestionStart), static_cast<int>(boxes_->seen().size()));
  EXPECT_EQ(CountConsole("Uncaught Error: Script stopped"), 0);
}

TEST_F(RunawayTest, ALongRunThatKeepsCallingTheHostIsNeverAsked) {
  // Each host call takes longer than the limit; the time in host calls does
  // not count.
  service_->SetUnresponsiveRunLimit(200ms);
  on_host_call_ = [](const QString&) { std::this_thread::sleep_for(300ms); };
  EXPECT_EQ(Execute(page_, "for (var i = 0; i < 4; ++i) t.Host('slow'); t.Record('done');"), 0);
  EXPECT_EQ(Records(*object_), "done");
  EXPECT_TRUE(boxes_->seen().empty());
}

TEST_F(RunawayTest, AStoppedNestedRunEndsAloneAndTheOuterRunGoesOn) {
  on_host_call_ = [&](const QString& tag) {
    if (tag == "spawn") Execute(page_, "t.Record('inner'); t.Host('short'); while (true) {}", 1, 1);
  };
  EXPECT_EQ(Execute(page_, "t.Host('spawn'); t.Record('outer end');"), 0);
  EXPECT_EQ(Records(*object_), "inner,outer end");
  EXPECT_EQ(CountBoxesStartingWith(kStopQuestionStart), 1);
  EXPECT_FALSE(service_->IsInScript());
}

TEST_F(RunawayTest, AScriptOutsideAnyRunThatNeverEndsIsStoppedForTheNextRun) {
  std::atomic<bool> looping{false};
  InjectNative(page_, "looping", [&](const CefV8ValueList&, CefRefPtr<CefV8Value>&) { looping = true; });
  EvalInPage(page_, "setTimeout(function () { looping(); while (true) {} }, 0);");
  while (!looping) std::this_thread::yield();
  // The run's start waits for the renderer thread, which never comes back.
  service_->SetUnresponsiveRunLimit(100ms);
  EXPECT_EQ(Execute(page_, "t.Record('ran')"), 0);
  EXPECT_EQ(Records(*object_), "ran");
  EXPECT_EQ(CountBoxesStartingWith(kStopQuestionStart), 1);
  EXPECT_EQ(CountConsole("Uncaught Error: Script stopped"), 1);
}

// A stop that lands while the bridge reads a value through page code (a
// proxy's trap): the access reaches no host, and the stop is never turned
// into an error that the script could catch and go on after.
struct StoppedConversionCase {
  const char* label;
  const char* access;  // loops for ever inside a conversion
};

void PrintTo(const StoppedConversionCase& c, std::ostream* out) { *out << c.label; }

class StoppedConversionTest : public RunawayTest, public ::testing::WithParamInterface<StoppedConversionCase> {};

TEST_P(StoppedConversionTest, ReachesNoHostAndEndsTheRun) {
  object_->set_value(7);
  EXPECT_EQ(Execute(page_, std::string("t.Host('short'); try { ") + GetParam().access +
                               "; } catch (e) { t.Record('caught ' + e.message); } t.Record('went on');"),
            0);
  EXPECT_EQ(object_->value(), 7);
  EXPECT_EQ(Records(*object_), "");
  EXPECT_EQ(object_->host_calls(), 1);  // t.Host
  EXPECT_EQ(CountBoxesStartingWith(kStopQuestionStart), 1);
  EXPECT_EQ(CountConsole("Uncaught Error: Script stopped"), 1);
  EXPECT_FALSE(service_->IsInScript());
}

INSTANTIATE_TEST_SUITE_P(
    Accesses, StoppedConversionTest,
    ::testing::Values(StoppedConversionCase{"WrittenValue", "t.Value = new Proxy({}, {has() { while (true) {} }})"},
                      StoppedConversionCase{"Argument", "t.Record(new Proxy({}, {has() { while (true) {} }}))"},
                      StoppedConversionCase{"ThisOfACall",
                                            "t.Add.call(new Proxy(t, {has() { while (true) {} }}), 1, 2)"}),
    [](const ::testing::TestParamInfo<StoppedConversionCase>& info) { return std::string(info.param.label); });

TEST_F(RunawayTest, APageWhoseLoadScriptNeverEndsIsStoppedAndItsLoadGoesOn) {
  service_->SetUnresponsiveRunLimit(100ms);
  // The text closes its script element: the page's second script comes
  // after the one that never ends.
  const int endless = OpenAddin("endless", "while (true) {}</script><script>console.log('went on');");
  ASSERT_GT(endless, 0);
  EXPECT_EQ(CountBoxesStartingWith(kStopQuestionStart), 1);
  EXPECT_EQ(CountConsole("Uncaught Error: Script stopped"), 1);
  EXPECT_EQ(CountConsole("went on"), 1);
  EXPECT_EQ(Execute(endless, "t.Record('ran')"), 0);
  EXPECT_EQ(Records(*object_), "ran");
}

TEST_F(RunSurvivalTest, ARunThatUsesUpTheHeapIsStoppedWithAnErrorBoxAndOtherAddinsGoOn) {
  const int other = OpenAddin("other", "");
  ASSERT_GT(other, 0);
  // However long filling the heap takes, the host does not ask to stop it.
  service_->SetUnresponsiveRunLimit(std::chrono::hours(1));
  EXPECT_EQ(Execute(page_, std::string("t.Record('before'); ") + kEatTheHeap), 0);
  EXPECT_FALSE(service_->IsInScript());
  ASSERT_EQ(boxes_->seen().size(), 1u);
  EXPECT_EQ(boxes_->seen()[0].text.toStdString(), kOutOfMemoryText);
  EXPECT_EQ(boxes_->seen()[0].icon, QMessageBox::Warning);
  EXPECT_EQ(CountConsole("Uncaught Error: Out of memory"), 1);
  EXPECT_EQ(Execute(other, "t.Record('other ran')"), 0);
  EXPECT_EQ(Execute(page_, "t.Record('again')"), 0);
  EXPECT_EQ(Records(*object_), "before,other ran,again");
  service_->SetUnresponsiveRunLimit(ZJSApiService::kDefaultUnresponsiveRunLimit);
}

}  // namespace
}  // namespace bridge_test
