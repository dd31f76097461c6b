#include "apps/pres-host/sample_host.h"

#include <QCoreApplication>

#include "bridge/service/izjs_api_service.h"
#include "host/interfaces/zevent.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/windows/window.h"

namespace preshost {
namespace {

LRESULT CALLBACK MainWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND CreateMainWindowRecord(const QString& caption) {
  static const ATOM window_class = [] {
    WNDCLASSEXW description{};
    description.cbSize = sizeof(description);
    description.lpfnWndProc = MainWindowProcedure;
    description.lpszClassName = u"PresHostMainWindow";
    return RegisterClassExW(&description);
  }();
  return CreateWindowExW(0, MAKEINTATOM(window_class), WideFromQString(caption), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                         100, 1024, 768, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

// Gives the handle of the main window's record.
class SampleHost::MainWindowObject final : public UncountedComObject<IZMainWindowObject> {
 public:
  explicit MainWindowObject(HWND window) : window_(window) {}
  ~MainWindowObject() { DestroyWindow(window_); }
  HWND STDMETHODCALLTYPE GetWindowHandle() override { return window_; }

 private:
  HWND window_;
};

// The host's handler of run-script events. The bridge posts one when a page
// calls ExecFunc while no run is in progress, and when a script error
// happened outside a run. The handler asks for queueing and does not force:
// a page's request is never lost (when a run is busy it waits in the queue
// and runs once the runs in progress have ended), and it never cuts into a
// run that is waiting on a host call, which only the host's own event
// listeners may do.
class SampleHost::RunScriptHandler : public QObject {
 public:
  explicit RunScriptHandler(SampleHost& host) : host_(host) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != QCoreApplication::instance() || event->type() != kRunScriptEvent) return false;
    ++host_.run_script_events_handled_;
    auto* run_script = static_cast<ZRunScriptEvent*>(event);
    if (IZJSApiService* service = host_.service_.load()) {
      const QString text = run_script->value1();
      service->ExecuteScript(run_script->value2(), WideFromQString(text), kQueueIfBusy, kNoForce);
    }
    return true;
  }

 private:
  SampleHost& host_;
};

SampleHost::SampleHost(ZxApplication& framework, IDispatch* application, const QString& caption)
    : framework_(framework),
      application_(application),
      main_window_(std::make_unique<ZxMainWindow>()),
      main_window_object_(std::make_unique<MainWindowObject>(CreateMainWindowRecord(caption))),
      run_script_handler_(std::make_unique<RunScriptHandler>(*this)) {
  main_window_->setCaption(caption);
  main_window_->setWindowTitle(caption);
  framework_.setCurrentMainWindow(main_window_.get());
  framework_.installEventFilter(run_script_handler_.get());
}

SampleHost::~SampleHost() = default;

void SampleHost::Close() {
  framework_.removeEventFilter(run_script_handler_.get());
  framework_.setCurrentMainWindow(nullptr);
  run_script_handler_.reset();
  main_window_object_.reset();
  main_window_.reset();
}

IZMainWindowObject* STDMETHODCALLTYPE SampleHost::GetMainWindowObject() { return main_window_object_.get(); }

}  // namespace preshost
