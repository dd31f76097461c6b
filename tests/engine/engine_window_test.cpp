// Browser windows: the window record made from the window information, a
// close asked for through the window, and a child browser that goes away
// with its parent window.
#include <gmock/gmock.h>

#include "platform/win32/messages/messages.h"
#include "platform/win32/windows/window.h"
#include "tests/support/engine_test_support.h"

namespace engine_test {
namespace {

using ::testing::ElementsAre;

// Opens real browsers through CefBrowserHost::CreateBrowser and checks what becomes of their Win32
// windows; one test looks at a CefWindowInfo alone and opens nothing. Open hands back a client
// once log_ has "not-loading", so a test can use the browser at once. The client writes to the
// same log_ that the tests wait on, so a test that compares the whole event list clears it first,
// then acts, then waits for "before-close". MakeHostWindow gives the window that serves as owner
// or parent.
class WindowTest : public EngineTest {
 protected:
  CefRefPtr<TestClient> Open(const CefWindowInfo& window_info) {
    CefRefPtr<TestClient> client = new TestClient(log_);
    EXPECT_TRUE(CefBrowserHost::CreateBrowser(window_info, client.get(), WritePage("index.html", "<html></html>"),
                                              CefBrowserSettings(), nullptr));
    log_.WaitFor("not-loading");
    return client;
  }

  static LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // A top-level window of the test's thread, standing for the host's.
  HWND MakeHostWindow() {
    // A window class name can be registered only once per process, and more than one test makes a
    // host window, so the static keeps the result of the first call.
    static bool registered = [] {
      WNDCLASSEXW window_class{};
      window_class.cbSize = sizeof(window_class);
      window_class.lpfnWndProc = ParentProc;
      window_class.lpszClassName = u"EngineTestHost";
      return RegisterClassExW(&window_class) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExW(0, u"EngineTestHost", u"host", WS_OVERLAPPEDWINDOW, 100, 100, 800, 600, nullptr, nullptr,
                           nullptr, nullptr);
  }
};

TEST_F(WindowTest, TheBrowserWindowFollowsTheWindowInformation) {
  HWND owner = MakeHostWindow();
  CefWindowInfo window_info;
  window_info.style = WS_POPUP | WS_CAPTION;
  window_info.ex_style = WS_EX_TOOLWINDOW;
  window_info.x = 10;
  window_info.y = 20;
  window_info.width = 400;
  window_info.height = 200;
  window_info.parent_window = owner;
  window_info.window_name = "JSCEFWINDOW_RIBBON";
  CefRefPtr<TestClient> client = Open(window_info);
  HWND window = client->browser()->GetHost()->GetWindowHandle();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), WS_POPUP | WS_CAPTION);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)), WS_EX_TOOLWINDOW);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right - rect.left, 400);
  EXPECT_EQ(rect.bottom - rect.top, 200);
  // Without WS_CHILD in the style, Win32 takes the parent given at creation as the owner, so
  // GW_OWNER finds it.
  EXPECT_EQ(GetWindow(window, GW_OWNER), owner);
  char16_t name[64] = {};
  GetWindowTextW(window, name, 64);
  EXPECT_EQ(std::u16string(name), u"JSCEFWINDOW_RIBBON");

  CloseAndWait(client);
  EXPECT_FALSE(IsWindow(window));
  // Destroying an owner destroys the windows it owns too, so it goes last; earlier, it could hide
  // a browser window that CloseAndWait had left behind.
  DestroyWindow(owner);
}

TEST_F(WindowTest, ChildAndPopupInformationHaveTheirStyles) {
  CefWindowInfo child;
  // The handle is only a value here, since no window is made. The rectangle's edges become sizes:
  // 105 - 5 = 100 wide and 56 - 6 = 50 high.
  child.SetAsChild(reinterpret_cast<HWND>(1), RECT{5, 6, 105, 56});
  EXPECT_EQ(child.style, 0x56010000u);
  EXPECT_EQ(child.x, 5);
  EXPECT_EQ(child.width, 100);
  EXPECT_EQ(child.height, 50);
  CefWindowInfo popup;
  popup.SetAsPopup(nullptr, "name");
  EXPECT_EQ(popup.style, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE);
  EXPECT_EQ(popup.window_name.ToString(), "name");
}

TEST_F(WindowTest, CloseMessagesToTheWindowAskDoClose) {
  CefRefPtr<TestClient> client = Open(CefWindowInfo());
  log_.Clear();
  PostMessageW(client->browser()->GetHost()->GetWindowHandle(), WM_CLOSE, 0, 0);
  log_.WaitFor("before-close");
  EXPECT_THAT(log_.Events(), ElementsAre("do-close", "released main", "destroyed", "before-close"));
}

TEST_F(WindowTest, AChildBrowserGoesAwayWithItsParentWindow) {
  HWND pane = MakeHostWindow();
  CefWindowInfo window_info;
  window_info.SetAsChild(pane, RECT{0, 0, 300, 500});
  CefRefPtr<TestClient> client = Open(window_info);
  HWND window = client->browser()->GetHost()->GetWindowHandle();
  EXPECT_EQ(GetParent(window), pane);
  // The client refuses to close by itself, as a task pane's does.
  client->keep_open = true;
  client->browser()->GetHost()->CloseBrowser(true);
  // An empty task on the UI thread after the close request, so that the check for a missing
  // "before-close" does not run too early.
  RunOn(TID_UI, [] {});
  EXPECT_FALSE(log_.Contains("before-close"));

  log_.Clear();
  DestroyWindow(pane);
  log_.WaitFor("before-close");
  // There is no "do-close" in the list: the loss of the parent does not ask the client, so
  // keep_open cannot hold the browser.
  EXPECT_THAT(log_.Events(), ElementsAre("released main", "destroyed", "before-close"));
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace engine_test
