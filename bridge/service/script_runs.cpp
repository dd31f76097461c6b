// Script runs and the hand-over between the host thread and the renderer
// thread.
//
// A run that the host starts raises the script depth and parks the host
// thread in a nested loop; the page's object-model requests come to that loop
// as ScriptCallTasks and its finally part's EndJsExec ends it. Both threads
// wait for each other by spinning briefly before they sleep on their events
// (hand_over_spin.h), so that a request costs about a thread round trip.
// Before a run enters a level, the renderer thread compiles its text in the
// page's current context without running any of it: a text that does not
// compile would never reach its finally part. A run whose text still ends
// without EndJsExec, or whose page is gone before the text starts, is
// abandoned by the renderer thread, and the host thread leaves its level.
//
// Scripts that never return are stopped: when the innermost run has gone on
// for the unresponsive-run limit without a host call (or the renderer thread
// has not taken up a run's start for as long), the user is asked whether to
// stop the script; a run stopped so, or because it used up the script heap,
// ends as an abandoned run does, the latter with an error box.
#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include <QString>

#include "bridge/browsers/browser_lease.h"
#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/current_browser_scope.h"
#include "bridge/browsers/render_registry.h"
#include "bridge/service/hand_over_spin.h"
#include "bridge/service/js_api_service.h"
#include "bridge/service/message_boxes.h"
#include "bridge/service/run_script_event.h"
#include "bridge/service/unresponsive_script.h"
#include "bridge/wrappers/js_api_base.h"
#include "bridge/wrappers/script_call_task.h"
#include "engine/cef_browser.h"
#include "engine/cef_frame.h"
#include "engine/cef_task.h"
#include "engine/cef_v8.h"
#include "engine/engine_script_control.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/synchronization/events.h"
#include "platform/win32/synchronization/waits.h"
#include "platform/win32/wide_text.h"

// What the host thread and the renderer thread share while a run starts.
struct ZJSApiService::RunStart {
  enum class Outcome { kPending, kReady, kNoPage, kCompileError };

