#include "bridge/service/js_api_service.h"

#include <chrono>

#include <QString>

#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/render_registry.h"
#include "bridge/service/run_script_event.h"
#include "bridge/service/service_parts.h"
#include "bridge/service/unresponsive_script.h"
#include "bridge/wrappers/script_call_task.h"
#include "engine/cef_app.h"
#include "engine/cef_browser.h"
#include "engine/cef_settings.h"
#include "engine/cef_window_info.h"
#include "host/interfaces/izjs_api_host.h"
#include "platform/com/com_ref.h"
#include "platform/com/dispatch.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/synchronization/events.h"
#include "platform/win32/synchronization/waits.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/windows/window.h"

namespace {

std::atomic<IZJSApiHost*> host_object{nullptr};
std::atomic<IUnknown*> application_interface{nullptr};

const char* ApplicationFunctionName(DWORD kind) {
  switch (kind) {
    case kWordProcessorApplicationKind:
      return "OrbApplication";
    case kSpreadsheetApplicationKind:
      return "TavApplication";
    case kPresentationApplicationKind:
      return "PresApplication";
    default:
      return "Application";
  }
}

}  // namespace

ZJSApiService& ZJSApiService::Instance() {
  static ZJSApiService service;
  return service;
}

ZJSApiService::ZJSApiService() : render_session_(new ZJSRenderSession()) {}

ZJSApiService::~ZJSApiService() = default;

IZJSApiService* CreateJSApiServiceForHost(IZJSApiHost* host, std::unique_ptr<ServiceParts> parts) {
  ZJSApiService& service = ZJSApiService::Instance();
  service.SetParts(std::move(parts));
  // The pointer is kept without a reference: the application outlives us.
  ComRef<IUnknown> queried;
  if (host != nullptr) {
    if (IUnknown* application = host->GetApplicationObject(0)) {
      application->QueryInterface(IID_PresentationApplication, reinterpret_cast<void**>(queried.Receive()));
    }
    application_interface.store(queried.get());
  }
  service.Init(host);
  return &service;
}

ZJSApiService* GetService() {
  IZJSApiHost* host = host_object.load(std::memory_order_acquire);
  if (host == nullptr) return nullptr;
  return static_cast<ZJSApiService*>(host->GetJSApiService(0));
}

ZJSBrowsersSession* ServiceBrowsersSession() {
  ZJSApiService* service = GetService();
  return service ? service->GetBrowsersSession() : nullptr;
}

int ServiceCurrentBrowserId() {
  ZJSBrowsersSession* session = ServiceBrowsersSession();
  return session ? session->GetCurrentBrowserId() : -1;
}

IUnknown* ApplicationInterface() { return application_interface.load(); }

IZJSApiHost* HostObject() { return host_object.load(std::memory_order_acquire); }

void ZJSApiService::SetParts(std::unique_ptr<ServiceParts> parts) {
  if (!parts_) parts_ = std::move(parts);
}

int ZJSApiService::Init(IZJSApiHost* host) {
  if (host_ != nullptr || host == nullptr || !parts_) return 0;
  host_object.store(host, std::memory_order_release);
  if (!browsers_session_) {
    browsers_session_ = new ZJSBrowsersSession([](int browser_id) {
      if (ZJSApiService* service = GetService()) service->DropBrowserState(browser_id);
    });
  }
  SetRunState(this);
  SetBrowserOwner(this);
  host_ = host;

  const std::string function_name = ApplicationFunctionName(host->GetApplicationKind());
  const ComRef<IDispatch> application = QueryAs<IDispatch>(host->GetApplicationObject(0));
  CefRefPtr<CefApp> global = parts_->CreateWindowObject(function_name, application.get(), host);

  CefSettings settings;
  settings.single_process = 1;
  settings.no_sandbox = 1;
  settings.multi_threaded_message_loop = 1;
  settings.log_severity = LOGSEVERITY_DISABLE;
  CefInitialize(CefMainArgs(), settings, global.get(), nullptr);
  return 1;
}

