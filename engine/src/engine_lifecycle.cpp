// Start and stop of the engine, tasks, and the state shared by its parts.
#include <atomic>
#include <future>
#include <map>
#include <mutex>

#include "engine/cef_app.h"
#include "engine/cef_closure_task.h"
#include "engine/cef_task.h"
#include "engine/internal/browser_lifecycle.h"
#include "engine/internal/console_log.h"
#include "engine/internal/engine_core.h"
#include "engine/internal/engine_threads.h"
#include "engine/internal/message_pump.h"
#include "engine/internal/script_engine.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/synchronization/events.h"

namespace engine {
namespace {

// Two locks guard this state. The lifecycle mutex is held for the whole of a start or stop and is
// taken before browsers_mutex, which guards the map and the event. The handlers are set before the
// engine threads start and cleared after they stop, so those threads read them without a lock.
struct EngineState {
  std::mutex lifecycle;  // serialises CefInitialize and CefShutdown
  bool running = false;
  // Starts as true, so ShuttingDown() also holds before the first CefInitialize, not just after
  // CefShutdown.
  std::atomic<bool> shutting_down{true};
  CefRefPtr<CefApp> app;
  CefRefPtr<CefBrowserProcessHandler> browser_handler;
  CefRefPtr<CefRenderProcessHandler> render_handler;

  std::mutex browsers_mutex;
  std::map<int, CefRefPtr<BrowserImpl>> browsers;
  HANDLE no_browsers_event = nullptr;  // set while shutting down, signalled when the last browser is gone
};

EngineState& State() {
  static EngineState* state = new EngineState;  // lives until the process ends
  return *state;
}

// Each flag is set by its own thread's started hook and cleared by its stopping hook; on other
// threads both stay false.
thread_local bool t_on_ui = false;
thread_local bool t_on_renderer = false;

TaskThread* ThreadOf(CefThreadId id) {
  switch (id) {
    case TID_UI:
      return &UiThread();
    case TID_RENDERER:
      return &RendererThread();
  }
  // An id with no thread here gives null, which the posting functions turn into a false result.
  return nullptr;
}

// Call with browsers_mutex held. Outside a shutdown the event is null and nothing happens.
void SignalIfNoBrowsers(EngineState& state) {
  if (state.browsers.empty() && state.no_browsers_event) SetEvent(state.no_browsers_event);
}

}  // namespace

CefRefPtr<CefBrowserProcessHandler> BrowserProcessHandler() { return State().browser_handler; }
CefRefPtr<CefRenderProcessHandler> RenderProcessHandler() { return State().render_handler; }

bool OnUiThread() { return t_on_ui; }
bool OnRendererThread() { return t_on_renderer; }

bool ShuttingDown() { return State().shutting_down; }

void RegisterBrowser(CefRefPtr<BrowserImpl> browser) {
  EngineState& state = State();
  std::lock_guard lock(state.browsers_mutex);
  state.browsers[browser->GetIdentifier()] = browser;
}

void UnregisterBrowser(int id) {
  EngineState& state = State();
  // Declared before the guard, so it is destroyed after the unlock: if this is the last reference,
  // the browser's destructor runs without browsers_mutex held.
  CefRefPtr<BrowserImpl> removed;
  std::lock_guard lock(state.browsers_mutex);
  auto found = state.browsers.find(id);
  if (found == state.browsers.end()) return;
  removed = found->second;
  state.browsers.erase(found);
  SignalIfNoBrowsers(state);
}

CefRefPtr<BrowserImpl> FindBrowser(int id) {
  EngineState& state = State();
  std::lock_guard lock(state.browsers_mutex);
  auto found = state.browsers.find(id);
  return found == state.browsers.end() ? nullptr : found->second;
}

std::vector<CefRefPtr<BrowserImpl>> AllBrowsers() {
  EngineState& state = State();
  std::lock_guard lock(state.browsers_mutex);
  // Returns references of its own, so a caller can close browsers while looping, although that
  // changes the map.
  std::vector<CefRefPtr<BrowserImpl>> all;
  for (const auto& [id, browser] : state.browsers) all.push_back(browser);
  return all;
}

void ForwardConsoleMessage(const CefConsoleMessage& message) {
  // An id of 0 stands for no browser, so the message has nobody to go to.
  if (message.browser_id == 0) return;
  const int id = message.browser_id;
  const CefString text(message.message);
  const CefString source(message.source);
  const int line = message.line;
  UiThread().Post([id, text, source, line] {
    // Looked up when the task runs, not when it is posted, as the browser may have closed in
    // between.
    CefRefPtr<BrowserImpl> browser = FindBrowser(id);
    if (!browser) return;
    if (CefRefPtr<CefDisplayHandler> handler = browser->DisplayHandler()) {
      handler->OnConsoleMessage(browser.get(), text, source, line);
    }
  });
}

}  // namespace engine

using engine::State;

