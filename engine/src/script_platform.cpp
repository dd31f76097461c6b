#include "engine/internal/script_platform.h"

#include <libplatform/libplatform.h>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/internal/engine_threads.h"

namespace engine {
namespace {

// Idle tasks wait here until the renderer thread is idle; any thread posts.
class IdleTasks {
 public:
  void Add(std::unique_ptr<v8::IdleTask> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  // Runs the tasks posted so far while the deadline has not passed.
  void RunUntil(double deadline_in_seconds) {
    std::deque<std::unique_ptr<v8::IdleTask>> due;
    {
      std::lock_guard lock(mutex_);
      due.swap(tasks_);
    }
    while (!due.empty() && PlatformSeconds() < deadline_in_seconds) {
      due.front()->Run(deadline_in_seconds);
      due.pop_front();
    }
    // What is left waits for the next idle time, before what came meanwhile.
    std::lock_guard lock(mutex_);
    while (!due.empty()) {
      tasks_.push_front(std::move(due.back()));
      due.pop_back();
    }
  }

 private:
  std::mutex mutex_;
  std::deque<std::unique_ptr<v8::IdleTask>> tasks_;
};

IdleTasks& RendererIdleTasks() {
  static IdleTasks* tasks = new IdleTasks;  // used until the process ends
  return *tasks;
}

// The renderer isolate's task runner: V8 posts to it from any thread. A task
// posted while no renderer thread runs is dropped, as the isolate it was
// made for is gone or going.
class RendererTaskRunner : public v8::TaskRunner {
 public:
  void PostTask(std::unique_ptr<v8::Task> task) override { PostDelayedTask(std::move(task), 0); }
  void PostNonNestableTask(std::unique_ptr<v8::Task> task) override { PostTask(std::move(task)); }
  void PostDelayedTask(std::unique_ptr<v8::Task> task, double delay_in_seconds) override {
    // std::function wants a copyable task.
    std::shared_ptr<v8::Task> shared(std::move(task));
    const auto delay = std::chrono::milliseconds(static_cast<long long>(delay_in_seconds * 1000));
    RendererThread().PostDelayed([shared] { shared->Run(); }, delay);
  }
  void PostNonNestableDelayedTask(std::unique_ptr<v8::Task> task, double delay_in_seconds) override {
    PostDelayedTask(std::move(task), delay_in_seconds);
  }
  void PostIdleTask(std::unique_ptr<v8::IdleTask> task) override { RendererIdleTasks().Add(std::move(task)); }
  bool IdleTasksEnabled() override { return true; }
  bool NonNestableTasksEnabled() const override { return true; }
  bool NonNestableDelayedTasksEnabled() const override { return true; }
};

class Platform : public v8::Platform {
 public:
  Platform() : base_(v8::platform::NewDefaultPlatform()), renderer_(std::make_shared<RendererTaskRunner>()) {}

  v8::PageAllocator* GetPageAllocator() override { return base_->GetPageAllocator(); }
  void OnCriticalMemoryPressure() override { base_->OnCriticalMemoryPressure(); }
  bool OnCriticalMemoryPressure(size_t length) override { return base_->OnCriticalMemoryPressure(length); }
  int NumberOfWorkerThreads() override { return base_->NumberOfWorkerThreads(); }
  // The engine has one isolate at a time, the renderer thread's.
  std::shared_ptr<v8::TaskRunner> GetForegroundTaskRunner(v8::Isolate*) override { return renderer_; }
  void CallOnWorkerThread(std::unique_ptr<v8::Task> task) override { base_->CallOnWorkerThread(std::move(task)); }
  void CallDelayedOnWorkerThread(std::unique_ptr<v8::Task> task, double delay_in_seconds) override {
    base_->CallDelayedOnWorkerThread(std::move(task), delay_in_seconds);
  }
  bool IdleTasksEnabled(v8::Isolate*) override { return true; }
  std::unique_ptr<v8::JobHandle> PostJob(v8::TaskPriority priority, std::unique_ptr<v8::JobTask> job) override {
    return base_->PostJob(priority, std::move(job));
  }
  double MonotonicallyIncreasingTime() override { return base_->MonotonicallyIncreasingTime(); }
  double CurrentClockTimeMillis() override { return base_->CurrentClockTimeMillis(); }
  v8::TracingController* GetTracingController() override { return base_->GetTracingController(); }

 private:
  std::unique_ptr<v8::Platform> base_;
  std::shared_ptr<RendererTaskRunner> renderer_;
};

}  // namespace

v8::Platform* ScriptPlatform() {
  static Platform* platform = [] {
    auto* p = new Platform;  // used until the process ends
    v8::V8::InitializePlatform(p);
    v8::V8::Initialize();
    return p;
  }();
  return platform;
}

double PlatformSeconds() { return ScriptPlatform()->MonotonicallyIncreasingTime(); }

void RunIdleWork(v8::Isolate* isolate, double deadline_in_seconds) {
  RendererIdleTasks().RunUntil(deadline_in_seconds);
  if (PlatformSeconds() < deadline_in_seconds) isolate->IdleNotificationDeadline(deadline_in_seconds);
}

}  // namespace engine
