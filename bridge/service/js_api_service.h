// ZJSApiService: the one service of the process. It starts and stops the
// browser engine, opens each add-in's hidden page, carries page scripts'
// object-model requests from the renderer thread to the host thread
// (script_runs.cpp), owns the member-table registry and the two browser
// registries.
//
// Threads: the IZJSApiService operations, the script runs and the queue run
// on the host thread; PostTaskAndWait on the renderer thread; GetService,
// GetDepth, the closing flag and the registries on any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QString>

#include "bridge/browsers/browser_owner.h"
#include "bridge/service/izjs_api_service.h"
#include "bridge/wrappers/member_table.h"
#include "bridge/wrappers/run_state.h"
#include "engine/base/lock.h"
#include "engine/cef_ref_ptr.h"
#include "engine/cef_string.h"
#include "platform/com/unknown.h"
#include "platform/win32/types.h"

struct IDockAide;
struct IZJSApiHost;
class ScriptCallTask;
class ServiceParts;
class ZJSApiEvent;
class ZJSBrowsersSession;
class ZJSRenderSession;
class ZJSTPService;

// A script that waits for the end of the runs in progress.
struct QueuedScript {
  int browser_id;
  QString text;
};

// The service is the run state of the wrappers and the owner of the browser
// clients' registry.
class ZJSApiService : public IZJSApiService, public RunState, public BrowserOwner {
 public:
  // The one service, made on the first call and destroyed at unload.
  static ZJSApiService& Instance();

  ZJSApiService();
  ~ZJSApiService();
  ZJSApiService(const ZJSApiService&) = delete;
  ZJSApiService& operator=(const ZJSApiService&) = delete;

  // The parts above the service; the first ones given are kept. Init acts
  // only once there are parts.
  void SetParts(std::unique_ptr<ServiceParts> parts);

  // IZJSApiService (host thread)
  int Init(IZJSApiHost* host) override;
  int CreateRibbon(LPCWSTR folder, LPCWSTR name, IDispatch** ribbon) override;
  int RunTask(ScriptCallTask* task, int unused) override;
  int ExecuteScript(int browser_id, LPCWSTR script, int queue_if_busy, int force) override;
  int Shutdown() override;
  bool IsInScript() override;

  // The host object given to Init; null before Init and after Shutdown.
  IZJSApiHost* host() const { return host_; }
  // No reference taken; null before the first Init.
  ZJSBrowsersSession* GetBrowsersSession() override;
  // With a reference.
  CefRefPtr<ZJSRenderSession> GetRenderSession();
  // Forgets a page's script state: its member tables and event listeners.
  void DropBrowserState(int browser_id);
  // The office-automation add-in's object, or null (renderer thread).
  IDockAide* LoadDockAide();

  // One page's member tables, by class name.
  using MemberTables = std::unordered_map<std::string, CefRefPtr<ZJSCefV8Handler>>;

  // The member table of |class_name| for the current browser id, made empty
  // on first use. Returns |out|.
  CefRefPtr<ZJSCefV8Handler>& FindOrCreateMemberTable(CefRefPtr<ZJSCefV8Handler>& out,
                                                      std::string_view class_name);
  // The same, but a missing table is made as the window's table.
  CefRefPtr<ZJSCefV8Handler>& FindOrCreateGlobalMemberTable(CefRefPtr<ZJSCefV8Handler>& out,
                                                            std::string_view class_name);
  // The same, but a missing table is made by |make| (a class whose table
  // serves some methods itself).
  using MemberTableMaker = ZJSCefV8Handler* (*)();
  CefRefPtr<ZJSCefV8Handler>& FindOrCreateMemberTable(CefRefPtr<ZJSCefV8Handler>& out,
                                                      std::string_view class_name, MemberTableMaker make);

  // The application-event service, made on first use (host thread: making
  // it connects its sink to the host's application).
  ZJSApiEvent* GetApiEvent();
  // The task-pane service, made on first use (host thread).
  ZJSTPService* GetTPService();

  // Script runs and the hand-over (script_runs.cpp).
  // The text a run executes: the script in a try/catch/finally frame that
  // shows an error through ShowExceptionError and ends with EndJsExec.
  static CefString BuildFrameText(const QString& text);
  // One host-started run: 0 ran, 1 browser unknown, closing or without page.
  int RunScript(int browser_id, const QString& text);
  // Serves tasks until the innermost run ends.
  void RunNestedLoop();
  void EnterScriptLevel();
  // The native side of window.EndJsExec: ends the innermost level.
  void LeaveScriptLevel();
  int FinishNestedLoop();
  int GetDepth() const override { return depth_.load(std::memory_order_acquire); }
  bool IsEndRequested() const { return end_flag_ != 0; }
  // Renderer thread: hands |task| to the host thread and waits until it has
  // run, starting meanwhile the runs that the host hands back.
  void PostTaskAndWait(ScriptCallTask* task) override;
  void PostRunScript(const QString& text, int browser_id) override;
  std::uint64_t MemberTablesKey() const override;
  void PostTask(ScriptCallTask* task);
  ScriptCallTask* TakeTask();
  // Renderer thread: wakes the host thread's nested loop (a task is pending,
  // a run was abandoned).
  void WakeHostThread();
  // Host thread: wakes the renderer thread waiting for a task of |level|
  // that is done.
  void WakeRendererThread(int level);
  void IncrementRunningTasks() { ++running_tasks_; }
  void DecrementRunningTasks() { --running_tasks_; }
  int GetRunningTasks() const { return running_tasks_; }
  void SignalLevelEvent(int level);
  void SetClosingFlag(bool closing) override;
  bool IsClosing();

