// Page scripts that could take the engine down: code without a script name
// (made by eval, new Function or a code string), texts checked without
// running them, and scripts stopped on request or when they use up the
// script heap.
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/engine_console.h"
#include "engine/engine_script_control.h"
#include "tests/support/engine_test_support.h"

namespace engine_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The outer array keeps each block of a million elements reachable, so collections free nothing
// and the heap has to run out.
constexpr char kEatTheHeap[] = "(function () { var a = []; while (true) a.push(new Array(1e6).fill(1)); })();";

std::string Page(const std::string& body) { return "<!DOCTYPE html><html><body>" + body + "</body></html>"; }

// Copies the texts in the console's order; tests compare them and print them when they fail.
std::vector<std::string> ConsoleTexts() {
  std::vector<std::string> texts;
  for (const CefConsoleMessage& message : CefEngineConsoleMessages()) texts.push_back(message.message);
  return texts;
}

// Code without a script name, run by a page's own script, in the main frame
// or an inner frame; the page then reports "done" from a later timer.
struct NamelessCodeCase {
  const char* label;
  // Goes between script tags as it stands, so it must not contain a closing script tag.
  const char* script;
  CefConsoleLevel level;
  const char* console_text;  // the start of the message it writes
};

void PrintTo(const NamelessCodeCase& c, std::ostream* out) { *out << c.label; }

// The second parameter chooses where the script runs: true for an inner frame, false for the page
// itself.
class NamelessCodeTest : public EngineTest, public ::testing::WithParamInterface<std::tuple<NamelessCodeCase, bool>> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    app_->on_context_created = [this](CefRefPtr<CefV8Context> context) { InstallReport(context, log_); };
  }
};

TEST_P(NamelessCodeTest, WritesToTheConsoleWithoutAScriptName) {
  const auto& [c, in_inner_frame] = GetParam();
  // The report has a script element of its own, so an uncaught throw in the case's script does not
  // keep it from running. Its timer is set after any timer of the case with the same zero delay
  // and so fires later: once "done" is logged, the case's message has been written.
  const std::string script =
      std::string("<script>") + c.script + "</script><script>setTimeout(\"report('done')\", 0);</script>";
  std::string path;
  if (in_inner_frame) {
    // Only the inner page holds the script, so "done" also shows that the frame loaded and ran.
    WritePage("inner.html", Page(script));
    path = WritePage("index.html", Page("<iframe name=\"inner\" src=\"inner.html\"></iframe>"));
  } else {
    path = WritePage("index.html", Page(script));
  }
  CefRefPtr<TestClient> client = OpenAndLoad(path);
  log_.WaitFor("report done");
  bool written = false;
  for (const CefConsoleMessage& message : CefEngineConsoleMessages()) {
    // Only a match at position 0 counts. A case can thus give just the start of a message, as
    // "Uncaught SyntaxError" does, without the detail that follows it.
    if (message.message.rfind(c.console_text, 0) != 0) continue;
    written = true;
    EXPECT_EQ(message.level, c.level);
    // Holds for inner frames too: their messages carry the identifier of the browser they are in.
    EXPECT_EQ(message.browser_id, client->browser()->GetIdentifier());
  }
  EXPECT_TRUE(written) << ::testing::PrintToString(ConsoleTexts());
}

