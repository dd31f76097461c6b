/*
 * Plays the host towards the bridge, with a main window and a bare Win32 window behind it. The
 * constructor hangs an event filter on the application object. A run-script event caught there is
 * recorded, passed to the service from set_service if handing over is on, and its result written
 * back into the record. The destructor takes the filter off again, so events outside that span are
 * not seen.
 */
#include "host/stand_ins/host_object.h"

#include <QCoreApplication>

#include "bridge/service/izjs_api_service.h"
#include "host/interfaces/zevent.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/windows/window.h"

namespace stand_in {
namespace {

LRESULT CALLBACK MainWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND CreateMainWindowRecord() {
  // Registered once per process: a second registration of the same class name would fail and give
  // atom 0.
  static const ATOM window_class = [] {
    WNDCLASSEXW description{};
    description.cbSize = sizeof(description);
    description.lpfnWndProc = MainWindowProcedure;
    description.lpszClassName = u"StandInHostMainWindow";
    return RegisterClassExW(&description);
  }();
  return CreateWindowExW(0, MAKEINTATOM(window_class), u"Test Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 800,
                         600, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

STDMETHODIMP StandInApplication::QueryInterface(REFIID riid, void** object) {
  // The application's own interface has no members here: its IDispatch
  // answers for it.
  if (riid == IID_PresentationApplication) return Counted::QueryInterface(IID_IDispatch, object);
  if (riid == IID_IConnectionPointContainer) return events_.container()->QueryInterface(riid, object);
  return Counted::QueryInterface(riid, object);
}

class StandInHost::RunScriptHandler : public QObject {
 public:
  explicit RunScriptHandler(StandInHost& host) : host_(host) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A filter on the Qt application object also sees events bound for other objects, hence the
    // check of the receiver.
    if (watched == QCoreApplication::instance() && event->type() == kRunScriptEvent) {
      return host_.HandleRunScriptEvent(event);
    }
    return false;
  }

 private:
  StandInHost& host_;
};

// Members initialise in declaration order: main_window_handle_ must stay declared before
// main_window_object_, which copies it.
StandInHost::StandInHost()
    : main_window_(std::make_unique<ZxMainWindow>()),
      main_window_handle_(CreateMainWindowRecord()),
      main_window_object_(main_window_handle_),
      run_script_handler_(std::make_unique<RunScriptHandler>(*this)) {
  main_window_->setCaption(QStringLiteral("Test Host"));
  // Without an application object no filter is installed, and run-script events go unrecorded.
  if (auto* application = static_cast<ZxApplication*>(QCoreApplication::instance())) {
    application->setCurrentMainWindow(main_window_.get());
    application->installEventFilter(run_script_handler_.get());
  }
}

StandInHost::~StandInHost() {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeEventFilter(run_script_handler_.get());
  }
  if (main_window_handle_) DestroyWindow(main_window_handle_);
}

IUnknown* STDMETHODCALLTYPE StandInHost::GetApplicationObject(int) {
  return has_application_ ? static_cast<IDispatch*>(&application_) : nullptr;
}

void StandInHost::set_run_script_flags(int queue_if_busy, int force) {
  queue_if_busy_ = queue_if_busy;
  force_ = force;
}

bool StandInHost::HandleRunScriptEvent(QEvent* event) {
  auto* run_script = static_cast<ZRunScriptEvent*>(event);
  const QString text = run_script->value1();
  const int browser_id = run_script->value2();
  // With two records present the slot is 2; an event arriving during the run gets 3.
  const std::size_t slot = run_script_events_.size();
  run_script_events_.push_back(RunScriptEventRecord{text, browser_id, -1});
  // Read once, so the null check and the call use the same pointer even if set_service runs in
  // between.
  IZJSApiService* service = service_.load();
  if (hand_over_run_scripts_ && service != nullptr) {
    // The run may record further events: the slot is found by its index.
    run_script_events_[slot].result = service->ExecuteScript(browser_id, WideFromQString(text), queue_if_busy_, force_);
  }
  return true;
}

}  // namespace stand_in