  RunStart(int id, CefString text)
      : browser_id(id),
        frame_text(std::move(text)),
        checked_event(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
        decided_event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~RunStart() {
    CloseHandle(checked_event);
    CloseHandle(decided_event);
  }

  // Renderer thread.
  void Report(Outcome result) {
    outcome.store(result, std::memory_order_release);
    SetEvent(checked_event);
  }
  // Host thread: the run goes ahead (with its serial) or not.
  void Decide(bool run, std::uint64_t run_serial) {
    serial = run_serial;
    go.store(run, std::memory_order_release);
    SetEvent(decided_event);
  }

  const int browser_id;
  const CefString frame_text;
  const HANDLE checked_event;
  const HANDLE decided_event;
  std::atomic<Outcome> outcome{Outcome::kPending};
  CefString compile_error;  // written before the outcome is reported
  std::uint64_t serial = 0;  // written before the decision
  std::atomic<bool> go{false};
};

namespace {

constexpr char kCatchCallTemplate[] = "window.%1(err.stack);";
constexpr char kFinallyCallTemplate[] = "window.%1();";

}  // namespace

CefString ZJSApiService::BuildFrameText(const QString& text) {
  const QString catch_call = QString::fromUtf8(kCatchCallTemplate).arg(QStringLiteral("ShowExceptionError"));
  const QString finally_call = QString::fromUtf8(kFinallyCallTemplate).arg(QStringLiteral("EndJsExec"));
  // The line break ends a line comment that the text ends with, before the
  // frame's own code; the text's lines and columns stay where they are.
  return CefString(QStringLiteral("try{") + text + QStringLiteral("\n}catch(err){") + catch_call +
                   QStringLiteral("}finally{") + finally_call + QStringLiteral("}"));
}

namespace {

constexpr char kOutOfMemoryText[] =
    "Error: Out of memory. The script used up the memory that add-ins' scripts may use, and was stopped.";

using Clock = std::chrono::steady_clock;

bool IsInputMethodMessage(UINT message) {
  return (message >= WM_IME_STARTCOMPOSITION && message <= WM_IME_COMPOSITION) ||
         (message >= WM_IME_SETCONTEXT && message <= WM_IME_KEYUP);
}

// Renderer thread: checks the run's text in the page's current context,
// waits for the host thread to enter the level, runs the text, and abandons
// the level when the text returned without ending it.
void StartRunOnRenderer(ZJSApiService& service, ZJSApiService::RunStart& start) {
  using Outcome = ZJSApiService::RunStart::Outcome;
  CefRefPtr<CefBrowser> browser = service.GetRenderSession()->GetBrowser(start.browser_id);
  CefRefPtr<CefFrame> frame = browser ? browser->GetMainFrame() : nullptr;
  CefRefPtr<CefV8Context> context = frame ? frame->GetV8Context() : nullptr;
  if (!context || !context->IsValid()) {
    start.Report(Outcome::kNoPage);
    return;
  }
  {
    CefRefPtr<CefV8Exception> error;
    if (!CefEngineCompileScript(context, start.frame_text, error)) {
      start.compile_error = error ? error->GetMessage() : CefString();
      start.Report(Outcome::kCompileError);
      return;
    }
  }
  start.Report(Outcome::kReady);
  WaitForSingleObject(start.decided_event, INFINITE);
  if (!start.go.load(std::memory_order_acquire)) return;
  frame->ExecuteJavaScript(start.frame_text, CefString(), 0);
  // A stop of this run ends here; the runs beneath it go on.
  const bool out_of_memory = CefEngineTakeScriptStop() == CefScriptStop::kOutOfMemory;
  service.AbandonRun(start.serial, out_of_memory);
}

class StartRunTask : public CefTask {
 public:
  StartRunTask(ZJSApiService& service, std::shared_ptr<ZJSApiService::RunStart> start)
      : service_(service), start_(std::move(start)) {}
  void Execute() override { StartRunOnRenderer(service_, *start_); }

 private:
  ZJSApiService& service_;
  std::shared_ptr<ZJSApiService::RunStart> start_;

  IMPLEMENT_REFCOUNTING(StartRunTask);
};

// Counts a task as running for its length and, at its end, marks it done and
// signals the level that was current when it began.
class TaskScope {
 public:
  TaskScope(ZJSApiService& service, ScriptCallTask& task)
      : service_(service), task_(task), level_(service.GetDepth()) {
    service_.IncrementRunningTasks();
  }
  ~TaskScope() {
    service_.DecrementRunningTasks();
    task_.MarkDone();  // the renderer thread may drop the task from here on
    service_.WakeRendererThread(level_);
  }
  TaskScope(const TaskScope&) = delete;
  TaskScope& operator=(const TaskScope&) = delete;