bool CefInitialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> application,
                   void* windows_sandbox_info) {
  engine::EngineState& state = State();
  std::lock_guard lock(state.lifecycle);
  // Refuses a second start while running, and a caller that does not ask for the multi-threaded
  // message loop.
  if (state.running || !settings.multi_threaded_message_loop) return false;
  if (engine::OnUiThread() || engine::OnRendererThread()) return false;
  engine::SetConsoleEcho(settings.log_severity != LOGSEVERITY_DISABLE);
  state.app = application;
  state.browser_handler = application ? application->GetBrowserProcessHandler() : nullptr;
  state.render_handler = application ? application->GetRenderProcessHandler() : nullptr;
  // Cleared before the threads start, so handlers called during startup do not see a shutdown.
  state.shutting_down = false;

  engine::TaskThread::Hooks ui_hooks;
  ui_hooks.started = [] { engine::t_on_ui = true; };
  ui_hooks.after_task = [] { engine::PumpPendingMessages(); };
  ui_hooks.stopping = [] { engine::t_on_ui = false; };
  engine::UiThread().Start(std::move(ui_hooks), engine::NewMessagePumpWaiter());

  // The browser side sees the renderer thread coming and gives it what it
  // wants the renderer side to know.
  CefRefPtr<CefListValue> extra_info = CefListValue::Create();
  std::promise<void> browser_side_ready;
  // Capturing the promise by reference works because this function waits below until the task has
  // set it.
  engine::UiThread().Post([&browser_side_ready, extra_info] {
    if (auto handler = engine::BrowserProcessHandler()) {
      handler->OnContextInitialized();
      handler->OnRenderProcessThreadCreated(extra_info);
    }
    // Set outside the branch, since without a handler the wait below would never end.
    browser_side_ready.set_value();
  });
  // Puts the two sides in order: the browser handler has finished filling extra_info before it is
  // copied for the renderer.
  browser_side_ready.get_future().wait();

  engine::TaskThread::Hooks renderer_hooks;
  // The renderer side gets its own copy, so later changes to the browser side's list do not reach
  // it.
  CefRefPtr<CefListValue> renderer_info = extra_info->Copy();
  renderer_hooks.started = [renderer_info] {
    engine::t_on_renderer = true;
    engine::StartScriptEngine();
    if (auto handler = engine::RenderProcessHandler()) {
      handler->OnRenderThreadCreated(renderer_info);
      handler->OnWebKitInitialized();
    }
    // Does for the startup callbacks what the after_task hook does for posted tasks.
    engine::AfterScriptTask();
  };
  renderer_hooks.after_task = [] { engine::AfterScriptTask(); };
  renderer_hooks.idle = [] { engine::AfterScriptWork(); };
  renderer_hooks.stopping = [] {
    // Stopped while the flag is still set, so code run by the stop still sees OnRendererThread()
    // as true.
    engine::StopScriptEngine();
    engine::t_on_renderer = false;
  };
  engine::RendererThread().Start(std::move(renderer_hooks));
  state.running = true;
  return true;
}

void CefShutdown() {
  engine::EngineState& state = State();
  std::lock_guard lock(state.lifecycle);
  // Both engine threads are stopped below, so neither may make this call; without a running engine
  // there is nothing to do.
  if (!state.running || engine::OnUiThread() || engine::OnRendererThread()) return;
  {
    std::lock_guard browsers_lock(state.browsers_mutex);
    state.shutting_down = true;
    // A manual-reset event, created unsignalled under the lock UnregisterBrowser takes. A browser
    // that leaves is thus either gone before the check below or finds the event and signals it,
    // and the last one cannot be missed.
    state.no_browsers_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Covers a shutdown with no browser open, where UnregisterBrowser would never signal.
    engine::SignalIfNoBrowsers(state);
  }
  // Browsers still open are destroyed without asking them; those already
  // closing finish on their own. Either way each ends with OnBeforeClose.
  engine::UiThread().Post([] {
    for (const auto& browser : engine::AllBrowsers()) engine::DestroyBrowser(browser, false);
  });
  engine::WaitServingSentMessages(state.no_browsers_event);
  {
    // The event is signalled with this mutex held, so taking it makes sure that SetEvent has
    // returned before the handle is closed.
    std::lock_guard browsers_lock(state.browsers_mutex);
    CloseHandle(state.no_browsers_event);
    state.no_browsers_event = nullptr;
  }
  // The renderer stops first, while the UI thread can still take what it posts, such as console
  // messages.
  engine::RendererThread().Stop();
  engine::UiThread().Stop();
  // Released only now, because tasks and hooks on the two threads read the handlers until they
  // stop.
  state.app = nullptr;
  state.browser_handler = nullptr;
  state.render_handler = nullptr;
  state.running = false;
}

bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task) {
  engine::TaskThread* thread = engine::ThreadOf(threadId);
  if (!thread || !task) return false;
  // The closure holds a reference, which keeps the task alive until it has run.
  return thread->Post([task] { task->Execute(); });
}

bool CefPostDelayedTask(CefThreadId threadId, CefRefPtr<CefTask> task, int64 delay_ms) {
  engine::TaskThread* thread = engine::ThreadOf(threadId);
  if (!thread || !task) return false;
  return thread->PostDelayed([task] { task->Execute(); }, std::chrono::milliseconds(delay_ms));
}

bool CefCurrentlyOn(CefThreadId threadId) {
  switch (threadId) {
    case TID_UI:
      return engine::OnUiThread();
    case TID_RENDERER:
      return engine::OnRendererThread();
  }
  return false;
}

namespace {

class ClosureTask : public CefTask {
 public:
  explicit ClosureTask(const base::Closure& closure) : closure_(closure) {}
  void Execute() override {
    // A null closure can still be posted: the task around it is not null, so posting accepts it
    // and running it does nothing.
    if (!closure_.is_null()) closure_.Run();
  }

 private:
  base::Closure closure_;
  IMPLEMENT_REFCOUNTING(ClosureTask);
};

}  // namespace

CefRefPtr<CefTask> CefCreateClosureTask(const base::Closure& closure) { return new ClosureTask(closure); }

bool CefPostTask(CefThreadId threadId, const base::Closure& closure) {
  return CefPostTask(threadId, CefCreateClosureTask(closure));
}

bool CefPostDelayedTask(CefThreadId threadId, const base::Closure& closure, int64 delay_ms) {
  return CefPostDelayedTask(threadId, CefCreateClosureTask(closure), delay_ms);
}
