// ShowDialog end to end: the dialog's window (style, title, size defaults,
// owner and centring on the host's main window), the disabling of the main
// window by a modal dialog until the dialog closes, and the refusal of a
// close while a run in the dialog's page goes on.
#include <gtest/gtest.h>

#include <string>

#include "bridge/browsers/browser_registry.h"
#include "engine/cef_browser.h"
#include "platform/win32/windows/window.h"
#include "tests/support/window_test_support.h"

namespace window_test {
namespace {

constexpr DWORD kDialogStyle = 0x16CC0000;

struct DialogCase {
  const char* arguments;  // after the URL
  const char* title;
  RECT rect;  // the main window is at 100, 100, 800 x 600
  bool modal;
};

void PrintTo(const DialogCase& c, std::ostream* out) { *out << "ShowDialog(url" << c.arguments << ")"; }

// The add-in's page and a dialog page of the add-in.
class DialogPagesTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    dialog_ = WriteAddinFile("demo/dialog.html", "<script>var dialog = 1;</script>");
    page_ = OpenAddin("demo", "");
    ASSERT_GT(page_, 0);
  }

  std::string dialog_;
  int page_ = -1;
};

class DialogTest : public DialogPagesTest, public ::testing::WithParamInterface<DialogCase> {};

using DialogCloseTest = DialogPagesTest;

TEST_P(DialogTest, OpensACentredWindowOwnedByTheMainWindow) {
  const DialogCase& c = GetParam();
  const HWND main_window = host_->main_window_handle();
  ASSERT_EQ(Execute(page_, "t.Record(String(ShowDialog('" + dialog_ + "'" + c.arguments + ")))"), 0);
  EXPECT_EQ(Records(*object_), "true");
  const int opened = WaitForOpenedBrowser();
  CefRefPtr<CefBrowser> browser = GetService()->GetBrowsersSession()->GetBrowser(opened);
  ASSERT_TRUE(browser);
  const HWND window = browser->GetHost()->GetWindowHandle();
  ASSERT_NE(window, nullptr);

  RECT rect{};
  ASSERT_TRUE(GetWindowRect(window, &rect));
  EXPECT_EQ(rect.left, c.rect.left);
  EXPECT_EQ(rect.top, c.rect.top);
  EXPECT_EQ(rect.right, c.rect.right);
  EXPECT_EQ(rect.bottom, c.rect.bottom);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), kDialogStyle);
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE), 0);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetWindow(window, GW_OWNER), main_window);
  WCHAR title[64] = {};
  GetWindowTextW(window, title, 64);
  EXPECT_EQ(QString::fromUtf16(title).toStdString(), c.title);
  // The dialog page belongs to the add-in of the page that opened it.
  EXPECT_EQ(PageValue(opened, "window.dialog"), "1");

  EXPECT_EQ(IsWindowEnabled(main_window) == FALSE, c.modal);
  CloseAndWait(opened);
  EXPECT_TRUE(IsWindowEnabled(main_window));
}

TEST_F(DialogCloseTest, IsRefusedWhileARunInTheDialogsPageGoesOn) {
  ASSERT_EQ(Execute(page_, "ShowDialog('" + dialog_ + "', 'D', 300, 100, false)"), 0);
  const int opened = WaitForOpenedBrowser();
  InjectObject(opened, "t", object_);
  CefRefPtr<CefBrowser> browser = GetService()->GetBrowsersSession()->GetBrowser(opened);
  ASSERT_TRUE(browser);
  object_->set_host_hook([&](const QString&, VARIANT*) {
    browser->GetHost()->CloseBrowser(false);
    // The close is answered on the UI thread.
    bridge_test::WaitForUiThread();
  });
  ASSERT_EQ(Execute(opened, "t.Host('close'); t.Record('still open');"), 0);
  EXPECT_EQ(Records(*object_), "still open");
  EXPECT_EQ(GetService()->GetBrowsersSession()->GetBrowser(opened), browser);
  EXPECT_NE(browser->GetHost()->GetWindowHandle(), nullptr);
  EXPECT_FALSE(GetService()->IsClosing());
  // Once the run is over the dialog closes when asked.
  CloseAndWait(opened);
}

INSTANTIATE_TEST_SUITE_P(Arguments, DialogTest,
                         ::testing::Values(DialogCase{"", "", RECT{300, 300, 700, 500}, true},
                                           DialogCase{", 'T', 0, -5, false", "T", RECT{300, 300, 700, 500}, false},
                                           DialogCase{", 'Odd', 301, 151, true", "Odd", RECT{350, 325, 651, 476},
                                                      true}));

}  // namespace
}  // namespace window_test