// Eight scripts in two places make sixteen tests. The quotes in TimerStringThrows pass through
// C++, the timer's string and eval's string in turn, and each takes away one layer of backslashes;
// what finally runs is throw new Error('thrown later').
INSTANTIATE_TEST_SUITE_P(
    Makers, NamelessCodeTest,
    ::testing::Combine(
        ::testing::Values(
            NamelessCodeCase{"EvalLog", "eval(\"console.log('by eval')\")", CefConsoleLevel::kLog, "by eval"},
            NamelessCodeCase{"FunctionWarn", "new Function(\"console.warn('by Function')\")()",
                             CefConsoleLevel::kWarning, "by Function"},
            NamelessCodeCase{"TimerStringError", "setTimeout(\"console.error('by a code string')\", 0)",
                             CefConsoleLevel::kError, "by a code string"},
            NamelessCodeCase{"EvalInTimerInfo",
                             "setTimeout(function () { eval(\"console.info('by eval later')\"); }, 0)",
                             CefConsoleLevel::kInfo, "by eval later"},
            NamelessCodeCase{"EvalThrows", "eval(\"throw new Error('thrown in eval')\")", CefConsoleLevel::kError,
                             "Uncaught Error: thrown in eval"},
            NamelessCodeCase{"FunctionThrows", "new Function(\"throw new Error('thrown in Function')\")()",
                             CefConsoleLevel::kError, "Uncaught Error: thrown in Function"},
            NamelessCodeCase{"TimerStringThrows", "setTimeout(\"eval('throw new Error(\\\\'thrown later\\\\')')\", 0)",
                             CefConsoleLevel::kError, "Uncaught Error: thrown later"},
            NamelessCodeCase{"EvalDoesNotCompile", "eval('(')", CefConsoleLevel::kError, "Uncaught SyntaxError"}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<NamelessCodeCase, bool>>& info) {
      // The place is part of the name because each label occurs twice, as EvalLogInPage and
      // EvalLogInInnerFrame.
      return std::string(std::get<0>(info.param).label) + (std::get<1>(info.param) ? "InInnerFrame" : "InPage");
    });

class LimitsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    app_->on_context_created = [this](CefRefPtr<CefV8Context> context) {
      InstallReport(context, log_);
      // Left empty by tests that need no functions of their own; calling an empty std::function
      // would throw.
      if (install) install(context);
    };
  }

  CefRefPtr<CefFrame> Load() {
    client_ = OpenAndLoad(WritePage("index.html", Page("")));
    // Drops the events of this first load, so a test can compare the whole log with what its own
    // scripts report, or wait for the "not-loading" of a later page.
    log_.Clear();
    return client_->browser()->GetMainFrame();
  }

  // Runs |work| on the renderer thread with the page's context.
  void InPage(std::function<void(CefRefPtr<CefV8Context>)> work) {
    // The context is handed over without being entered.
    CefRefPtr<CefFrame> frame = client_->browser()->GetMainFrame();
    RunOn(TID_RENDERER, [&] { work(frame->GetV8Context()); });
  }

  // The name is used twice: as the global property that scripts call and as the function's own
  // name.
  void AddFunction(CefRefPtr<CefV8Context> context, const std::string& name, FunctionHandler::Body body) {
    context->GetGlobal()->SetValue(name, CefV8Value::CreateFunction(name, new FunctionHandler(std::move(body))),
                                   V8_PROPERTY_ATTRIBUTE_NONE);
  }

  // Called for each context as it is created, so a test has to set it before Load; setting it
  // later would leave the loaded page without the functions.
  std::function<void(CefRefPtr<CefV8Context>)> install;
  CefRefPtr<TestClient> client_;
};

TEST_F(LimitsTest, AnEvalErrorCarriesNoScriptName) {
  Load();
  InPage([](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    // Eval answers false when the code throws and hands the error over in exception, so the
    // message can be checked without the console.
    ASSERT_FALSE(context->Eval("eval('throw new Error(\"inner\")')", result, exception));
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->GetMessage().ToString(), "Uncaught Error: inner");
    // The throw happens inside the text given to the inner eval, which has no script name, so the
    // name is empty.
    EXPECT_EQ(exception->GetScriptResourceName().ToString(), "");
  });
}

// The check compiles a text exactly as ExecuteJavaScript would and runs none
// of it, however the text is written.
struct CompileCase {
  const char* label;
  // The texts that compile would define declared and call report if they were run, which is what
  // the test looks for afterwards.
  const char* code;
  bool compiles;
};

void PrintTo(const CompileCase& c, std::ostream* out) { *out << c.label; }

class CompileCheckTest : public LimitsTest, public ::testing::WithParamInterface<CompileCase> {};