  // For tests: how many level events exist, how many texts wait.
  int LevelEventCount();
  int QueuedScriptCount() const { return static_cast<int>(queued_scripts_.size()); }

  // A run's start, shared by the host thread and the renderer thread.
  struct RunStart;
  // Internal: ends the level of the run |serial| whose text can no longer
  // reach its end (renderer thread), if it is still open; |out_of_memory|
  // when the script was stopped for using up the script heap, which the host
  // thread shows.
  void AbandonRun(std::uint64_t serial, bool out_of_memory = false);

  // How long a run may go on without a host call (and the renderer thread
  // may take to start a run) before the user is asked whether to stop the
  // script (host thread).
  static constexpr std::chrono::milliseconds kDefaultUnresponsiveRunLimit{10000};
  void SetUnresponsiveRunLimit(std::chrono::milliseconds limit) { unresponsive_run_limit_ = limit; }

 private:
  struct RunLevel {
    std::uint64_t serial = 0;
    bool abandoned = false;
    bool out_of_memory = false;
  };
  struct RenderScript {
    int browser_id = 0;
    CefString text;
    std::shared_ptr<RunStart> start;
  };

  void PostRenderScript(int browser_id, const CefString& text, std::shared_ptr<RunStart> start);
  RenderScript TakeRenderScript();
  HANDLE LevelEvent(int level);
  // Host thread: waits until the renderer thread wakes it (WAIT_OBJECT_0), a
  // message is sent to this thread (WAIT_OBJECT_0 + 1) or |deadline| passes;
  // a wait that is to sleep first moves |deadline| to the unresponsive-run
  // limit from now if |restart_deadline| says so, and clears that.
  DWORD WaitForHostWake(std::chrono::steady_clock::time_point& deadline, bool& restart_deadline);
  std::optional<RunLevel> InnermostRun();
  // Waits until |start| has been checked on the renderer thread, serving
  // the messages sent to the host thread meanwhile.
  void WaitForRunCheck(const std::shared_ptr<RunStart>& start);
  // Asks the user whether to stop the innermost run's script, and asks the
  // engine to stop it if so.
  void OfferToStopInnermostRun();
  // Step of the nested loop when a message was sent to the host thread.
  void ServeSentMessages();
  void DrainQueuedScripts();
  // Forgets every page's member tables (the script engine has stopped).
  void DropAllMemberTables();
  CefRefPtr<ZJSCefV8Handler>& FindOrCreateTable(CefRefPtr<ZJSCefV8Handler>& out, std::string_view class_name,
                                                const std::function<ZJSCefV8Handler*()>& make);

  IZJSApiHost* host_ = nullptr;
  // Given once, before the first Init; kept for the life of the process.
  std::unique_ptr<ServiceParts> parts_;
  // The words of the hand-over (hand_over_spin.h), each on a cache line with
  // what the same thread writes. The renderer thread writes the pending
  // task and the host thread's wake-up, and whether it spins.
  alignas(64) std::atomic<ScriptCallTask*> pending_task_{nullptr};
  std::atomic<bool> host_wake_{false};
  alignas(64) std::atomic<bool> renderer_spinning_{false};
  // The host thread writes whether it spins and the render script's
  // arrival.
  alignas(64) std::atomic<bool> host_spinning_{false};
  std::atomic<bool> render_script_due_{false};
  // Read by the renderer thread at every request.
  alignas(64) std::atomic<int> depth_{0};
  alignas(64) CefString render_script_;
  int end_flag_ = 0;
  int running_tasks_ = 0;
  HANDLE render_script_event_ = nullptr;
  std::deque<HANDLE> level_events_;
  std::mutex level_events_lock_;
  HANDLE task_ready_event_ = nullptr;
  CefRefPtr<ZJSBrowsersSession> browsers_session_;
  std::map<int, MemberTables> member_tables_;
  base::Lock member_tables_lock_;
  // A new generation starts whenever tables are dropped (member_table_cache.h).
  std::atomic<std::uint64_t> member_tables_generation_{1};
  int closing_ = 0;
  base::Lock closing_lock_;
  int render_script_browser_id_ = 0;
  std::shared_ptr<RunStart> render_script_start_;
  std::deque<QueuedScript> queued_scripts_;
  CefRefPtr<ZJSRenderSession> render_session_;

  // The open runs, innermost last (host thread writes, renderer reads).
  std::mutex runs_lock_;
  std::vector<RunLevel> open_runs_;
  // Counts the runs abandoned (renderer thread), for the nested loops to
  // look at the runs only then.
  std::atomic<std::uint64_t> abandons_{0};
  std::uint64_t next_run_serial_ = 0;
  // A run is between its start and its first level (host thread).
  bool run_starting_ = false;
  std::chrono::milliseconds unresponsive_run_limit_{kDefaultUnresponsiveRunLimit};
};

// The service, as the host object reports it (GetJSApiService(0)); null
// before the first Init. Callable on every thread.
ZJSApiService* GetService();
// The service's browser registry; null before the first Init.
ZJSBrowsersSession* ServiceBrowsersSession();
// That registry's current browser (of the host-started run, or of the page
// being set up); -1 without one.
int ServiceCurrentBrowserId();
// The host application's presentation-application interface, without a
// reference; null when the host gave none.
IUnknown* ApplicationInterface();
// What the exported CreateJSApiService does: the one service, given |parts|
// (kept from the first call) and initialised with |host|.
IZJSApiService* CreateJSApiServiceForHost(IZJSApiHost* host, std::unique_ptr<ServiceParts> parts);
// The host object given to the first Init, never cleared.
IZJSApiHost* HostObject();
