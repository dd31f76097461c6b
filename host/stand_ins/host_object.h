// A programmable stand-in for the host application's host object, for tests
// and samples: the application kind, an application object, a main window
// with its window record, and the host's handler of run-script events, which
// hands each event's text and browser id to the service's ExecuteScript with
// flags the test chooses and records what it saw.
//
// Make it on the host thread after the ZxApplication.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

#include "host/interfaces/izjs_api_host.h"
#include "host/interfaces/vel/zx_application.h"
#include "host/stand_ins/application_events.h"
#include "host/stand_ins/counted.h"
#include "platform/com/dispatch.h"

namespace stand_in {

// The application object: answers IUnknown, IDispatch and the presentation
// application's interface; has no members of its own. It also answers
// IConnectionPointContainer, through which event sinks connect to its
// events (events() raises them).
class StandInApplication : public Counted<IDispatch> {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;

  StandInApplicationEvents& events() { return events_; }

 private:
  StandInApplicationEvents events_;
};

// Gives the handle of the host's main window record.
class StandInMainWindowObject : public Counted<IZMainWindowObject> {
 public:
  explicit StandInMainWindowObject(HWND window) : window_(window) {}
  HWND STDMETHODCALLTYPE GetWindowHandle() override { return window_; }

 private:
  HWND window_;
};

class StandInHost : public Counted<IZJSApiHost> {
 public:
  struct RunScriptEventRecord {
    QString text;
    int browser_id;
    int result;  // what ExecuteScript returned; -1 when it was not called
  };

  // Makes the main window (caption "Test Host", window record at 100, 100,
  // 800 x 600) and makes it the application's current main window.
  StandInHost();
  virtual ~StandInHost();
  StandInHost(const StandInHost&) = delete;
  StandInHost& operator=(const StandInHost&) = delete;

  // IZJSApiHost
  DWORD STDMETHODCALLTYPE GetApplicationKind() override { return application_kind_; }
  IUnknown* STDMETHODCALLTYPE GetApplicationObject(int which) override;
  IZMainWindowObject* STDMETHODCALLTYPE GetMainWindowObject() override { return &main_window_object_; }
  IZJSApiService* STDMETHODCALLTYPE GetJSApiService(int which) override { return service_.load(); }

  void set_application_kind(DWORD kind) { application_kind_ = kind; }
  // Without an application object GetApplicationObject gives null.
  void set_has_application(bool has_application) { has_application_ = has_application; }
  void set_service(IZJSApiService* service) { service_.store(service); }
  StandInApplication& application() { return application_; }
  ZxMainWindow& main_window() { return *main_window_; }
  HWND main_window_handle() const { return main_window_handle_; }

  // The run-script handler: hands each event to ExecuteScript with these
  // flags (queue-if-busy 1, force 0 until set), or only records it when
  // handing over is switched off.
  void set_run_script_flags(int queue_if_busy, int force);
  void set_hand_over_run_scripts(bool hand_over) { hand_over_run_scripts_ = hand_over; }
  const std::vector<RunScriptEventRecord>& run_script_events() const { return run_script_events_; }
  void clear_run_script_events() { run_script_events_.clear(); }

 private:
  class RunScriptHandler;
  bool HandleRunScriptEvent(QEvent* event);

  DWORD application_kind_ = kPresentationApplicationKind;
  bool has_application_ = true;
  std::atomic<IZJSApiService*> service_{nullptr};
  StandInApplication application_;
  std::unique_ptr<ZxMainWindow> main_window_;
  HWND main_window_handle_ = nullptr;
  StandInMainWindowObject main_window_object_;
  std::unique_ptr<RunScriptHandler> run_script_handler_;
  int queue_if_busy_ = 1;
  int force_ = 0;
  bool hand_over_run_scripts_ = true;
  std::vector<RunScriptEventRecord> run_script_events_;
};

}  // namespace stand_in
