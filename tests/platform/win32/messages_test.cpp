/*
 * Checks message delivery between threads, in two forms. A sent message blocks its sender until
 * the receiving thread delivers it, which happens inside that thread's calls that look for
 * messages; a posted message stays in the queue until it is taken out. The test's own thread
 * usually plays one side, and a plain thread or a PumpingThread the other. The queue belongs to
 * the thread and not to a test, so a message left behind would turn up in the next test; that is
 * why the tests empty it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/win32/win32.h"
#include "tests/platform/win32/test_window.h"

namespace {

constexpr DWORD kShortWait = 20;  // a wait expected to time out
constexpr UINT kPing = WM_APP + 1;

// Runs `body` on a thread of its own and joins it.
template <class Body>
void OnOtherThread(Body body) {
  // Joining before the return keeps anything the body captured by reference alive while it runs,
  // and guarantees to the caller that the thread has ended.
  std::thread(body).join();
}

// A thread that owns a window and pumps its messages until WM_QUIT.
class PumpingThread {
 public:
  // Returns only once the thread has stored its window and id. The event orders those writes
  // before any read through Window() or ThreadId(), so neither needs a lock.
  explicit PumpingThread(test_window::Handler handler) {
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The thread is started in the constructor body, after all members have their initial values.
    // Started from the member list, it could have its window and id overwritten by the
    // initialisers that follow.
    thread_ = std::thread([this, ready, handler = std::move(handler)] {
      // The window has to be created on this thread, since messages for a window go to the thread
      // that created it.
      window_ = test_window::Create(handler);
      threadId_ = GetCurrentThreadId();
      SetEvent(ready);
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    });
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
  }
  ~PumpingThread() {
    // WM_QUIT makes GetMessageW return 0 and so ends the loop. The join has to follow, because
    // destroying a std::thread that is still joinable ends the program.
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND Window() const { return window_; }
  DWORD ThreadId() const { return threadId_; }

 private:
  std::thread thread_;
  HWND window_ = nullptr;
  DWORD threadId_ = 0;
};

// Looking without removing gives the calling thread a message queue and takes nothing out of it.
// This has to happen before another thread posts to it by id, as such a post fails for a thread
// that has no queue.
void EnsureQueue() {
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

// Returns the message numbers in the order they are retrieved. Sent messages that are waiting get
// delivered along the way but do not appear in the result.
std::vector<UINT> DrainPosted() {
  std::vector<UINT> seen;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) seen.push_back(msg.message);
  return seen;
}

TEST(SentMessageTest, WakesSendMessageWaitAndIsDeliveredByPeek) {
  std::atomic<DWORD> handledOn{0};
  const HWND window = test_window::Create([&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != kPing) return std::nullopt;
    handledOn = GetCurrentThreadId();
    return static_cast<LRESULT>(wParam * 2);
  });
  std::atomic<LRESULT> reply{0};
  // The call blocks until this thread delivers the message, so it needs a thread of its own.
  std::thread sender([&] { reply = SendMessageW(window, kPing, 21, 0); });

  const HANDLE never = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // The event is never signalled and takes index 0. A result of WAIT_OBJECT_0 + 1 therefore means
  // that a message, and not the handle, ended the wait.
  ASSERT_EQ(MsgWaitForMultipleObjects(1, &never, FALSE, INFINITE, QS_SENDMESSAGE), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(handledOn.load(), 0u);  // the wait reports, it does not deliver
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));  // delivers; nothing was posted
  // The reply is stored only after the send has returned, so the join comes before it is read: 21
  // * 2 gives 42.
  sender.join();
  EXPECT_EQ(reply.load(), 42);
  EXPECT_EQ(handledOn.load(), GetCurrentThreadId());
  CloseHandle(never);
  DestroyWindow(window);
}

TEST(SentMessageTest, SameThreadSendCallsProcedureDirectly) {
  const HWND window = test_window::Create([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    return message == kPing ? std::optional<LRESULT>(7) : std::nullopt;
  });
  // Nothing pumps messages here, so an answer of 7 shows that a send within one thread calls the
  // procedure directly.
  EXPECT_EQ(SendMessageW(window, kPing, 0, 0), 7);
  EXPECT_EQ(SendMessageA(window, kPing, 0, 0), 7);
  DestroyWindow(window);
  EXPECT_EQ(SendMessageW(window, kPing, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(SentMessageTest, SenderDeliversMessagesSentToItWhileItWaits) {
  const HWND mine = test_window::Create([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    return message == kPing ? std::optional<LRESULT>(5) : std::nullopt;
  });
  // The other thread's procedure sends back to this thread while this thread
  // is blocked sending to it.
  PumpingThread other([mine](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != kPing) return std::nullopt;
    // The first sender is still blocked while this runs. It must deliver this message during its
    // own wait, or both threads would wait for each other forever. The 5 from its window plus 1
    // gives the 6 expected below.
    return SendMessageW(mine, kPing, 0, 0) + 1;
  });
  EXPECT_EQ(SendMessageW(other.Window(), kPing, 0, 0), 6);
  DestroyWindow(mine);
}

TEST(SentMessageTest, SenderIsReleasedWhenReceiverEndsWithoutDelivering) {
  std::atomic<HWND> window{nullptr};
  const HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread receiver([&] {
    window = test_window::Create();
    SetEvent(created);
    // Sees the sent message arrive, then ends without delivering it.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_SENDMESSAGE);
  });
  WaitForSingleObject(created, INFINITE);
  // The receiver waits until this message has arrived and then ends, so the send is surely pending
  // at that moment. It must come back with 0 and not hang, and the window must be gone together
  // with its thread.
  EXPECT_EQ(SendMessageW(window.load(), kPing, 0, 0), 0);
  receiver.join();
  EXPECT_FALSE(IsWindow(window.load()));
  CloseHandle(created);
}

TEST(PostedMessageTest, DoesNotWakeSendMessageWait) {
  // A null window posts to the calling thread's own queue.
  ASSERT_TRUE(PostMessageW(nullptr, kPing, 0, 0));
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, kShortWait, QS_SENDMESSAGE), WAIT_TIMEOUT);
  // The first wait ignored the message but left it in the queue, so the same message satisfies
  // this wait at once.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, kShortWait, QS_POSTMESSAGE), WAIT_OBJECT_0);
  EXPECT_EQ(DrainPosted(), std::vector<UINT>{kPing});
}

TEST(PostedMessageTest, PostFromAnotherThreadWakesPostMessageWait) {
  const DWORD self = GetCurrentThreadId();
  // Without this, the post could come before the thread has a queue and be lost, and the endless
  // wait below would never return.
  EnsureQueue();
  std::thread poster([self] { PostThreadMessageW(self, kPing, 0, 0); });
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
  poster.join();
  EXPECT_EQ(DrainPosted(), std::vector<UINT>{kPing});
}

TEST(PostedMessageTest, SignalledEventTakesPrecedenceOverMessages) {
  const HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  PostMessageW(nullptr, kPing, 0, 0);
  // Both the event and a message are ready. The message would give WAIT_OBJECT_0 + 1, so a plain
  // WAIT_OBJECT_0 shows that handles are looked at first.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
  DrainPosted();
  CloseHandle(event);
}

TEST(PostedMessageTest, QuitComesAfterOtherPostedMessages) {
  // The quit is requested first but must arrive last, after both posted messages. Its exit code 3
  // comes back as wParam.
  PostQuitMessage(3);
  PostMessageW(nullptr, kPing, 1, 0);
  PostMessageW(nullptr, kPing, 2, 0);
  MSG msg;
  ASSERT_GT(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 1u);
  ASSERT_GT(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));  // the quit flag is gone
}

TEST(PostedMessageTest, GetMessageWaitsForMessageFromAnotherThread) {
  const DWORD self = GetCurrentThreadId();
  EnsureQueue();
  std::thread poster([self] {
    // Here WM_QUIT is posted like any other message behind the ping, so the loop collects the 9
    // before it ends.
    PostThreadMessageW(self, kPing, 9, 0);
    PostThreadMessageW(self, WM_QUIT, 0, 0);
  });
  MSG msg;
  std::vector<WPARAM> seen;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) seen.push_back(msg.wParam);
  poster.join();
  EXPECT_EQ(seen, std::vector<WPARAM>{9});
}

// A filter and the messages it should let through, in order of retrieval. A range of 0 to 0 means
// no limit on the message number.
struct FilterCase {
  const char* name;
  bool threadOnly;  // filter window (HWND)-1 instead of the window
  UINT min;
  UINT max;
  std::vector<UINT> expected;
};

void PrintTo(const FilterCase& value, std::ostream* out) { *out << value.name; }

class MessageFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(MessageFilterTest, PeekTakesOnlyWhatPassesTheFilter) {
  const HWND window = test_window::Create();
  // The three posts differ in target and range: two go to the window, one of them below WM_APP,
  // and one goes to the thread only.
  PostMessageW(window, WM_APP + 1, 0, 0);
  PostMessageW(nullptr, WM_APP + 2, 0, 0);
  PostMessageW(window, WM_USER + 3, 0, 0);
  const FilterCase& filter = GetParam();
  std::vector<UINT> taken;
  MSG msg;
  while (
      PeekMessageW(&msg, filter.threadOnly ? reinterpret_cast<HWND>(-1) : window, filter.min, filter.max, PM_REMOVE)) {
    taken.push_back(msg.message);
  }
  EXPECT_EQ(taken, filter.expected);
  // Whatever the filter did not take is still queued and has to be removed, or the next case would
  // see it.
  DrainPosted();
  DestroyWindow(window);
}

// "emptyRange" starts at WM_USER + 4, just above the posted WM_USER + 3, so nothing passes.
// "threadOnly" takes only the message that was posted without a window.
INSTANTIATE_TEST_SUITE_P(Filters, MessageFilterTest,
                         ::testing::Values(FilterCase{"window", false, 0, 0, {WM_APP + 1, WM_USER + 3}},
                                           FilterCase{"threadOnly", true, 0, 0, {WM_APP + 2}},
                                           FilterCase{"windowRange", false, WM_APP, WM_APP + 10, {WM_APP + 1}},
                                           FilterCase{"emptyRange", false, WM_USER + 4, WM_USER + 5, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PostedMessageTest, NoRemoveLeavesMessageInQueue) {
  PostMessageW(nullptr, kPing, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD));
  EXPECT_EQ(msg.message, kPing);
  EXPECT_EQ(DrainPosted(), std::vector<UINT>{kPing});
}

TEST(PostedMessageTest, DispatchCallsWindowProcedureAndSkipsThreadMessages) {
  std::vector<UINT> handled;
  const HWND window = test_window::Create([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Only messages from WM_APP upwards are recorded, which keeps out lower-numbered ones the
    // window may receive when it is created or destroyed.
    if (message >= WM_APP) handled.push_back(message);
    return 1;
  });
  PostMessageW(window, WM_APP + 1, 0, 0);
  PostMessageW(nullptr, WM_APP + 2, 0, 0);
  MSG msg;
  std::vector<LRESULT> results;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Neither message is a key message, so there is nothing to translate and the result is false.
    EXPECT_FALSE(TranslateMessage(&msg));
    results.push_back(DispatchMessageW(&msg));
  }
  EXPECT_EQ(handled, std::vector<UINT>{WM_APP + 1});
  // The 1 is the handler's answer. The thread message has no window and so no procedure to call,
  // which gives 0.
  EXPECT_EQ(results, (std::vector<LRESULT>{1, 0}));
  DestroyWindow(window);
}

// The wait of a nested loop that serves sent messages only: it takes at most
// one posted message per wake-up, and puts input-method messages back.
TEST(PostedMessageTest, MessageRepostedByItsHandlerWaitsForTheNextRound) {
  const HWND window = test_window::Create();
  PostMessageW(window, WM_IME_COMPOSITION, 1, 2);
  std::thread sender([window] { SendMessageW(window, WM_NULL, 0, 0); });
  // The posted message is already in the queue but does not count for this mask; it is the WM_NULL
  // from the other thread that ends the wait.
  ASSERT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_SENDMESSAGE), WAIT_OBJECT_0);
  MSG msg;
  // This one call does two things: it delivers the WM_NULL, which releases the sender, and it
  // takes out the posted message.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  ASSERT_EQ(msg.message, WM_IME_COMPOSITION);
  PostMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  sender.join();
  // The message put back does not wake the next wait.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, kShortWait, QS_SENDMESSAGE), WAIT_TIMEOUT);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_IME_COMPOSITION);
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_EQ(msg.lParam, 2);
  DestroyWindow(window);
}

TEST(MessageTest, BadArgumentsFail) {
  MSG msg;
  const HWND forged = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x4444));
  // A failure is -1, which is distinct from the 0 for WM_QUIT. A loop that tests only for non-zero
  // would go on after an error, hence the "> 0" in the loops here.
  EXPECT_EQ(GetMessageW(&msg, forged, 0, 0), -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(GetMessageW(nullptr, nullptr, 0, 0), -1);
  EXPECT_FALSE(PeekMessageW(&msg, forged, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, 0x00010000));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  EXPECT_FALSE(PostMessageW(forged, kPing, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  // The forged window value is passed as if it were an array with one handle in it, so the wait
  // meets a handle that does not exist.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, reinterpret_cast<const HANDLE*>(&forged), FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, TRUE, 0, QS_ALLINPUT), WAIT_FAILED);
}

TEST(MessageTest, WindowOfAnotherThreadCannotBeRetrievedOrDispatchedHere) {
  // Declared before the thread object, so that it is destroyed after it; the handler may use it
  // until the thread has been joined.
  std::atomic<bool> handledHere{false};
  PumpingThread other([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == kPing) handledHere = true;
    return std::nullopt;
  });
  MSG msg{other.Window(), kPing, 0, 0, 0, {0, 0}};
  // The message names a window of the other thread, so dispatching it here must return 0 without
  // running that window's handler on this thread.
  EXPECT_EQ(DispatchMessageW(&msg), 0);
  EXPECT_FALSE(handledHere);
  EXPECT_EQ(GetMessageW(&msg, other.Window(), 0, 0), -1);
}

TEST(MessageTest, PostThreadMessageNeedsAThreadWithAQueue) {
  std::atomic<DWORD> queueless{0};
  // This thread makes no queue and has already ended when its id is used, so there is nothing to
  // post to.
  OnOtherThread([&] { queueless = GetCurrentThreadId(); });
  EXPECT_FALSE(PostThreadMessageW(queueless.load(), kPing, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);

  // An empty handler is enough, as only the thread's queue matters here. The constructor returns
  // after the window exists, so the post cannot come too early.
  PumpingThread other({});
  EXPECT_TRUE(PostThreadMessageW(other.ThreadId(), kPing, 0, 0));
}

}  // namespace
