// The script heap as a long-running host needs it: V8's own tasks run when
// they are due, also while the page does nothing, and many different texts
// run one after the other leave no lasting heap behind, without anybody
// forcing a collection.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/cef_browser.h"
#include "engine/cef_frame.h"
#include "engine/engine_testing.h"
#include "tests/support/engine_test_support.h"

namespace engine_test {
namespace {

class ScriptHeapTest : public EngineTest {
 protected:
  void Load(const std::string& script) {
    app_->on_context_created = [this](CefRefPtr<CefV8Context> context) { InstallReport(context, log_); };
    client_ = OpenAndLoad(WritePage("index.html", "<html><script>" + script + "</script></html>"));
    ASSERT_TRUE(client_->browser());
  }

  CefRefPtr<TestClient> client_;
};

// The wait's time-out is a task V8 posts for later: nothing else runs on
// the renderer thread meanwhile.
TEST_F(ScriptHeapTest, ADelayedTaskOfV8RunsWhileThePageIsIdle) {
  Load(
      "var cell = new Int32Array(new SharedArrayBuffer(4));"
      "Atomics.waitAsync(cell, 0, 0, 20).value.then(function (outcome) { report(outcome); });");
  log_.WaitFor("report timed-out");
}

TEST_F(ScriptHeapTest, ManyDifferentTextsLeaveNoLastingHeap) {
  Load("");
  // Each text is new, and big: V8 would keep each compiled script for a
  // while, 60 MB in all.
  const std::string literal(200 * 1024, 'x');
  for (int i = 0; i < 300; ++i) {
    client_->browser()->GetMainFrame()->ExecuteJavaScript(
        "(function () { return '" + literal + "'.length + " + std::to_string(i) + "; })();", "", 0);
  }
  client_->browser()->GetMainFrame()->ExecuteJavaScript("report('all ran')", "", 0);
  log_.WaitFor("report all ran");
  // The heap may grow by 16 MB past what the last clean-up left (about a
  // megabyte here), however the texts and the renderer's idle times fell;
  // it is read between tasks until the renderer thread has been idle.
  constexpr std::size_t kBound = 24u * 1024 * 1024;
  std::size_t used = 0;
  for (int read = 0; read < 200; ++read) {
    RunOn(TID_RENDERER, [&] { used = CefEngineTestScriptHeapBytes(); });
    if (used < kBound) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_LT(used, kBound);
}

}  // namespace
}  // namespace engine_test
