// Waiting until the engine has nothing to do now: tasks and timers that are
// due are waited for, timers due later are not, a page that never settles
// ends the wait by its time limit, and messages sent to the waiting thread
// are delivered meanwhile.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/engine_idle.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/windows/window.h"
#include "tests/support/engine_test_support.h"

namespace engine_test {
namespace {

using ::testing::Contains;
using ::testing::Not;

constexpr unsigned kLongEnough = 30000;

class IdleTest : public EngineTest {
 protected:
  void Load(const std::string& script) {
    app_->on_context_created = [this](CefRefPtr<CefV8Context> context) { InstallReport(context, log_); };
    client_ = OpenAndLoad(WritePage("index.html", "<html><script>" + script + "</script></html>"));
  }

  CefRefPtr<TestClient> client_;
};

TEST_F(IdleTest, TasksAndDueTimersAreWaitedFor) {
  // The timer comes due while the task runs; its callback takes a while.
  Load("setTimeout(function () { var end = Date.now() + 50; while (Date.now() < end) {} report('timer'); }, 20);");
  std::atomic<bool> task_done{false};
  CefPostTask(TID_RENDERER, base::Closure(std::function<void()>([&task_done] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                task_done = true;
              })));
  EXPECT_TRUE(CefEngineWaitUntilIdle(kLongEnough));
  EXPECT_TRUE(task_done);
  EXPECT_THAT(log_.Events(), Contains("report timer"));
}

TEST_F(IdleTest, ATimerDueLaterIsNotWaitedFor) {
  Load("setTimeout(function () { report('late'); }, 60000);");
  EXPECT_TRUE(CefEngineWaitUntilIdle(kLongEnough));
  EXPECT_THAT(log_.Events(), Not(Contains("report late")));
}

TEST_F(IdleTest, APageThatNeverSettlesEndsTheWaitByItsLimit) {
  Load("var busy = setInterval(function () {}, 0);");
  EXPECT_FALSE(CefEngineWaitUntilIdle(100));
  client_->browser()->GetMainFrame()->ExecuteJavaScript("clearInterval(busy)", "", 0);
  EXPECT_TRUE(CefEngineWaitUntilIdle(kLongEnough));
}

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static std::atomic<int>* const calls = new std::atomic<int>(0);
  if (message == WM_USER) return ++*calls;
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(IdleTest, MessagesSentToTheWaitingThreadAreDelivered) {
  Load("");
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = CountingProc;
  window_class.lpszClassName = u"EngineIdleTestWindow";
  RegisterClassExW(&window_class);
  HWND window = CreateWindowExW(0, u"EngineIdleTestWindow", u"", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_TRUE(IsWindow(window));
  std::atomic<LRESULT> answer{0};
  // A task of the engine that only ends once this thread has answered.
  CefPostTask(TID_UI, base::Closure(
                          std::function<void()>([window, &answer] { answer = SendMessageW(window, WM_USER, 0, 0); })));
  EXPECT_TRUE(CefEngineWaitUntilIdle(kLongEnough));
  EXPECT_GT(answer, 0);
  DestroyWindow(window);
}

}  // namespace
}  // namespace engine_test
