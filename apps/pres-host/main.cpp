// Starts the platform layers and the browser engine, loads one sample page and
// prints what happened: the page's console output and the loading events.
#include "engine/cef.h"
#include "engine/engine_console.h"
#include "platform/com/com.h"
#include "platform/win32/win32.h"

#include <QApplication>
#include <QDir>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<bool> g_loaded{false};

class PageClient : public CefClient, public CefLoadHandler {
 public:
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool, bool) override {
    std::printf("browser %d: %s\n", browser->GetIdentifier(), isLoading ? "loading" : "loaded");
    if (!isLoading) g_loaded = true;
  }
  IMPLEMENT_REFCOUNTING(PageClient);
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString page = QDir(JSP_DEFAULT_ADDINS_DIR).filePath("hello/index.html");

  BSTR greeting = SysAllocString(u"layers ready");
  std::printf("COM: BSTR of %u characters\n", SysStringLen(greeting));
  SysFreeString(greeting);

  CefEngineSetConsoleListener([](const CefConsoleMessage& m) {
    std::printf("page console: %s\n", m.message.c_str());
  });
  CefSettings settings;
  settings.single_process = 1;
  settings.no_sandbox = 1;
  settings.multi_threaded_message_loop = 1;
  settings.log_severity = LOGSEVERITY_DISABLE;
  if (!CefInitialize(CefMainArgs(), settings, nullptr, nullptr)) {
    std::fprintf(stderr, "engine did not start\n");
    return 1;
  }
  std::printf("engine started\n");

  CefWindowInfo info;
  info.style = WS_POPUP;
  info.window_name = "SAMPLE";
  CefBrowserHost::CreateBrowser(info, new PageClient, page.toStdString(), CefBrowserSettings(), nullptr);
  MSG msg;
  while (!g_loaded) {
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    } else {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }
  CefShutdown();
  std::printf("engine stopped\n");
  return 0;
}
