/*
 * Checks that one thread can serve the Win32 message queue and the Qt event loop together,
 * whichever of the two is running. A test queues work on one side and drives the other:
 * GetMessageW and PeekMessageW have to run Qt events and timers, while QEventLoop and QDialog have
 * to dispatch window messages. The fixture builds the QApplication before the test body starts.
 * Receivers count Qt events, window handlers react to kPing, and a quit request from one of these
 * callbacks usually ends the loop, so a missing delivery tends to show up as a test that hangs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/win32/win32.h"
#include "tests/platform/win32/test_window.h"

namespace {

constexpr DWORD kShortWait = 20;  // a wait expected to time out
constexpr UINT kPing = WM_APP + 7;
const auto kTestEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Counts the test events it gets and runs an optional action on each.
class Receiver : public QObject {
 public:
  std::function<void()> onEvent;
  int received = 0;

  bool event(QEvent* event) override {
    // Other event types still go to QObject, which handles its own internal events there.
    if (event->type() != kTestEvent) return QObject::event(event);
    ++received;
    if (onEvent) onEvent();
    return true;
  }
};

// The Qt queue takes ownership of the event and deletes it after delivery. postEvent may be called
// from another thread; delivery happens on the receiver's thread.
void PostTestEvent(Receiver& receiver) { QCoreApplication::postEvent(&receiver, new QEvent(kTestEvent)); }

class QtMessageLoopTest : public ::testing::Test {
 protected:
  // QApplication keeps references to argc and argv, so these members are declared before app_ and
  // therefore destroyed after it.
  int argc_ = 1;
  char name_[8] = "test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_ = std::make_unique<QApplication>(argc_, argv_);
};

// Runs a plain message loop until WM_QUIT; returns the quit code.
WPARAM RunMessageLoop() {
  MSG msg;
  BOOL result;
  // GetMessageW returns 0 for WM_QUIT and -1 for an error. Both end the loop, and the check after
  // it tells them apart.
  while ((result = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(result, 0);
  return msg.wParam;
}

TEST_F(QtMessageLoopTest, QtEventsAndTimersAreServedWhileGetMessageRuns) {
  Receiver receiver;
  PostTestEvent(receiver);
  bool timerFired = false;
  // The quit code 5 comes back as the result of RunMessageLoop, which proves that the timer ended
  // the loop.
  QTimer::singleShot(5, [&] {
    timerFired = true;
    PostQuitMessage(5);
  });
  EXPECT_EQ(RunMessageLoop(), 5u);
  EXPECT_EQ(receiver.received, 1);
  EXPECT_TRUE(timerFired);
}

TEST_F(QtMessageLoopTest, QtEventFromAnotherThreadEndsTheWaitOfGetMessage) {
  Receiver receiver;
  receiver.onEvent = [] { PostQuitMessage(0); };
  // The event may arrive before or during the wait in GetMessageW; in both cases it has to be
  // delivered, or the loop never gets its WM_QUIT.
  std::thread poster([&] { PostTestEvent(receiver); });
  RunMessageLoop();
  poster.join();
  EXPECT_EQ(receiver.received, 1);
}

TEST_F(QtMessageLoopTest, Win32MessagesAreDeliveredWhileQEventLoopRuns) {
  QEventLoop loop;
  DWORD handledOn = 0;
  const HWND window = test_window::Create([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != kPing) return std::nullopt;
    handledOn = GetCurrentThreadId();
    if (wParam == 2) loop.quit();
    return static_cast<LRESULT>(wParam + 100);
  });
  std::atomic<LRESULT> reply{0};
  std::thread other([&] {
    // SendMessageW blocks until the handler on the loop's thread has answered 1 + 100 = 101. Only
    // then is message 2 posted, which quits the loop, so the reply cannot be overtaken.
    reply = SendMessageW(window, kPing, 1, 0);
    PostMessageW(window, kPing, 2, 0);
  });
  loop.exec();
  other.join();
  EXPECT_EQ(reply.load(), 101);
  EXPECT_EQ(handledOn, GetCurrentThreadId());
  DestroyWindow(window);
}

TEST_F(QtMessageLoopTest, ModalDialogLoopDispatchesWin32Messages) {
  QDialog dialog;
  const HWND window = test_window::Create([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // accept() makes exec() return Accepted, so the dialog closes only if its own loop dispatched
    // this window message.
    if (message == kPing) dialog.accept();
    return std::nullopt;
  });
  std::thread poster([window] { PostMessageW(window, kPing, 0, 0); });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  poster.join();
  DestroyWindow(window);
}

TEST_F(QtMessageLoopTest, PostedQtEventWaitsWhileTheThreadWaitsForMessages) {
  Receiver receiver;
  PostTestEvent(receiver);
  // With no handles this waits for queue input alone. The pending Qt event must not count as
  // input, and neither wait may deliver it; the later PeekMessageW does, although it returns FALSE
  // because there is no Win32 message.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, kShortWait, QS_ALLINPUT), WAIT_TIMEOUT);
  const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, kShortWait), WAIT_TIMEOUT);
  EXPECT_EQ(receiver.received, 0);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(receiver.received, 1);
  CloseHandle(event);
}

TEST_F(QtMessageLoopTest, PeekLeavesPostedMessagesToItsCaller) {
  int handled = 0;
  const HWND window = test_window::Create([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == kPing) ++handled;
    return std::nullopt;
  });
  Receiver receiver;
  PostMessageW(window, kPing, 0, 0);
  PostTestEvent(receiver);
  MSG msg;
  // PM_NOREMOVE keeps kPing queued, so the second peek finds the same message. The handler runs
  // only at DispatchMessageW.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, kPing);
  EXPECT_EQ(receiver.received, 1);  // Qt's work ran
  EXPECT_EQ(handled, 0);            // the message was not dispatched behind the caller's back
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageW(&msg);
  EXPECT_EQ(handled, 1);
  DestroyWindow(window);
}

TEST_F(QtMessageLoopTest, QtLoopStartedByQtWorkInsideGetMessageDispatchesMessages) {
  int dispatchedInNestedLoop = 0;
  QEventLoop nested;
  const HWND window = test_window::Create([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != kPing) return std::nullopt;
    ++dispatchedInNestedLoop;
    nested.quit();
    return 0;
  });
  Receiver receiver;
  // This runs from inside the outer GetMessageW, which cannot return meanwhile. The nested loop
  // must therefore dispatch kPing itself, or nested.exec() never ends. The quit for the outer loop
  // is posted after that.
  receiver.onEvent = [&] {
    std::thread poster([window] { PostMessageW(window, kPing, 0, 0); });
    nested.exec();
    poster.join();
    PostQuitMessage(0);
  };
  PostTestEvent(receiver);
  RunMessageLoop();
  EXPECT_EQ(dispatchedInNestedLoop, 1);
  DestroyWindow(window);
}

TEST_F(QtMessageLoopTest, MessageThatRepostsItselfDoesNotStarveQt) {
  bool stop = false;
  int rounds = 0;
  const HWND window = test_window::Create([&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != kPing) return std::nullopt;
    ++rounds;
    // Each message queues its successor until stop is set, so the Win32 queue does not run empty
    // while Qt's timer and event are waiting for their turn.
    if (!stop) PostMessageW(hwnd, kPing, 0, 0);
    return 0;
  });
  QEventLoop loop;
  Receiver receiver;
  receiver.onEvent = [&] {
    stop = true;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
  };
  PostMessageW(window, kPing, 0, 0);
  // The chain is timer, posted event, stop, second timer, quit. Each link needs Qt to get a turn
  // between the window messages.
  QTimer::singleShot(0, [&] { PostTestEvent(receiver); });
  loop.exec();
  EXPECT_EQ(receiver.received, 1);
  EXPECT_GE(rounds, 1);
  DestroyWindow(window);
}

TEST_F(QtMessageLoopTest, QuitIsLeftForTheNextMessageLoop) {
  QEventLoop loop;
  QTimer::singleShot(0, [&] {
    PostQuitMessage(9);
    PostMessageW(nullptr, WM_QUIT, 8, 0);
    // Leaving through another timer keeps the Qt loop running while both quit requests are
    // pending; it must not consume them.
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
  });
  loop.exec();
  MSG msg;
  // PostQuitMessage sets a request that is reported once no posted messages remain, so the WM_QUIT
  // posted later, with code 8, is seen before code 9.
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 8u);  // the posted one comes first
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(QtMessageLoopTest, NextApplicationObjectJoinsAgain) {
  app_.reset();
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));  // works without Qt
  EXPECT_FALSE(JoinMessageQueueWithQtEventLoop());
  // No explicit join follows here; the loop below has to serve the new application by itself.
  app_ = std::make_unique<QApplication>(argc_, argv_);
  Receiver receiver;
  receiver.onEvent = [] { PostQuitMessage(0); };
  PostTestEvent(receiver);
  RunMessageLoop();
  EXPECT_EQ(receiver.received, 1);
  EXPECT_TRUE(JoinMessageQueueWithQtEventLoop());  // already joined: nothing changes
}

TEST_F(QtMessageLoopTest, OtherThreadsAreNotJoined) {
  // The fixture's application exists, but it belongs to the main thread, so joining from this one
  // is refused while its own queue still works.
  std::thread([] {
    EXPECT_FALSE(JoinMessageQueueWithQtEventLoop());
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  }).join();
}

}  // namespace
