// Script runs.
//
// A run that the host starts raises the script depth and parks the host
// thread in a nested loop; the page's object-model requests come to that loop
// through the hand-over (hand_over.h) and its finally part's EndJsExec ends
// it. Before a run enters a level, the renderer thread compiles its text in
// the page's current context without running any of it: a text that does
// not compile would never reach its finally part. A run whose text still
// ends without EndJsExec, or whose page is gone before the text starts, is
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
void StartRunOnRenderer(ZJSApiService& service, RunStart& start) {
  using Outcome = RunStart::Outcome;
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
  StartRunTask(ZJSApiService& service, std::shared_ptr<RunStart> start) : service_(service), start_(std::move(start)) {}
  void Execute() override { StartRunOnRenderer(service_, *start_); }

 private:
  ZJSApiService& service_;
  std::shared_ptr<RunStart> start_;

  IMPLEMENT_REFCOUNTING(StartRunTask);
};

}  // namespace

class ZJSApiService::TaskScope {
 public:
  TaskScope(ZJSApiService& service, ScriptCallTask& task) : service_(service), task_(task), level_(service.GetDepth()) {
    ++service_.running_tasks_;
  }
  ~TaskScope() {
    --service_.running_tasks_;
    task_.MarkDone();  // the renderer thread may drop the task from here on
    service_.hand_over_.WakeRendererThread(level_);
  }
  TaskScope(const TaskScope&) = delete;
  TaskScope& operator=(const TaskScope&) = delete;

 private:
  ZJSApiService& service_;
  ScriptCallTask& task_;
  const int level_;
};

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
    hand_over_.PostRunStart(start);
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
    const DWORD woken = hand_over_.WaitForHostWake(deadline, task_ran, unresponsive_run_limit_);
    if (woken == WAIT_OBJECT_0) {
      if (ScriptCallTask* task = hand_over_.TakeTask()) {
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
  hand_over_.AddLevels(depth);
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
  hand_over_.WakeHostThread();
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
  // The renderer thread holds the script object for the length of the call:
  // the host thread takes no reference of its own, which would move the
  // object's count between the threads' caches twice more.
  static const CefRefPtr<CefV8Value> kNoObject;
  const CefRefPtr<CefV8Value>* object_reference = task->object();
  const CefRefPtr<CefV8Value>& object = object_reference ? *object_reference : kNoObject;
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
      wrapper->GetProperty(name, object, result.get(), *exception);
      break;
    case static_cast<int>(ScriptCallKind::kSet):
      wrapper->SetProperty(name, object, task->variant_operand(), *exception);
      break;
    case static_cast<int>(ScriptCallKind::kCall):
      task_result = task->call_result();
      wrapper->CallMethod(name, object, *task->call_arguments(), result.get(), *exception);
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
  hand_over_.PostTask(task);
  while (std::shared_ptr<RunStart> start = hand_over_.WaitForTask(task, level)) StartRunOnRenderer(*this, *start);
}
