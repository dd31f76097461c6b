// ZJSApiService: the one service of the process, and the face that the host
// and the rest of the runtime see. It starts and stops the browser engine,
// opens each add-in's hidden page, and runs page scripts for the host: the
// runs, their levels and the queue of texts that wait (script_runs.cpp).
// What it is made of lives in units of their own: the hand-over of requests
// between the threads (hand_over.h), the member tables (member_table_registry.h)
// and the two browser registries.
//
// Threads: the IZJSApiService operations, the script runs and the queue run
// on the host thread; PostTaskAndWait on the renderer thread; GetService,
// GetDepth, the closing flag and the registries on any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include <QString>

#include "bridge/browsers/browser_owner.h"
#include "bridge/service/hand_over.h"
#include "bridge/service/izjs_api_service.h"
#include "bridge/service/member_table_registry.h"
#include "bridge/service/run_start.h"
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

  // The member table of |class_name| for the current browser id, made empty
  // on first use. Returns |out|.
  CefRefPtr<ZJSCefV8Handler>& FindOrCreateMemberTable(CefRefPtr<ZJSCefV8Handler>& out, std::string_view class_name);
  // The same, but a missing table is made by |make| (a class whose table
  // serves some methods itself).
  CefRefPtr<ZJSCefV8Handler>& FindOrCreateMemberTable(CefRefPtr<ZJSCefV8Handler>& out, std::string_view class_name,
                                                      MemberTableRegistry::Maker make);

  // The application-event service, made on first use (host thread: making
  // it connects its sink to the host's application).
  ZJSApiEvent* GetApiEvent();
  // The task-pane service, made on first use (host thread).
  ZJSTPService* GetTPService();

  // Script runs (script_runs.cpp).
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
  void SetClosingFlag(bool closing) override;
  bool IsClosing();

  // For tests: how many level events exist, how many texts wait.
  int LevelEventCount() { return hand_over_.LevelCount(); }
  int QueuedScriptCount() const { return static_cast<int>(queued_scripts_.size()); }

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

  // Counts a task as running for its length, then marks it done and wakes
  // the renderer thread (script_runs.cpp).
  class TaskScope;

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
  // The current browser id of the browser registry; -1 before Init.
  int CurrentBrowserId() const;

  IZJSApiHost* host_ = nullptr;
  // Given once, before the first Init; kept for the life of the process.
  std::unique_ptr<ServiceParts> parts_;
  HandOver hand_over_;
  // Read by the renderer thread at every request, written only as levels
  // come and go: alone on its cache line.
  alignas(64) std::atomic<int> depth_{0};
  // The host thread's own, written around every task.
  alignas(64) int end_flag_ = 0;
  // Tasks the host thread is running now, one per level at most.
  int running_tasks_ = 0;
  CefRefPtr<ZJSBrowsersSession> browsers_session_;
  MemberTableRegistry member_tables_;
  int closing_ = 0;
  base::Lock closing_lock_;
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
