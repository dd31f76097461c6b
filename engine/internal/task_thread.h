// A thread that runs posted tasks in order, and delayed tasks once their
// time has come. The engine's UI and renderer threads are instances.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class WorkCount;

class TaskThread {
 public:
  using Task = std::function<void()>;

  // How the thread waits for work when it has no task to run: Wait returns
  // when Wake was called (also before the wait began) or |deadline| passed
  // (time_point::max(): no deadline). Wait is called without the thread's
  // lock held, Wake with it held.
  class Waiter {
   public:
    virtual ~Waiter() = default;
    virtual void Wait(std::chrono::steady_clock::time_point deadline) = 0;
    virtual void Wake() = 0;
  };

  // What the thread does around its tasks; every hook runs on the thread.
  struct Hooks {
    std::function<void()> started;     // before the first task
    std::function<void()> after_task;  // after each task
    // After the last of one or more tasks, when no other is ready (it may
    // post more); not again until another task has run.
    std::function<void()> idle;
    std::function<void()> stopping;  // after the last task (queue dropped)
  };

  // |work| (outliving the thread) counts this thread's ready and running
  // tasks, delayed ones from when they are due.
  TaskThread(std::string name, WorkCount& work) : name_(std::move(name)), work_(work) {}
  ~TaskThread();
  TaskThread(const TaskThread&) = delete;
  TaskThread& operator=(const TaskThread&) = delete;

  // Starts the thread and returns once |hooks.started| has run. Without a
  // waiter the thread waits on a condition variable.
  void Start(Hooks hooks, std::unique_ptr<Waiter> waiter = nullptr);
  // Runs the tasks posted so far (not delayed ones), then stops the thread
  // and joins it. Tasks posted meanwhile, and delayed ones, are dropped.
  // Not callable on this thread.
  void Stop();

  // False when the thread is not running (the task is dropped).
  bool Post(Task task);
  bool PostDelayed(Task task, std::chrono::milliseconds delay);

  bool IsCurrent() const;
  bool IsRunning() const;
  // When the earliest delayed task is due; time_point::max() when none is.
  std::chrono::steady_clock::time_point NextDue() const;

 private:
  struct Delayed {
    std::chrono::steady_clock::time_point due;
    std::uint64_t sequence;  // keeps tasks with the same due time in order
    Task task;
    bool operator>(const Delayed& other) const {
      return due != other.due ? due > other.due : sequence > other.sequence;
    }
  };

  void Run(Hooks hooks);
  // Moves delayed tasks that are due to the ready queue; returns when the
  // next one is due.
  std::chrono::steady_clock::time_point PromoteDueTasks(std::chrono::steady_clock::time_point now);

  const std::string name_;
  WorkCount& work_;
  std::unique_ptr<Waiter> waiter_;
  mutable std::mutex mutex_;
  std::condition_variable started_;
  std::deque<Task> ready_;
  std::priority_queue<Delayed, std::vector<Delayed>, std::greater<Delayed>> delayed_;
  std::uint64_t next_sequence_ = 0;
  bool accepting_ = false;
  bool quit_ = false;
  bool has_started_ = false;
  std::thread thread_;
  std::thread::id thread_id_;
};

}  // namespace engine
