// Hand-over costs between two running threads.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "platform/win32/win32.h"

namespace {

// One round trip: this thread signals, the partner wakes and signals back.
void BM_EventRoundTrip(benchmark::State& state) {
  // Auto-reset events: a successful wait clears the signal, so one SetEvent lets exactly one round
  // through and the loop resets nothing.
  const HANDLE ping = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  const HANDLE pong = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  const HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread partner([&] {
    // The lowest signalled index is reported, so a set stop wins over ping; ping alone gives
    // WAIT_OBJECT_0 + 1 and keeps the loop going.
    const HANDLE handles[2] = {stop, ping};
    while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) SetEvent(pong);
  });
  for (auto _ : state) {
    SetEvent(ping);
    WaitForSingleObject(pong, INFINITE);
  }
  // The partner has to leave its wait before the handles are closed, hence the order stop, join,
  // close.
  SetEvent(stop);
  partner.join();
  for (HANDLE handle : {ping, pong, stop}) CloseHandle(handle);
}
BENCHMARK(BM_EventRoundTrip)->UseRealTime();

// The host side of the hand-over: the waiting thread wakes for an event or
// a sent message.
void BM_EventRoundTripWithMessageWait(benchmark::State& state) {
  const HANDLE ping = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  const HANDLE pong = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  const HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread partner([&] {
    const HANDLE handles[2] = {stop, ping};
    // A sent message would be reported as WAIT_OBJECT_0 + 2. The partner owns no window, so here
    // the wait ends with ping (1) or stop (0).
    while (MsgWaitForMultipleObjects(2, handles, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
      SetEvent(pong);
    }
  });
  for (auto _ : state) {
    SetEvent(ping);
    WaitForSingleObject(pong, INFINITE);
  }
  SetEvent(stop);
  partner.join();
  for (HANDLE handle : {ping, pong, stop}) CloseHandle(handle);
}
BENCHMARK(BM_EventRoundTripWithMessageWait)->UseRealTime();

LRESULT CALLBACK Echo(HWND, UINT, WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam); }

// A message sent to a thread that pumps its queue.
void BM_CrossThreadSendMessage(benchmark::State& state) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &Echo;
  windowClass.lpszClassName = u"BenchmarkEcho";
  RegisterClassExW(&windowClass);
  std::atomic<HWND> window{nullptr};
  std::atomic<DWORD> threadId{0};
  std::thread pump([&] {
    // Stored before the window: once the other thread sees a window, the id is there for
    // PostThreadMessageW as well.
    threadId = GetCurrentThreadId();
    window = CreateWindowExW(0, u"BenchmarkEcho", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    // A window can be destroyed only by the thread that created it.
    DestroyWindow(window);
  });
  while (window.load() == nullptr) std::this_thread::yield();
  // SendMessageW blocks until the pump thread has run Echo, which hands back wParam, here 1.
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageW(window, WM_USER, 1, 0));
  // WM_QUIT makes GetMessageW return 0, which ends the pump loop.
  PostThreadMessageW(threadId, WM_QUIT, 0, 0);
  pump.join();
}
BENCHMARK(BM_CrossThreadSendMessage)->UseRealTime();

void BM_CriticalSectionUncontended(benchmark::State& state) {
  CRITICAL_SECTION section;
  // No second thread enters the section, so the spin count is not used up in waiting.
  InitializeCriticalSectionAndSpinCount(&section, 2000);
  for (auto _ : state) {
    EnterCriticalSection(&section);
    LeaveCriticalSection(&section);
  }
  DeleteCriticalSection(&section);
}
BENCHMARK(BM_CriticalSectionUncontended);

}  // namespace

BENCHMARK_MAIN();