 private:
  ZJSApiService& service_;
  ScriptCallTask& task_;
  const int level_;
};

}  // namespace

int ZJSApiService::ExecuteScript(int browser_id, LPCWSTR script, int queue_if_busy, int force) {
  const QString text = QStringFromWide(script);
  if (IsClosing()) {
    if (queue_if_busy) PostRunScriptEvent(text, browser_id);
    return 1;
  }
  const int depth = GetDepth();
  // A run is executing script (or about to), texts that came before wait
  // for the queue to be drained (a box may be open between them), or the
  // caller may not interrupt the runs that wait on the host.
  if (depth != running_tasks_ || run_starting_ || (depth == 0 && !queued_scripts_.empty()) || (depth > 0 && !force)) {
    if (queue_if_busy) queued_scripts_.push_back(QueuedScript{browser_id, text});
    return 1;
  }
  const int result = RunScript(browser_id, text);
  if (GetDepth() > 0) return result;
  DrainQueuedScripts();
  return result;
}

void ZJSApiService::DrainQueuedScripts() {
  while (!queued_scripts_.empty()) {
    QueuedScript next = std::move(queued_scripts_.front());
    queued_scripts_.pop_front();
    RunScript(next.browser_id, next.text);
  }
}

int ZJSApiService::RunScript(int browser_id, const QString& text) {
  if (!browsers_session_) return 1;  // not initialised
  BrowserLease lease(browsers_session_.get(), browser_id);
  if (!lease.browser()) return 1;
  CurrentBrowserScope scope(browsers_session_.get(), browser_id);

  auto start = std::make_shared<RunStart>(browser_id, BuildFrameText(text));
  const bool was_starting = run_starting_;
  run_starting_ = true;
  if (GetDepth() == 0) {
    if (!CefPostTask(TID_RENDERER, new StartRunTask(*this, start))) {
      run_starting_ = was_starting;
      return 1;
    }
  } else {
    // Every level waits on the host: the renderer thread is parked in
    // PostTaskAndWait and takes the run from there.
    PostRenderScript(browser_id, start->frame_text, start);
  }
  WaitForRunCheck(start);
  run_starting_ = was_starting;

  switch (start->outcome.load(std::memory_order_acquire)) {
    case RunStart::Outcome::kNoPage:
      return 1;
    case RunStart::Outcome::kCompileError:
      ShowWarningMessageBox(start->compile_error.ToQString());
      return 0;
    default:
      break;
  }
  EnterScriptLevel();
  std::uint64_t serial;
  {
    std::lock_guard guard(runs_lock_);
    serial = ++next_run_serial_;
    open_runs_.push_back(RunLevel{serial, false});
  }
  start->Decide(true, serial);
  RunNestedLoop();
  return 0;
}

void ZJSApiService::WaitForRunCheck(const std::shared_ptr<RunStart>& start) {
  Clock::time_point deadline = Clock::now() + unresponsive_run_limit_;
  while (start->outcome.load(std::memory_order_acquire) == RunStart::Outcome::kPending) {
    HANDLE checked = start->checked_event;
    const DWORD woken = MsgWaitForMultipleObjects(1, &checked, FALSE, MillisecondsUntil(deadline), QS_SENDMESSAGE);
    if (woken == WAIT_OBJECT_0 + 1) {
      ServeSentMessages();
    } else if (woken == WAIT_TIMEOUT) {
      // The renderer thread is busy with a script outside any run.
      OfferToStopScript(
          [start] { return start->outcome.load(std::memory_order_acquire) == RunStart::Outcome::kPending; });
      deadline = Clock::now() + unresponsive_run_limit_;
    }
  }
}

void ZJSApiService::RunNestedLoop() {
  // The innermost run's time without a host call; time spent in host calls
  // does not count. After a task it starts again when the loop is about to
  // sleep: the spin of the hand-over before that is no time to speak of.
  Clock::time_point deadline = Clock::now() + unresponsive_run_limit_;
  bool task_ran = false;
  // The runs are looked at when one was abandoned since the last look (the
  // first look comes at once: this run may be abandoned already).
  std::uint64_t abandons_seen = ~std::uint64_t{0};
  for (;;) {
    const DWORD woken = WaitForHostWake(deadline, task_ran);
    if (woken == WAIT_OBJECT_0) {
      if (ScriptCallTask* task = TakeTask()) {
        RunTask(task, 0);
        task_ran = true;
      }
      if (IsEndRequested()) {
        FinishNestedLoop();
        return;
      }
      const std::uint64_t abandons = abandons_.load(std::memory_order_acquire);
      if (abandons == abandons_seen) continue;
      abandons_seen = abandons;
      const std::optional<RunLevel> run = InnermostRun();
      if (run && run->abandoned) {
        LeaveScriptLevel();
        FinishNestedLoop();
        if (run->out_of_memory) ShowWarningMessageBox(QString::fromUtf8(kOutOfMemoryText));
        return;
      }
    } else if (woken == WAIT_OBJECT_0 + 1) {
      ServeSentMessages();
    } else if (woken == WAIT_TIMEOUT) {
      OfferToStopInnermostRun();
      deadline = Clock::now() + unresponsive_run_limit_;
    }
    // A failed wait is waited again: the handle lives as long as the service.
  }
}

void ZJSApiService::OfferToStopInnermostRun() {
  const std::optional<RunLevel> run = InnermostRun();
  if (!run || run->abandoned) return;
  // Stops the script only while it still runs for this run, whatever the
  // run did while the question was open.
  const std::uint64_t serial = run->serial;
  OfferToStopScript([this, serial] {
    const std::optional<RunLevel> innermost = InnermostRun();
    return innermost && innermost->serial == serial && !innermost->abandoned;
  });
}

void ZJSApiService::ServeSentMessages() {
  MSG msg;
  // Delivers the messages sent to this thread; takes at most one posted one.
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return;
  if (msg.message == WM_QUIT) return;  // dropped: the loop goes on
  if (IsInputMethodMessage(msg.message)) {
    // Kept for after the run.
    PostMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void ZJSApiService::EnterScriptLevel() {
  const int depth = depth_.fetch_add(1, std::memory_order_acq_rel) + 1;
  end_flag_ = 0;
  std::lock_guard guard(level_events_lock_);
  while (static_cast<int>(level_events_.size()) < depth) {
    level_events_.push_back(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  }
}

void ZJSApiService::LeaveScriptLevel() {
  if (GetDepth() == 0) return;
  depth_.fetch_sub(1, std::memory_order_acq_rel);
  end_flag_ = 1;
  std::lock_guard guard(runs_lock_);
  if (!open_runs_.empty()) open_runs_.pop_back();
}

int ZJSApiService::FinishNestedLoop() {
  const int depth = GetDepth();
  if (depth > 0) end_flag_ = 0;
  return depth;
}

void ZJSApiService::AbandonRun(std::uint64_t serial, bool out_of_memory) {
  {
    std::lock_guard guard(runs_lock_);
    const auto run = std::find_if(open_runs_.begin(), open_runs_.end(),
                                  [serial](const RunLevel& level) { return level.serial == serial; });
    if (run == open_runs_.end()) return;  // ended as it should
    run->abandoned = true;
    run->out_of_memory = out_of_memory;
  }
  abandons_.fetch_add(1, std::memory_order_acq_rel);
  WakeHostThread();
}

std::optional<ZJSApiService::RunLevel> ZJSApiService::InnermostRun() {
  std::lock_guard guard(runs_lock_);
  if (open_runs_.empty()) return std::nullopt;
  return open_runs_.back();
}

int ZJSApiService::RunTask(ScriptCallTask* task, int) {
  if (task == nullptr) return 0;
  TaskScope scope(*this, *task);
  ZJSApiBase* wrapper = task->wrapper();
  if (wrapper == nullptr) return 0;
  const CefString& name = task->member_name();
  // Copied, not moved: the task's cache line stays unwritten until its end.
  CefRefPtr<CefV8Value>* object_reference = task->object();
  CefRefPtr<CefV8Value> object = object_reference ? *object_reference : nullptr;
  CefString* exception = task->exception();
  if (exception == nullptr) return 0;
  // A result is made here and moved into the task's just before the task is
  // marked done: the renderer thread, which spins on the task's done flag
  // beside the result, sees that cache line change once.
  VariantHolder result;
  VARIANT* task_result = nullptr;
  switch (task->kind()) {
    case static_cast<int>(ScriptCallKind::kGet):
      task_result = task->variant_operand();
      wrapper->GetProperty(name, std::move(object), result.get(), *exception);
      break;
    case static_cast<int>(ScriptCallKind::kSet):
      wrapper->SetProperty(name, std::move(object), task->variant_operand(), *exception);
      break;
    case static_cast<int>(ScriptCallKind::kCall):
      task_result = task->call_result();
      wrapper->CallMethod(name, std::move(object), *task->call_arguments(), result.get(), *exception);
      break;
    default:
      break;
  }
  if (task_result) {
    VariantClear(task_result);
    *task_result = result.Detach();
  }
  return 0;
}

void ZJSApiService::PostTaskAndWait(ScriptCallTask* task) {
  const int level = GetDepth();
  if (level < 1) return;
  PostTask(task);
  const auto woken = [&] { return task->IsDone() || render_script_due_.load(std::memory_order_seq_cst); };
  for (;;) {
    // The level's task done comes first, as its event does in a wait on
    // both.
    if (task->IsDone()) return;
    if (render_script_due_.exchange(false, std::memory_order_seq_cst)) {
      RenderScript script = TakeRenderScript();
      if (script.start && !script.text.empty()) StartRunOnRenderer(*this, *script.start);
      continue;
    }
    if (hand_over::SpinUntil(renderer_spinning_, woken)) continue;
    // Either event may be left set by a signal that was also seen spinning:
    // the loop then finds nothing to do and waits again.
    HANDLE handles[2] = {LevelEvent(level), render_script_event_};
    WaitForMultipleObjects(2, handles, FALSE, INFINITE);
  }
}

void ZJSApiService::PostTask(ScriptCallTask* task) {
  pending_task_.store(task, std::memory_order_release);
  WakeHostThread();
}

void ZJSApiService::WakeHostThread() {
  host_wake_.store(true, std::memory_order_seq_cst);
  hand_over::WakeUnlessSpinning(host_spinning_, task_ready_event_);
}

void ZJSApiService::WakeRendererThread(int level) {
  if (!renderer_spinning_.load(std::memory_order_seq_cst)) SignalLevelEvent(level);
}

DWORD ZJSApiService::WaitForHostWake(Clock::time_point& deadline, bool& restart_deadline) {
  const auto woken = [this] {
    return host_wake_.load(std::memory_order_seq_cst) && host_wake_.exchange(false, std::memory_order_seq_cst);
  };
  if (hand_over::SpinUntil(host_spinning_, woken)) return WAIT_OBJECT_0;
  if (std::exchange(restart_deadline, false)) deadline = Clock::now() + unresponsive_run_limit_;
  HANDLE task_ready = task_ready_event_;
  const DWORD result =
      MsgWaitForMultipleObjects(1, &task_ready, FALSE, MillisecondsUntil(deadline), QS_SENDMESSAGE);
  // The loop looks for whatever woke it; the word has nothing more to say.
  if (result == WAIT_OBJECT_0) host_wake_.store(false, std::memory_order_seq_cst);
  return result;
}

ScriptCallTask* ZJSApiService::TakeTask() { return pending_task_.exchange(nullptr, std::memory_order_acq_rel); }

void ZJSApiService::PostRenderScript(int browser_id, const CefString& text, std::shared_ptr<RunStart> start) {
  render_script_ = text;
  render_script_browser_id_ = browser_id;
  render_script_start_ = std::move(start);
  render_script_due_.store(true, std::memory_order_seq_cst);
  hand_over::WakeUnlessSpinning(renderer_spinning_, render_script_event_);
}

ZJSApiService::RenderScript ZJSApiService::TakeRenderScript() {
  RenderScript script{render_script_browser_id_, std::move(render_script_), std::move(render_script_start_)};
  render_script_.clear();
  render_script_browser_id_ = 0;
  render_script_start_.reset();
  return script;
}

HANDLE ZJSApiService::LevelEvent(int level) {
  std::lock_guard guard(level_events_lock_);
  return level >= 1 && level <= static_cast<int>(level_events_.size()) ? level_events_[level - 1] : nullptr;
}

void ZJSApiService::SignalLevelEvent(int level) {
  if (HANDLE event = LevelEvent(level)) SetEvent(event);
}

int ZJSApiService::LevelEventCount() {
  std::lock_guard guard(level_events_lock_);
  return static_cast<int>(level_events_.size());
}
