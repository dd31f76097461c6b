// The count of tasks ready or running on the engine's threads, which tells
// whoever waits for the engine to have nothing to do when it drops to none.
#pragma once

#include <atomic>

#include "platform/win32/types.h"

namespace engine {

class WorkCount {
 public:
  WorkCount();
  ~WorkCount();
  WorkCount(const WorkCount&) = delete;
  WorkCount& operator=(const WorkCount&) = delete;

  void Add(int tasks);
  // Sets the event when the count drops to none.
  void Remove(int tasks);
  bool IsNone() const { return count_.load(std::memory_order_seq_cst) == 0; }
  // An auto-reset event set each time the count drops to none.
  HANDLE none_event() const { return none_event_; }

 private:
  std::atomic<int> count_{0};
  const HANDLE none_event_;
};

}  // namespace engine
