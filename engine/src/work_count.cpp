/*
 * Counts outstanding tasks atomically and signals an auto-reset event when a removal takes the
 * count to zero.
 */
#include "engine/internal/work_count.h"

#include "platform/win32/kernel/handles.h"
#include "platform/win32/synchronization/events.h"

namespace engine {

WorkCount::WorkCount() : none_event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

WorkCount::~WorkCount() { CloseHandle(none_event_); }

void WorkCount::Add(int tasks) {
  if (tasks > 0) count_.fetch_add(tasks, std::memory_order_seq_cst);
}

void WorkCount::Remove(int tasks) {
  // fetch_sub returns the earlier count: removing 2 from 2 signals.
  if (tasks > 0 && count_.fetch_sub(tasks, std::memory_order_seq_cst) == tasks) SetEvent(none_event_);
}

}  // namespace engine