TEST_P(CompileCheckTest, RunsNothing) {
  const CompileCase& c = GetParam();
  Load();
  InPage([&](CefRefPtr<CefV8Context> context) {
    CefRefPtr<CefV8Exception> exception;
    // The check returns whether the text compiles and sets the exception only when it does not.
    EXPECT_EQ(CefEngineCompileScript(context, c.code, exception), c.compiles);
    if (c.compiles) {
      EXPECT_EQ(exception, nullptr);
    } else {
      ASSERT_NE(exception, nullptr);
      EXPECT_THAT(exception->GetMessage().ToString(), HasSubstr("SyntaxError"));
    }
    CefRefPtr<CefV8Value> defined;
    // typeof does not throw for a name that was never declared. Had the text run, this would be
    // "number" for Plain and "function" for Declaration.
    ASSERT_TRUE(context->Eval("typeof declared", defined, exception));
    EXPECT_EQ(defined->GetStringValue().ToString(), "undefined");
  });
  // Neither "ran" nor "escaped" was reported, and the console stays empty as well: a syntax error
  // found by the check goes to the caller only.
  EXPECT_THAT(log_.Events(), IsEmpty());
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

// The two Closes cases are broken by themselves but would be valid inside a wrapper: put between
// braces, the first becomes {}report('escaped');if(false){}, which compiles and reports. They fail
// only if the text is compiled alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, CompileCheckTest,
    ::testing::Values(CompileCase{"Plain", "report('ran'); var declared = 1;", true},
                      CompileCase{"Declaration", "function declared() { report('ran'); } declared();", true},
                      CompileCase{"ClosesABlockAroundIt", "}report('escaped');if(false){", false},
                      CompileCase{"ClosesAFunctionAroundIt", "}); report('escaped'); (function(){", false},
                      CompileCase{"Unfinished", "report('ran'", false}),
    [](const ::testing::TestParamInfo<CompileCase>& info) { return std::string(info.param.label); });

TEST_F(LimitsTest, TheCompileCheckNeedsALiveContext) {
  Load();
  CefRefPtr<CefV8Context> old_context;
  // Keeps the first page's context beyond the page itself, so that the check below gets one whose
  // page has been replaced.
  InPage([&](CefRefPtr<CefV8Context> context) { old_context = context; });
  client_->browser()->GetMainFrame()->LoadURL(WritePage("next.html", Page("")));
  log_.WaitFor("not-loading");
  RunOn(TID_RENDERER, [&] {
    CefRefPtr<CefV8Exception> exception;
    // The text "1" compiles in a live context, so only the old context can be the reason for the
    // refusal.
    EXPECT_FALSE(CefEngineCompileScript(old_context, "1", exception));
    // Released on the renderer thread, before the local reference would go at the end of the test
    // on the test's own thread.
    old_context = nullptr;
  });
}

// A script that never ends on its own, stopped on request, or one that
// fills the heap. Each runs inside nested(code, take), a native function
// that runs the code in the page and, when it takes the stop, reports how
// the code ended; unless it takes the stop, the script that called it is
// stopped too. Either way the stop is over for the scripts that follow.
struct StopCase {
  const char* label;
  // Placed inside a double-quoted string of the outer script, so it must contain no double quotes,
  // backslashes or line breaks.
  const char* code;
  bool requested;  // else the heap runs out
  bool taken;
  // Compared as a whole, not by its start.
  const char* console_text;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.label; }

class StopTest : public LimitsTest, public ::testing::WithParamInterface<StopCase> {};

const char* StopName(CefScriptStop stop) {
  switch (stop) {
    case CefScriptStop::kNone:
      return "none";
    case CefScriptStop::kRequested:
      return "requested";
    case CefScriptStop::kOutOfMemory:
      return "out of memory";
  }
  // Reached only for a value that is none of the enumerators.
  return "?";
}

