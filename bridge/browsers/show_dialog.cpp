/*
 * Turns a script call's argument list into dialog options, then a browser window. The position is
 * worked out from the main window's rectangle and the requested size, and both go into the window
 * description that starts the browser.
 */
#include "bridge/browsers/show_dialog.h"

#include "bridge/browsers/dialog_client.h"
#include "engine/cef_browser.h"
#include "engine/cef_window_info.h"
#include "host/interfaces/izjs_api_host.h"
#include "platform/com/bstr.h"
#include "platform/com/bstr_qstring.h"
#include "platform/win32/wide_text.h"

namespace {

HWND MainWindowOf(IZJSApiHost* host) {
  IZMainWindowObject* main_window = host ? host->GetMainWindowObject() : nullptr;
  return main_window ? main_window->GetWindowHandle() : nullptr;
}

}  // namespace

DialogOptions DialogOptionsFromArguments(const std::vector<VARIANT>& args) {
  DialogOptions options;
  // Each size test guards the read behind it, so a shorter list leaves the later fields at their
  // defaults. The type tags are not looked at, so the arguments must be checked beforehand.
  if (args.size() > 0) options.url = QStringFromBstr(args[0].bstrVal);
  if (args.size() > 1) options.title = QStringFromBstr(args[1].bstrVal);
  if (args.size() > 2 && args[2].lVal > 0) options.width = args[2].lVal;
  if (args.size() > 3 && args[3].lVal > 0) options.height = args[3].lVal;
  if (args.size() > 4) options.modal = args[4].boolVal != VARIANT_FALSE;
  return options;
}

POINT CentredDialogPosition(const RECT& main, int width, int height) {
  const int main_width = main.right - main.left;
  const int main_height = main.bottom - main.top;
  // A main window from 100 to 1101 and a width of 400 give 100 + 500 - 200 = 400.
  return POINT{main.left + main_width / 2 - width / 2, main.top + main_height / 2 - height / 2};
}

void ShowDialogBrowser(IZJSApiHost* host, BrowserGroupKey group, const DialogOptions& options) {
  const HWND main_window = MainWindowOf(host);
  RECT main{};
  if (main_window) GetWindowRect(main_window, &main);
  const POINT position = CentredDialogPosition(main, options.width, options.height);

  CefWindowInfo window;
  window.ex_style = 0;
  window.style = kDialogWindowStyle;
  window.window_name = CefString(options.title);
  window.x = position.x;
  window.y = position.y;
  window.width = options.width;
  window.height = options.height;
  window.parent_window = main_window;
  window.windowless_rendering_enabled = 0;

  // The main window is the parent either way; the client gets it only for a modal dialog.
  CefRefPtr<ZDialogCefClient> client = new ZDialogCefClient(group, options.modal ? main_window : nullptr);
  CefBrowserHost::CreateBrowser(window, client.get(), CefString(options.url), CefBrowserSettings(), nullptr);
}
