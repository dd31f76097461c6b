/*
 * Carries messages between threads through one locked queue per thread. Senders find a queue by
 * thread id in a registry, append to it, and wake the owner's waiter or the Qt hook; the owner
 * takes the entries out again. Each change to the contents happens under the queue's mutex and
 * refreshes the atomic pending bits, so that the owner can poll them without locking. When a
 * thread ends, its queue leaves the registry and is retired, which answers the senders still
 * waiting.
 */
#include "platform/win32/messages/message_queue.h"

#include <unordered_map>
#include <vector>

#include "platform/win32/synchronization/threads.h"

namespace win32_internal {

void SentMessage::Complete(LRESULT result) {
  std::lock_guard lock(mutex_);
  result_ = result;
  complete_.store(true, std::memory_order_release);
  sender_.Notify();
}

// The lock is taken just to wait until Complete has let go of it and so is done with the sender's
// waiter. After true, Result() can be read without a lock.
bool SentMessage::IsComplete() const {
  if (!complete_.load(std::memory_order_acquire)) return false;
  std::lock_guard lock(mutex_);
  return true;
}

bool MessageFilter::Admits(const MSG& msg) const {
  if (!AdmitsNumber(msg.message)) return false;
  if (hwnd == nullptr) return true;
  if (hwnd == reinterpret_cast<HWND>(-1)) return msg.hwnd == nullptr;
  return msg.hwnd == hwnd;
}

bool MessageQueue::Post(const MSG& msg) {
  std::lock_guard lock(mutex_);
  if (retired_) return false;
  posted_.push_back(msg);
  ArrivedLocked(kPostedPending, msg.message != WM_QUIT);
  return true;
}

bool MessageQueue::Send(std::shared_ptr<SentMessage> message) {
  std::lock_guard lock(mutex_);
  if (retired_) return false;
  sent_.push_back(std::move(message));
  ArrivedLocked(kSentPending, true);
  return true;
}

void MessageQueue::PostQuit(int exitCode) {
  std::lock_guard lock(mutex_);
  quit_ = true;
  quitCode_ = exitCode;
  ArrivedLocked(kPostedPending, false);
}

// The counter and the bits change before the notification, so a woken owner that reads them finds
// the arrival. A quit request passes false for the hook, as Qt's loop would not dispatch it.
void MessageQueue::ArrivedLocked(DWORD kind, bool wakesHook) {
  arrivals_.fetch_add(1, std::memory_order_seq_cst);
  UpdatePendingLocked();
  if (ownerWaiter_ != nullptr && (ownerWaitKinds_ & kind) != 0) ownerWaiter_->Notify();
  if (wakesHook && wakeHook_ != nullptr) wakeHook_->QueueHasWork();
}

// Recomputed from the contents, so it must follow every change before the lock is released: a sent
// message plus the quit flag gives 1 | 2 = 3.
void MessageQueue::UpdatePendingLocked() {
  DWORD pending = 0;
  if (!sent_.empty()) pending |= kSentPending;
  if (!posted_.empty() || quit_) pending |= kPostedPending;
  pending_.store(pending, std::memory_order_seq_cst);
}

std::shared_ptr<SentMessage> MessageQueue::TakeSent() {
  std::lock_guard lock(mutex_);
  if (sent_.empty()) return nullptr;
  std::shared_ptr<SentMessage> message = std::move(sent_.front());
  sent_.pop_front();
  UpdatePendingLocked();
  return message;
}

std::optional<MSG> MessageQueue::Retrieve(const MessageFilter& filter, bool remove) {
  std::lock_guard lock(mutex_);
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    if (!filter.Admits(*it)) continue;
    const MSG msg = *it;
    if (remove) {
      posted_.erase(it);
      UpdatePendingLocked();
    }
    return msg;
  }
  // Reached when no posted message passed. A filter from WM_USER to WM_APP does not admit WM_QUIT,
  // so the flag stays set for a later call.
  if (quit_ && filter.AdmitsThreadMessages() && filter.AdmitsNumber(WM_QUIT)) {
    const MSG msg{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, MessageTime(), {0, 0}};
    if (remove) {
      quit_ = false;
      UpdatePendingLocked();
    }
    return msg;
  }
  return std::nullopt;
}

std::size_t MessageQueue::PostedCount() const {
  std::lock_guard lock(mutex_);
  return posted_.size();
}

