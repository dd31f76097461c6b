/*
 * Checks events, waits, critical sections and the per-thread last error of the Win32 layer.
 * Single-threaded tests probe state with a zero timeout, which returns at once but still consumes
 * the signal of an auto-reset event. Tests with several threads use infinite waits or joins, so a
 * lost wake-up appears as a hang and a broken lock as a wrong count. Handles are closed and
 * sections deleted only after the threads that use them have been joined.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/win32/win32.h"

namespace {

// A short wait that is expected to time out: it shows that nothing woke it.
constexpr DWORD kShortWait = 20;

// One row for each reset kind. A satisfied wait clears an auto-reset event, so the second wait
// times out; a manual-reset event stays set and satisfies it again.
struct ResetCase {
  const char* name;
  BOOL manualReset;
  DWORD secondWait;  // result of a second wait after one satisfied wait
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes.
void PrintTo(const ResetCase& value, std::ostream* out) { *out << value.name; }

class EventResetTest : public ::testing::TestWithParam<ResetCase> {};

TEST_P(EventResetTest, SecondWaitDependsOnResetKind) {
  const HANDLE event = CreateEventW(nullptr, GetParam().manualReset, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  ASSERT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), GetParam().secondWait);
  // For the manual-reset row this is what clears the signal. The auto-reset event is already
  // clear, and the call must succeed all the same.
  ASSERT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(event));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EventResetTest,
                         ::testing::Values(ResetCase{"autoReset", FALSE, WAIT_TIMEOUT},
                                           ResetCase{"manualReset", TRUE, WAIT_OBJECT_0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventTest, InitiallySignalledEventSatisfiesFirstWait) {
  const HANDLE event = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  // The first wait used up the initial signal, and nothing sets the event again.
  EXPECT_EQ(WaitForSingleObject(event, kShortWait), WAIT_TIMEOUT);
  CloseHandle(event);
}

TEST(EventTest, NamedEventIsRefused) {
  // Events can be created only without a name here; the error code tells this refusal from a bad
  // argument.
  EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, u"1"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(EventTest, ForgedAndClosedHandlesFail) {
  const HANDLE closed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ASSERT_TRUE(CloseHandle(closed));
  for (const HANDLE handle : {closed, static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE,
                              reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0xdeadbeef))}) {
    // Clearing the error in each round keeps a code left by the previous handle from satisfying
    // the check.
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetEvent(handle));
    EXPECT_FALSE(ResetEvent(handle));
    EXPECT_FALSE(CloseHandle(handle));
  }
}

TEST(WaitTest, WaitAnyReportsLowestSignalledIndex) {
  HANDLE events[3];
  // Manual reset keeps index 2 set after the wait that reports it. Once index 1 is set as well,
  // both are signalled and the lower one must be reported.
  for (HANDLE& event : events) event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
  SetEvent(events[2]);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
  SetEvent(events[1]);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  for (HANDLE event : events) CloseHandle(event);
}

TEST(WaitTest, RejectsBadArguments) {
  const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // The array repeats one valid handle, so in the oversized call the count is what breaks the
  // limit.
  HANDLE many[MAXIMUM_WAIT_OBJECTS + 1];
  for (HANDLE& handle : many) handle = event;
  EXPECT_EQ(WaitForMultipleObjects(0, many, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, many, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Waiting for all handles is refused even with a valid count of 2.
  EXPECT_EQ(WaitForMultipleObjects(2, many, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  // One bad entry fails the whole call, although the first handle is valid.
  const HANDLE mixed[2] = {event, reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(12))};
  EXPECT_EQ(WaitForMultipleObjects(2, mixed, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  CloseHandle(event);
}

TEST(WaitTest, EventSetOnAnotherThreadEndsInfiniteWait) {
  const HANDLE ping = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  const HANDLE pong = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  constexpr int kRounds = 2000;
  std::thread partner([&] {
    // Each side sets one event and then waits for the other. Auto-reset lets a signal satisfy one
    // wait only, so the two threads advance in step for 2000 rounds.
    for (int i = 0; i < kRounds; ++i) {
      ASSERT_EQ(WaitForSingleObject(ping, INFINITE), WAIT_OBJECT_0);
      SetEvent(pong);
    }
  });
  for (int i = 0; i < kRounds; ++i) {
    SetEvent(ping);
    ASSERT_EQ(WaitForSingleObject(pong, INFINITE), WAIT_OBJECT_0);
  }
  partner.join();
  CloseHandle(ping);
  CloseHandle(pong);
}

TEST(WaitTest, AutoResetEventReleasesOneWaiterPerSignal) {
  const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  const HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> acquired{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i) {
    waiters.emplace_back([&] {
      // The lowest signalled index is reported, so stop comes first and wins when both are set. A
      // result of WAIT_OBJECT_0 + 1 means that this thread took a signal.
      const HANDLE handles[2] = {stop, event};
      while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) ++acquired;
    });
  }
  constexpr int kSignals = 500;
  // Setting an event that is already set does not add a second signal. Without the pause for each
  // waiter, signals would merge and the total would fall short of 500.
  for (int i = 0; i < kSignals; ++i) {
    SetEvent(event);
    // The next signal is given only once this one was taken.
    while (acquired.load() < i + 1) std::this_thread::yield();
  }
  // This event is manual-reset, so one call releases all four waiters.
  SetEvent(stop);
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(acquired.load(), kSignals);
  CloseHandle(event);
  CloseHandle(stop);
}

TEST(CriticalSectionTest, IsRecursiveForItsOwner) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  // The owner now holds the section twice, and the following leave brings it back to one.
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  LeaveCriticalSection(&section);

  // Starting from TRUE makes the later FALSE proof that the other thread really tried and failed.
  std::atomic<BOOL> otherGotIt{TRUE};
  std::thread([&] { otherGotIt = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(otherGotIt.load());  // still held once

  LeaveCriticalSection(&section);
  std::thread([&] {
    otherGotIt = TryEnterCriticalSection(&section);
    // The section belongs to the thread that entered it, so that thread must leave it before it
    // ends.
    if (otherGotIt) LeaveCriticalSection(&section);
  }).join();
  EXPECT_TRUE(otherGotIt.load());
  DeleteCriticalSection(&section);
}

TEST(CriticalSectionTest, ExcludesOtherThreads) {
  // Mutual exclusion must hold both with and without spinning before the wait.
  for (const DWORD spinCount : {0u, 2000u}) {
    CRITICAL_SECTION section;
    ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&section, spinCount));
    long counter = 0;  // not atomic: the section protects it
    constexpr int kIncrements = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < kIncrements; ++i) {
          // Entering twice tests recursion under contention: the first leave must not let another
          // thread in. A lost update would make the total lower than 4 * 20000 = 80000.
          EnterCriticalSection(&section);
          EnterCriticalSection(&section);
          ++counter;
          LeaveCriticalSection(&section);
          LeaveCriticalSection(&section);
        }
      });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(counter, 4L * kIncrements);
    DeleteCriticalSection(&section);
  }
}

TEST(CriticalSectionTest, LeaveByNonOwnerDoesNothing) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  // The section is still held by the main thread, so the attempt by a further thread has to fail.
  std::thread([&] { LeaveCriticalSection(&section); }).join();
  std::atomic<BOOL> otherGotIt{TRUE};
  std::thread([&] { otherGotIt = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(otherGotIt.load());
  LeaveCriticalSection(&section);
  DeleteCriticalSection(&section);
}

TEST(LastErrorTest, IsPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  std::thread([] {
    // A new thread starts with no error, and the value it sets must not reach the main thread.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    SetLastError(ERROR_INVALID_NAME);
  }).join();
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
