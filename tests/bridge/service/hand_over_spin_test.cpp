// The fast path of the hand-over: a waiter that spins says so and takes a
// signal without its event, a waiter that does not spin gets the event, a
// signal that comes as the spin runs out is still taken, and a spin that
// runs out leaves the flag cleared for the next signal.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "bridge/service/hand_over_spin.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/synchronization/waits.h"

namespace {

class HandOverSpinTest : public ::testing::Test {
 protected:
  void TearDown() override { CloseHandle(event_); }

  // What the other side does: writes the word, then wakes the waiter unless
  // it spins.
  void Signal() {
    word_.store(true, std::memory_order_seq_cst);
    hand_over::WakeUnlessSpinning(spinning_, event_);
  }
  bool EventIsSet() { return WaitForSingleObject(event_, 0) == WAIT_OBJECT_0; }

  HANDLE event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::atomic<bool> spinning_{false};
  std::atomic<bool> word_{false};
};

TEST_F(HandOverSpinTest, ASpinningWaiterTakesTheSignalWithoutItsEvent) {
  // The waiter says it spins (as it does from its first spin on); the
  // signal comes meanwhile.
  spinning_.store(true);
  Signal();
  EXPECT_FALSE(EventIsSet());
  EXPECT_TRUE(hand_over::SpinUntil(spinning_, [&] { return word_.load(); }));
  EXPECT_TRUE(spinning_.load());  // still said while requests follow each other
}

TEST_F(HandOverSpinTest, AWaiterThatDoesNotSpinGetsTheEvent) {
  Signal();
  EXPECT_TRUE(EventIsSet());
}

TEST_F(HandOverSpinTest, ASignalAsTheSpinRunsOutIsTaken) {
  // The word comes after the spin's last look at it and before the one that
  // follows the clearing of the flag.
  int looks = 0;
  const bool taken = hand_over::SpinUntil(spinning_, [&] {
    if (spinning_.load()) {
      if (++looks == 64) std::this_thread::sleep_for(hand_over::kSpin * 2);
      return false;
    }
    Signal();
    return word_.load();
  });
  EXPECT_TRUE(taken);
  EXPECT_EQ(looks, 64);
  // Seen cleared: the event was set too, for a waiter about to sleep.
  EXPECT_TRUE(EventIsSet());
  EXPECT_FALSE(spinning_.load());
}

TEST_F(HandOverSpinTest, ASpinThatRunsOutClearsTheFlag) {
  EXPECT_FALSE(hand_over::SpinUntil(spinning_, [] { return false; }));
  EXPECT_FALSE(spinning_.load());
  Signal();
  EXPECT_TRUE(EventIsSet());
}

}  // namespace