int ZJSApiService::CreateRibbon(LPCWSTR folder, LPCWSTR name, IDispatch** ribbon_out) {
  if (!browsers_session_) return -1;  // not initialised
  AddinRibbon* ribbon = parts_->CreateRibbon();
  if (ribbon == nullptr) return -1;
  // The ribbon's first reference: the caller's in the end, or released.
  ComRef<IDispatch> made = ComRef<IDispatch>::Adopt(ribbon->AsDispatch());

  QString path = QStringFromWide(folder) + QStringFromWide(name);
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString url = path + QStringLiteral("/index.html");

  CefWindowInfo window;
  window.ex_style = 0;
  window.style = WS_POPUP;
  window.x = window.y = window.width = window.height = 0;
  window.parent_window = nullptr;
  window.menu = nullptr;
  window.window_name = "JSCEFWINDOW_RIBBON";
  window.windowless_rendering_enabled = 0;
  CefBrowserSettings browser_settings;
  if (!CefBrowserHost::CreateBrowser(window, ribbon->GetClient().get(), url, browser_settings, nullptr)) return -1;

  // Every pass takes the last-added id. The page is the browser that the
  // ribbon's client registered when its load had ended (the last-added id
  // may name another add-in's page or dialog that registered meanwhile:
  // script runs are served during the wait). That registration is made
  // before the client reports it, so the take that follows the report
  // consumes it: no registration of the page is left over for whoever waits
  // for a browser next.
  // The page's registrations happen on the engine's UI thread, which sets
  // the client's loading-state event after each: the wait wakes for that or
  // for a message to this thread. A load that has not ended after the
  // unresponsive-run limit is held up by a script of the page that keeps the
  // renderer thread busy (the page's files are read at once): the user is
  // asked whether to stop it, as for a run; once it is stopped, the load
  // goes on.
  CefRefPtr<ZCefClient> client = ribbon->GetClient();
  HANDLE loading_state = client->loading_state_event();
  auto deadline = std::chrono::steady_clock::now() + unresponsive_run_limit_;
  int browser_id = -1;
  while (browser_id == -1) {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A quit message is dropped: it does not end the wait.
      if (msg.message != WM_QUIT) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    } else if (MsgWaitForMultipleObjects(1, &loading_state, FALSE, MillisecondsUntil(deadline), QS_ALLINPUT) ==
               WAIT_TIMEOUT) {
      OfferToStopScript([client] { return client->LoadedBrowserId() == -1; });
      deadline = std::chrono::steady_clock::now() + unresponsive_run_limit_;
    }
    const int loaded = client->LoadedBrowserId();
    browsers_session_->TakeLastAddedBrowserId();
    CefRefPtr<CefBrowser> browser = loaded == -1 ? nullptr : browsers_session_->GetBrowser(loaded);
    if (browser && !browser->IsLoading()) browser_id = loaded;
  }

  ribbon->SetRibbonFile(path + QStringLiteral("/ribbon.xml"), browser_id);
  if (ribbon_out) *ribbon_out = made.Detach();
  return browser_id;
}

int ZJSApiService::Shutdown() {
  if (browsers_session_) browsers_session_->CloseAllBrowsers(true);
  host_ = nullptr;
  CefShutdown();
  // The member tables cache function objects of the script engine that has
  // just stopped, and the host thread keeps copies of its member names; a
  // later start makes its own.
  member_tables_.DropAll();
  ScriptCallTask::ForgetCarriedNames();
  // What still refers to the host's objects is given back now, while the
  // host is there: at unload its application and panes may be gone.
  parts_->Shutdown();
  return 0;
}

bool ZJSApiService::IsInScript() { return GetDepth() > 0 || run_starting_; }

ZJSBrowsersSession* ZJSApiService::GetBrowsersSession() { return browsers_session_.get(); }

CefRefPtr<ZJSRenderSession> ZJSApiService::GetRenderSession() { return render_session_; }

int ZJSApiService::CurrentBrowserId() const {
  return browsers_session_ ? browsers_session_->GetCurrentBrowserId() : -1;
}

namespace {

ZJSCefV8Handler* MakePlainTable() { return new ZJSCefV8Handler(); }

}  // namespace

CefRefPtr<ZJSCefV8Handler>& ZJSApiService::FindOrCreateMemberTable(CefRefPtr<ZJSCefV8Handler>& out,
                                                                   std::string_view class_name) {
  return FindOrCreateMemberTable(out, class_name, MakePlainTable);
}

CefRefPtr<ZJSCefV8Handler>& ZJSApiService::FindOrCreateMemberTable(CefRefPtr<ZJSCefV8Handler>& out,
                                                                   std::string_view class_name,
                                                                   MemberTableRegistry::Maker make) {
  // The current id is read before the registry's lock is taken: a closing
  // browser drops its tables with the session's lock held.
  return member_tables_.FindOrCreate(out, CurrentBrowserId(), class_name, make);
}

std::uint64_t ZJSApiService::MemberTablesKey() const { return member_tables_.Key(CurrentBrowserId()); }

ZJSApiEvent* ZJSApiService::GetApiEvent() { return parts_ ? parts_->GetApiEvent() : nullptr; }

ZJSTPService* ZJSApiService::GetTPService() { return parts_ ? parts_->GetTPService() : nullptr; }

void ZJSApiService::DropBrowserState(int browser_id) {
  member_tables_.Drop(browser_id);
  if (parts_) parts_->DropBrowserState(browser_id);
}

IDockAide* ZJSApiService::LoadDockAide() { return parts_ ? parts_->LoadDockAide(HostObject()) : nullptr; }

void ZJSApiService::SetClosingFlag(bool closing) {
  base::AutoLock guard(closing_lock_);
  closing_ = closing ? 1 : 0;
}

bool ZJSApiService::IsClosing() {
  base::AutoLock guard(closing_lock_);
  return closing_ != 0;
}

void ZJSApiService::PostRunScript(const QString& text, int browser_id) { PostRunScriptEvent(text, browser_id); }