TEST_P(StopTest, EndsTheScriptAndWhatIsBeneathItUnlessTaken) {
  const StopCase& c = GetParam();
  install = [&](CefRefPtr<CefV8Context> context) {
    AddFunction(context, "nested", [this](const CefV8ValueList& args, CefRefPtr<CefV8Value>&, CefString&) {
      // Called from within a running script, this runs the code before it returns, so the next
      // line already sees how the code ended.
      client_->browser()->GetMainFrame()->ExecuteJavaScript(args[0]->GetStringValue(), "", 0);
      // Asking for the stop is also what takes it: the caller may then go on. Without this call
      // the outer script ends as soon as nested returns.
      if (args[1]->GetBoolValue()) log_.Add(std::string("nested ended: ") + StopName(CefEngineTakeScriptStop()));
      return true;
    });
  };
  CefRefPtr<CefFrame> frame = Load();
  std::atomic<int> confirmed{0};
  // For RequestedAndTaken the page runs nested("report('inner started');while (true) {}", true)
  // inside the try. Both the line after the call and the finally block report, so the log shows
  // which of them were still reached.
  frame->ExecuteJavaScript(std::string("try { nested(\"report('inner started');") + c.code + "\", " +
                               (c.taken ? "true" : "false") +
                               "); report('outer went on'); } finally { report('outer finally'); }",
                           "", 0);
  if (c.requested) {
    // The request must come while the inner loop runs; made earlier, it could find no script to
    // stop.
    log_.WaitFor("report inner started");
    // The engine asks this function before it stops the script, and true lets it go ahead. It
    // writes to a local of the test, which is still there because the test waits below for the
    // script that follows.
    CefEngineRequestScriptStop([&] {
      ++confirmed;
      return true;
    });
  }
  // The next script runs, has the heap again, and is not stopped.
  frame->ExecuteJavaScript("new Array(1e6).fill(2); nested(\"report('next script ran')\", true)", "", 0);
  // Only the second script can log this text, since a stop that the first one takes is logged as
  // "requested" or "out of memory". It also shows that no stop was left over.
  log_.WaitFor("nested ended: none");
  // Asked exactly once for a requested stop; in the heap cases no request is made, so the count
  // stays 0.
  EXPECT_EQ(confirmed, c.requested ? 1 : 0);
  std::vector<std::string> expected = {"report inner started"};
  // Without the stop being taken, nothing of the outer script is expected after the call, not even
  // its finally block: a stop is not an exception that script can handle.
  if (c.taken) {
    expected.push_back(std::string("nested ended: ") + (c.requested ? "requested" : "out of memory"));
    expected.push_back("report outer went on");
    expected.push_back("report outer finally");
  }
  expected.push_back("report next script ran");
  expected.push_back("nested ended: none");
  EXPECT_EQ(log_.Events(), expected);
  const std::vector<std::string> console = ConsoleTexts();
  // Exactly one message: when the outer script is stopped together with the inner one, it adds no
  // second.
  EXPECT_EQ(std::count(console.begin(), console.end(), c.console_text), 1) << ::testing::PrintToString(console);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, StopTest,
    ::testing::Values(StopCase{"RequestedAndTaken", "while (true) {}", true, true, "Uncaught Error: Script stopped"},
                      StopCase{"RequestedNotTaken", "while (true) {}", true, false, "Uncaught Error: Script stopped"},
                      StopCase{"OutOfMemoryAndTaken", kEatTheHeap, false, true, "Uncaught Error: Out of memory"},
                      StopCase{"OutOfMemoryNotTaken", kEatTheHeap, false, false, "Uncaught Error: Out of memory"}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.label); });

TEST_F(LimitsTest, AScriptIsNotStoppedWhenTheRequestIsNotConfirmed) {
  std::atomic<bool> released{false};
  install = [&](CefRefPtr<CefV8Context> context) {
    // Lets the page's loop end by itself once the test says so, since here the engine is not to
    // end it.
    AddFunction(context, "released", [&](const CefV8ValueList&, CefRefPtr<CefV8Value>& retval, CefString&) {
      retval = CefV8Value::CreateBool(released);
      return true;
    });
  };
  CefRefPtr<CefFrame> frame = Load();
  frame->ExecuteJavaScript("report('started'); while (!released()) {} report('went on');", "", 0);
  log_.WaitFor("report started");
  std::atomic<int> asked{0};
  // Answers false, so the engine has to leave the script running although a stop was requested.
  CefEngineRequestScriptStop([&] {
    ++asked;
    return false;
  });
  while (asked == 0) std::this_thread::yield();
  // Set only after the question was asked, so the script was surely still in its loop at that
  // moment.
  released = true;
  log_.WaitFor("report went on");
  // A refused request is finished: the engine does not ask again while the script runs on to its
  // end.
  EXPECT_EQ(asked, 1);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

}  // namespace
}  // namespace engine_test
