/*
 * Runs posted tasks one at a time on a thread of its own. Start returns once the started hook has
 * run; posts then fill a ready queue or a queue ordered by due time, and each wakes the loop in
 * Run. That loop moves due tasks over, runs the ready ones, calls the idle hook after a batch and
 * otherwise sleeps in the waiter. One mutex guards the queues and flags and is released while
 * tasks and hooks run.
 */
#include "engine/internal/task_thread.h"

#include <pthread.h>

#include "engine/internal/work_count.h"

namespace engine {
namespace {

// woken_ latches a wake, so one that arrives just before Wait still ends that Wait at once. Wait
// then clears it, so several wakes merge into one.
class ConditionWaiter : public TaskThread::Waiter {
 public:
  void Wait(std::chrono::steady_clock::time_point deadline) override {
    std::unique_lock lock(mutex_);
    if (deadline == std::chrono::steady_clock::time_point::max()) {
      wake_.wait(lock, [this] { return woken_; });
    } else {
      wake_.wait_until(lock, deadline, [this] { return woken_; });
    }
    woken_ = false;
  }
  void Wake() override {
    {
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    wake_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
};

}  // namespace

TaskThread::~TaskThread() {
  if (thread_.joinable()) Stop();
}

void TaskThread::Start(Hooks hooks, std::unique_ptr<Waiter> waiter) {
  waiter_ = waiter ? std::move(waiter) : std::make_unique<ConditionWaiter>();
  std::unique_lock lock(mutex_);
  quit_ = false;
  has_started_ = false;
  accepting_ = true;
  // The mutex is held here, so the new thread stops at its first lock until thread_ is assigned
  // and the wait below lets go.
  thread_ = std::thread([this, hooks = std::move(hooks)] { Run(hooks); });
  started_.wait(lock, [this] { return has_started_; });
}

void TaskThread::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return;
    quit_ = true;
    waiter_->Wake();
  }
  // Joined without the mutex, which Run needs to finish. By then accepting_ is false, so no post
  // reaches the waiter that is reset next. A thread cannot join itself, so Stop belongs on another
  // thread.
  thread_.join();
  waiter_.reset();
}

bool TaskThread::Post(Task task) {
  {
    std::lock_guard lock(mutex_);
    if (!accepting_) return false;
    ready_.push_back(std::move(task));
    work_.Add(1);
    waiter_->Wake();
  }
  return true;
}

bool TaskThread::PostDelayed(Task task, std::chrono::milliseconds delay) {
  if (delay.count() <= 0) return Post(std::move(task));
  {
    std::lock_guard lock(mutex_);
    if (!accepting_) return false;
    // Counted in work_ only once due. The wake makes the loop work out its sleep again: a 100 ms
    // task posted during a 500 ms wait would otherwise run late.
    delayed_.push(Delayed{std::chrono::steady_clock::now() + delay, next_sequence_++, std::move(task)});
    waiter_->Wake();
  }
  return true;
}

bool TaskThread::IsCurrent() const {
  std::lock_guard lock(mutex_);
  return thread_.joinable() && std::this_thread::get_id() == thread_id_;
}

bool TaskThread::IsRunning() const {
  std::lock_guard lock(mutex_);
  return accepting_;
}

std::chrono::steady_clock::time_point TaskThread::NextDue() const {
  std::lock_guard lock(mutex_);
  return delayed_.empty() ? std::chrono::steady_clock::time_point::max() : delayed_.top().due;
}

// Needs the mutex held. Only the task is moved out of the top entry, so its due time is intact for
// the pop; max as the result means that nothing delayed is left.
std::chrono::steady_clock::time_point TaskThread::PromoteDueTasks(std::chrono::steady_clock::time_point now) {
  while (!delayed_.empty() && delayed_.top().due <= now) {
    ready_.push_back(std::move(const_cast<Delayed&>(delayed_.top()).task));
    delayed_.pop();
    work_.Add(1);
  }
  return delayed_.empty() ? std::chrono::steady_clock::time_point::max() : delayed_.top().due;
}

void TaskThread::Run(Hooks hooks) {
  pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
  {
    std::lock_guard lock(mutex_);
    thread_id_ = std::this_thread::get_id();
  }
  if (hooks.started) hooks.started();
  {
    std::lock_guard lock(mutex_);
    has_started_ = true;
  }
  started_.notify_all();

  std::unique_lock lock(mutex_);
  bool ran_since_idle = false;
  for (;;) {
    const auto next_due = PromoteDueTasks(std::chrono::steady_clock::now());
    if (!ready_.empty()) {
      Task task = std::move(ready_.front());
      ready_.pop_front();
      lock.unlock();
      task();
      // Destroys what the task captured while the mutex is free and before the task stops counting
      // as work.
      task = nullptr;
      if (hooks.after_task) hooks.after_task();
      work_.Remove(1);
      ran_since_idle = true;
      lock.lock();
      continue;
    }
    // Looked at only when the ready queue is empty, so tasks already ready, and those they post,
    // still run after Stop sets it.
    if (quit_) break;
    if (ran_since_idle && hooks.idle) {
      ran_since_idle = false;
      lock.unlock();
      hooks.idle();
      lock.lock();
      continue;
    }
    lock.unlock();
    waiter_->Wait(next_due);
    lock.lock();
  }
  // Nothing more is accepted; what is left is dropped here, on this thread.
  accepting_ = false;
  // Swapped out so that the tasks are destroyed without the mutex: a destructor that posts would
  // otherwise deadlock, and now just gets false. Delayed tasks were not counted, so only the ready
  // ones come off work_.
  std::deque<Task> dropped_ready;
  dropped_ready.swap(ready_);
  decltype(delayed_) dropped_delayed;
  dropped_delayed.swap(delayed_);
  lock.unlock();
  work_.Remove(static_cast<int>(dropped_ready.size()));
  dropped_ready.clear();
  while (!dropped_delayed.empty()) dropped_delayed.pop();
  if (hooks.stopping) hooks.stopping();
}

}  // namespace engine