std::optional<MSG> MessageQueue::TakeFirstDispatchable() {
  std::lock_guard lock(mutex_);
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    if (it->message == WM_QUIT) continue;
    const MSG msg = *it;
    posted_.erase(it);
    UpdatePendingLocked();
    return msg;
  }
  return std::nullopt;
}

// There is one slot, so a second registration replaces the first. The waiter is kept by address
// and must be unregistered before it goes away.
void MessageQueue::RegisterOwnerWait(Waiter& waiter, DWORD kinds) {
  std::lock_guard lock(mutex_);
  ownerWaiter_ = &waiter;
  ownerWaitKinds_ = kinds;
}

void MessageQueue::UnregisterOwnerWait() {
  std::lock_guard lock(mutex_);
  ownerWaiter_ = nullptr;
  ownerWaitKinds_ = 0;
}

void MessageQueue::SetWakeHook(QueueWakeHook* hook) {
  std::lock_guard lock(mutex_);
  wakeHook_ = hook;
}

bool MessageQueue::HasWakeHook() const {
  std::lock_guard lock(mutex_);
  return wakeHook_ != nullptr;
}

bool MessageQueue::HasDispatchableLocked() const {
  if (!sent_.empty()) return true;
  for (const MSG& msg : posted_) {
    if (msg.message != WM_QUIT) return true;
  }
  return false;
}

void MessageQueue::WakeHookIfWorkLeft() {
  std::lock_guard lock(mutex_);
  if (wakeHook_ != nullptr && HasDispatchableLocked()) wakeHook_->QueueHasWork();
}

void MessageQueue::Retire() {
  std::deque<std::shared_ptr<SentMessage>> unanswered;
  {
    std::lock_guard lock(mutex_);
    retired_ = true;
    unanswered.swap(sent_);
    posted_.clear();
    quit_ = false;
    wakeHook_ = nullptr;
    UpdatePendingLocked();
  }
  // Done outside the lock, as after the swap these messages belong to this call alone; a Send that
  // comes later is refused.
  for (const auto& message : unanswered) message->Complete(0);
}

namespace {

class QueueRegistry {
 public:
  void Add(std::shared_ptr<MessageQueue> queue) {
    std::lock_guard lock(mutex_);
    queues_[queue->ThreadId()] = std::move(queue);
  }
  void Remove(DWORD threadId) {
    std::lock_guard lock(mutex_);
    queues_.erase(threadId);
  }
  // The shared pointer keeps a found queue alive after its thread ends; once it is retired, Post
  // and Send return false.
  std::shared_ptr<MessageQueue> Find(DWORD threadId) {
    std::lock_guard lock(mutex_);
    const auto it = queues_.find(threadId);
    return it == queues_.end() ? nullptr : it->second;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> queues_;
};

QueueRegistry& Registry() {
  // Never destroyed: threads may end while the process exits.
  static auto* registry = new QueueRegistry;
  return *registry;
}

// Owns the calling thread's queue and retires it when the thread ends.
struct ThreadQueueHolder {
  std::shared_ptr<MessageQueue> queue;
  ~ThreadQueueHolder() {
    if (!queue) return;
    // Removed first, so that no new lookup finds a queue about to be retired.
    Registry().Remove(queue->ThreadId());
    queue->Retire();
  }
};

ThreadQueueHolder& Holder() {
  thread_local ThreadQueueHolder holder;
  return holder;
}

}  // namespace

std::shared_ptr<MessageQueue> CurrentThreadQueuePtr() {
  // Thread-local objects end in the reverse order of their making: the waiter
  // is made first so that it outlives the queue.
  CurrentThreadWaiter();
  ThreadQueueHolder& holder = Holder();
  if (!holder.queue) {
    holder.queue = std::make_shared<MessageQueue>(GetCurrentThreadId());
    Registry().Add(holder.queue);
  }
  return holder.queue;
}

MessageQueue& CurrentThreadQueue() { return *CurrentThreadQueuePtr(); }

std::shared_ptr<MessageQueue> FindThreadQueue(DWORD threadId) { return Registry().Find(threadId); }

// Cut to 32 bits, so it wraps to 0 after 2^32 ms, about 49.7 days.
DWORD MessageTime() { return static_cast<DWORD>(MonotonicNanoseconds() / 1'000'000u); }

}  // namespace win32_internal
