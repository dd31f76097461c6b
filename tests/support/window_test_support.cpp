/*
 * Extends the bridge fixture with steps for window tests: writing add-in files, opening an add-in
 * with its ribbon, evaluating script in a page and following browsers as they open and close. Page
 * script runs inside a renderer callback, while loading and closing are awaited by pumping until
 * the session shows the change. Browsers are passed around as ids and looked up again when needed.
 */
#include "tests/support/window_test_support.h"

#include <fstream>

#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/render_registry.h"
#include "engine/cef_browser.h"
#include "engine/cef_frame.h"

namespace window_test {

int WindowTest::OpenAddinWithRibbon(const std::string& name, const std::string& script, const char* ribbon_xml,
                                    IDispatch** ribbon) {
  // Written before OpenAddin so that the file exists when the add-in opens.
  if (ribbon_xml) WriteAddinFile(name + "/ribbon.xml", ribbon_xml);
  const std::size_t ribbons_before = ribbons_.size();
  const int id = OpenAddin(name, script);
  // Only growth of the list counts, so an earlier add-in's ribbon is never returned for this one.
  if (ribbon) *ribbon = ribbons_.size() > ribbons_before ? ribbons_.back() : nullptr;
  return id;
}

std::string WindowTest::WriteAddinFile(const std::string& relative_path, const std::string& text) {
  const std::filesystem::path path = folder_ / relative_path;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

std::string WindowTest::PageValue(int browser_id, const std::string& expression) {
  std::string value;
  bridge_test::OnRenderer([&] {
    CefRefPtr<CefBrowser> browser = GetService()->GetRenderSession()->GetBrowser(browser_id);
    CefRefPtr<CefV8Context> context = browser ? browser->GetMainFrame()->GetV8Context() : nullptr;
    if (!context || !context->Enter()) {
      value = "no page";
      return;
    }
    CefRefPtr<CefV8Value> result;
    CefRefPtr<CefV8Exception> exception;
    // String() converts inside the page, so "1 + 2" comes back as "3".
    if (context->Eval("String(" + expression + ")", result, exception)) {
      value = result->GetStringValue().ToString();
    } else {
      value = "exception: " + (exception ? exception->GetMessage().ToString() : std::string());
    }
    context->Exit();
  });
  return value;
}

int WindowTest::WaitForOpenedBrowser() {
  ZJSBrowsersSession* session = GetService()->GetBrowsersSession();
  int opened = -1;
  bridge_test::PumpUntil(
      [&] {
        const int added = session->TakeLastAddedBrowserId();
        // Kept across polls, so a later -1 does not lose the id while its page loads.
        if (added != -1) opened = added;
        CefRefPtr<CefBrowser> browser = opened == -1 ? nullptr : session->GetBrowser(opened);
        return browser && !browser->IsLoading();
      },
      "the opened browser");
  return opened;
}

void WindowTest::CloseAndWait(int browser_id) {
  ZJSBrowsersSession* session = GetService()->GetBrowsersSession();
  CefRefPtr<CefBrowser> browser = session->GetBrowser(browser_id);
  // On failure this leaves only CloseAndWait; the calling test goes on.
  ASSERT_TRUE(browser);
  browser->GetHost()->CloseBrowser(false);
  bridge_test::PumpUntil([&] { return session->GetBrowser(browser_id) == nullptr; }, "the browser's close");
}

}  // namespace window_test
