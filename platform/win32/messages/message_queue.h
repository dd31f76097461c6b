// Internal: the message queue of one thread and the registry of queues.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/win32/messages/messages.h"
#include "platform/win32/synchronization/waiter.h"

namespace win32_internal {

// A message one thread hands to another and waits on; or a request that the
// owning thread destroy one of its windows (part of destroying a parent or
// owner window on another thread).
class SentMessage {
 public:
  enum class Kind { kMessage, kDestroyWindow };

  SentMessage(Kind kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Waiter& sender)
      : kind(kind), hwnd(hwnd), message(message), wParam(wParam), lParam(lParam), sender_(sender) {}

  const Kind kind;
  const HWND hwnd;
  const UINT message;
  const WPARAM wParam;
  const LPARAM lParam;

  // Receiving side, once: stores the result and releases the sender.
  void Complete(LRESULT result);
  // Sending side.
  bool IsComplete() const;
  LRESULT Result() const { return result_; }

 private:
  Waiter& sender_;
  // Held while the sender is notified, so that the sender cannot see the
  // message complete (and go away) before the notification is over.
  mutable std::mutex mutex_;
  std::atomic<bool> complete_{false};
  LRESULT result_ = 0;
};

// Which messages pass a GetMessageW/PeekMessageW filter.
struct MessageFilter {
  HWND hwnd;
  UINT min;
  UINT max;
  bool AdmitsNumber(UINT message) const { return (min == 0 && max == 0) || (min <= message && message <= max); }
  bool AdmitsThreadMessages() const { return hwnd == nullptr || hwnd == reinterpret_cast<HWND>(-1); }
  bool Admits(const MSG& msg) const;
};

// Told when a queue that Qt's event loop serves gets something to deliver.
class QueueWakeHook {
 public:
  virtual ~QueueWakeHook() = default;
  // Called with the queue's lock held; must not call back into the queue.
  virtual void QueueHasWork() = 0;
};

// What a queue holds, as bits of Pending() and of an owner's wait.
inline constexpr DWORD kSentPending = 1;
inline constexpr DWORD kPostedPending = 2;  // posted messages or the quit flag

class MessageQueue {
 public:
  explicit MessageQueue(DWORD threadId) : threadId_(threadId) {}

  DWORD ThreadId() const { return threadId_; }

  // Any thread; false once the owning thread has ended.
  bool Post(const MSG& msg);
  bool Send(std::shared_ptr<SentMessage> message);

  // Owning thread.
  void PostQuit(int exitCode);
  std::shared_ptr<SentMessage> TakeSent();
  std::optional<MSG> Retrieve(const MessageFilter& filter, bool remove);
  std::size_t PostedCount() const;
  // Takes the first posted message other than WM_QUIT.
  std::optional<MSG> TakeFirstDispatchable();

  DWORD Pending() const { return pending_.load(std::memory_order_seq_cst); }
  // Counts every message and quit request that arrives.
  std::uint64_t Arrivals() const { return arrivals_.load(std::memory_order_seq_cst); }

  // The owning thread sleeps on `waiter` until something of `kinds` arrives.
  void RegisterOwnerWait(Waiter& waiter, DWORD kinds);
  void UnregisterOwnerWait();

  void SetWakeHook(QueueWakeHook* hook);
  bool HasWakeHook() const;
  // Tells the hook again when sent or dispatchable posted messages are left.
  void WakeHookIfWorkLeft();

  // The owning thread has ended: pending sends complete with 0 and nothing
  // more is accepted.
  void Retire();

 private:
  void ArrivedLocked(DWORD kind, bool wakesHook);
  void UpdatePendingLocked();
  bool HasDispatchableLocked() const;

  const DWORD threadId_;
  mutable std::mutex mutex_;
  std::deque<MSG> posted_;
  std::deque<std::shared_ptr<SentMessage>> sent_;
  bool quit_ = false;
  int quitCode_ = 0;
  bool retired_ = false;
  Waiter* ownerWaiter_ = nullptr;
  DWORD ownerWaitKinds_ = 0;
  QueueWakeHook* wakeHook_ = nullptr;
  std::atomic<DWORD> pending_{0};
  std::atomic<std::uint64_t> arrivals_{0};
};

// The calling thread's queue, created on first use.
MessageQueue& CurrentThreadQueue();
// The queue of a thread that has one, else null.
std::shared_ptr<MessageQueue> FindThreadQueue(DWORD threadId);
std::shared_ptr<MessageQueue> CurrentThreadQueuePtr();

// Milliseconds on the monotonic clock, as message times.
DWORD MessageTime();

}  // namespace win32_internal
