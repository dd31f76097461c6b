// The sample host's host object: the presentation application's kind, the
// model's application object, the main window (a window record and the
// framework's main window with its caption) and the handler of run-script
// events, which hands each event back to the bridge.
//
// Make it on the host thread after the ZxApplication. The bridge keeps the
// host object for the library's whole life, so it must outlive the
// library's own objects; Close gives back the windows and the event handler
// while the framework still runs, and what remains lives on until exit.
#pragma once

#include <QObject>

#include <atomic>
#include <memory>

#include "host/interfaces/izjs_api_host.h"
#include "host/interfaces/vel/zx_application.h"
#include "platform/com/com_object.h"

class IZJSApiService;

namespace preshost {

class SampleHost final : public UncountedComObject<IZJSApiHost> {
 public:
  // |application| stays the host's for the host's whole life.
  SampleHost(ZxApplication& framework, IDispatch* application, const QString& caption);
  ~SampleHost();
  SampleHost(const SampleHost&) = delete;
  SampleHost& operator=(const SampleHost&) = delete;

  void set_service(IZJSApiService* service) { service_.store(service); }
  // How many run-script events the host has handled (host thread).
  int run_script_events_handled() const { return run_script_events_handled_; }
  // Destroys the main window and stops handling run-script events.
  void Close();
  ZxMainWindow& main_window() { return *main_window_; }

  // The host object lives as long as the program: its count is not used.
  DWORD STDMETHODCALLTYPE GetApplicationKind() override { return kPresentationApplicationKind; }
  IUnknown* STDMETHODCALLTYPE GetApplicationObject(int which) override { return application_; }
  // Null once closed.
  IZMainWindowObject* STDMETHODCALLTYPE GetMainWindowObject() override;
  IZJSApiService* STDMETHODCALLTYPE GetJSApiService(int which) override { return service_.load(); }

 private:
  class MainWindowObject;
  class RunScriptHandler;

  ZxApplication& framework_;
  IDispatch* application_;
  std::atomic<IZJSApiService*> service_{nullptr};
  std::unique_ptr<ZxMainWindow> main_window_;
  std::unique_ptr<MainWindowObject> main_window_object_;
  std::unique_ptr<RunScriptHandler> run_script_handler_;
  int run_script_events_handled_ = 0;
};

}  // namespace preshost
