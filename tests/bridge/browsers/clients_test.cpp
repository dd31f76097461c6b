// The clients with the real engine and service: registration at every
// loading-state change, the dialog's icon and parent, and closes refused
// while a script run leases the dialog.
#include <gtest/gtest.h>

#include <QIcon>
#include <QPixmap>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "bridge/browsers/browser_lease.h"
#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/current_browser_scope.h"
#include "bridge/browsers/dialog_client.h"
#include "bridge/browsers/page_client.h"
#include "bridge/service/js_api_service.h"
#include "engine/cef_frame.h"
#include "host/interfaces/vel/zx_application.h"
#include "host/stand_ins/host_object.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/synchronization/waits.h"
#include "platform/win32/windows/window.h"
#include "tests/support/engine_test_support.h"

namespace {

BrowserGroupKey Group() { return 7; }

ZJSBrowsersSession* Session() { return GetService()->GetBrowsersSession(); }

// What a client saw at one of its notifications, taken on the UI thread
// right after the client itself has handled it.
struct Seen {
  std::string what;
  bool registered = false;         // the registry holds the browser
  int last_added = -1;             // TakeLastAddedBrowserId
  bool closing_flag = false;       // the service's closing flag
  bool parent_enabled = true;      // the host's main window
  bool has_small_icon = false;     // the browser window's small icon
  // Record fills this and loaded_id for page clients only; a dialog client's records keep the
  // defaults, which say nothing about it.
  bool loading_state_set = false;  // a page client's loading-state event (taken)
  int loaded_id = -1;              // a page client's LoadedBrowserId
};

// A client of class |Client| that records what it saw.
template <typename Client>
class Observed : public Client {
 public:
  // The first argument is only for Record; the rest go to the client.
  // ObservedDialogClient(main_window(), Group(), nullptr) builds its ZDialogCefClient from
  // (Group(), nullptr).
  template <typename... Args>
  explicit Observed(HWND main_window, Args... args) : Client(args...), main_window_(main_window) {}

  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack, bool canGoForward) override {
    Client::OnLoadingStateChange(browser, isLoading, canGoBack, canGoForward);
    Record(isLoading ? "load start" : "load end", browser);
  }
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override {
    Client::OnAfterCreated(browser);
    Record("created", browser);
  }
  bool DoClose(CefRefPtr<CefBrowser> browser) override {
    // True makes the engine keep the browser open, so the answer must be returned as well as
    // recorded; losing it would let a leased dialog close.
    const bool keep_open = Client::DoClose(browser);
    Record(keep_open ? "close refused" : "close accepted", browser);
    return keep_open;
  }
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override {
    Client::OnBeforeClose(browser);
    Record("closed", browser);
  }

  // Waits until |what| has been seen |count| times; the last time.
  Seen WaitFor(const std::string& what, int count = 1) {
    // The whole list is counted again at every wake, so a notification that came before the call
    // is found too. The wait has no time limit: ask only for something bound to come, and not from
    // the UI thread, which delivers the notifications.
    std::unique_lock<std::mutex> lock(mutex_);
    Seen last;
    changed_.wait(lock, [&] {
      int found = 0;
      for (const Seen& seen : seen_) {
        // Copies just the match that brings found to count; later ones change nothing. After two
        // loads, WaitFor("load end") still returns the first load's record and WaitFor("load end",
        // 2) the second's.
        if (seen.what == what && ++found == count) last = seen;
      }
      return found >= count;
    });
    return last;
  }
  std::vector<std::string> Sequence() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    for (const Seen& seen : seen_) names.push_back(seen.what);
    return names;
  }
  std::vector<Seen> All() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  // Null until the first notification has been recorded, so wait for one before using it.
  CefRefPtr<CefBrowser> browser() {
    std::lock_guard<std::mutex> lock(mutex_);
    return browser_;
  }

 private:
  void Record(const std::string& what, CefRefPtr<CefBrowser> browser) {
    // The state is gathered before the mutex is taken: these calls reach into the registry, the
    // service and the window, and SendMessageW runs the window's procedure.
    Seen seen;
    seen.what = what;
    seen.registered = Session()->GetBrowser(browser->GetIdentifier()) != nullptr;
    seen.last_added = Session()->TakeLastAddedBrowserId();
    seen.closing_flag = GetService()->IsClosing();
    seen.parent_enabled = IsWindowEnabled(main_window_) != FALSE;
    const HWND window = browser->GetHost()->GetWindowHandle();
    // WM_GETICON answers with the icon's handle, or zero when the window was given none. A browser
    // without a window counts as having no icon.
    seen.has_small_icon = window && SendMessageW(window, WM_GETICON, ICON_SMALL, 0) != 0;
    if constexpr (std::is_same_v<Client, ZCefClient>) {
      // With a zero timeout the call returns at once, set or not, so the UI thread is not held up.
      seen.loading_state_set = WaitForSingleObject(this->loading_state_event(), 0) == WAIT_OBJECT_0;
      seen.loaded_id = this->LoadedBrowserId();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Stored under the same lock as the record, so a test woken by WaitFor finds browser() filled.
    browser_ = browser;
    seen_.push_back(seen);
    changed_.notify_all();
  }

  const HWND main_window_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Seen> seen_;
  CefRefPtr<CefBrowser> browser_;
};

using ObservedPageClient = Observed<ZCefClient>;
using ObservedDialogClient = Observed<ZDialogCefClient>;

class ClientsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because the pixmap below needs an existing application object.
    application_ = std::make_unique<ZxApplication>(argc_, argv_);
    QPixmap icon(32, 32);
    icon.fill(Qt::darkBlue);
    QApplication::setWindowIcon(QIcon(icon));
    host_ = std::make_unique<stand_in::StandInHost>();
    host_->set_service(&ZJSApiService::Instance());
    ASSERT_EQ(CreateJSApiService(host_.get()), &ZJSApiService::Instance());
    ASSERT_NE(GetService(), nullptr);
    page_ = QString::fromStdString(pages_.Write("index.html", "<script>var loaded = 1;</script>"));
    second_page_ = QString::fromStdString(pages_.Write("second.html", "<script>var loaded = 2;</script>"));
  }
  void TearDown() override {
    // Undoes SetUp backwards. The service was handed a raw pointer to the host, so it is shut down
    // before the host is destroyed; the application goes last because Qt objects depend on it.
    ZJSApiService::Instance().Shutdown();
    host_.reset();
    application_.reset();
  }

  HWND main_window() const { return host_->main_window_handle(); }

  // A visible dialog window owned by the host's main window.
  CefWindowInfo DialogWindow() const {
    CefWindowInfo info;
    info.style = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    info.window_name = "Dialog";
    info.width = 400;
    info.height = 200;
    // The style has no WS_CHILD, so this window becomes the owner of a separate top-level window,
    // not the container of a child.
    info.parent_window = main_window();
    return info;
  }

  template <typename Client>
  CefRefPtr<CefBrowser> OpenAndWaitForLoad(const CefWindowInfo& window, CefRefPtr<Client> client) {
    // A true result means only that the request was accepted. The browser arrives through the
    // client's callbacks, hence the wait before browser() is read.
    EXPECT_TRUE(CefBrowserHost::CreateBrowser(window, client.get(), CefString(page_), CefBrowserSettings(), nullptr));
    client->WaitFor("load end");
    return client->browser();
  }

  // Qt refers to argc and argv for as long as the application lives, so they are members declared
  // before application_ and outlive it. arg0_ holds four letters and the terminating null.
  int argc_ = 1;
  char arg0_[5] = "test";
  char* argv_[2] = {arg0_, nullptr};
  std::unique_ptr<ZxApplication> application_;
  std::unique_ptr<stand_in::StandInHost> host_;
  engine_test::PageFolder pages_;
  QString page_;
  QString second_page_;
};

TEST_F(ClientsTest, PageIsRegisteredUnderItsGroupAtEveryLoadingStateChange) {
  CefRefPtr<ObservedPageClient> client = new ObservedPageClient(main_window(), Group());
  CefRefPtr<CefBrowser> browser = OpenAndWaitForLoad(engine_test::HiddenPopupWindow(), client);
  const int id = browser->GetIdentifier();

  browser->GetMainFrame()->LoadURL(CefString(second_page_));
  client->WaitFor("load end", 2);

  const std::vector<std::string> loads = {"load start", "load end", "load start", "load end"};
  std::vector<std::string> seen_loads;
  for (const Seen& seen : client->All()) {
    // A prefix test: searching backwards from position 0 can match only at the start, so "created"
    // is skipped and "load end" kept.
    if (seen.what.rfind("load", 0) != 0) continue;
    seen_loads.push_back(seen.what);
    EXPECT_TRUE(seen.registered) << seen.what;
    EXPECT_EQ(seen.last_added, id) << seen.what;
    // Whoever waits on the event finds the loaded id of the change.
    EXPECT_TRUE(seen.loading_state_set) << seen.what;
    // A load's start resets the loaded id and its end sets it, so for a browser with id 1 the four
    // records hold -1, 1, -1, 1.
    EXPECT_EQ(seen.loaded_id, seen.what == "load end" ? id : -1) << seen.what;
  }
  EXPECT_EQ(seen_loads, loads);
  {
    // CurrentGroup answers for the browser the scope makes current: 7 here, and kNoBrowserGroup
    // for the same id after the close.
    CurrentBrowserScope scope(Session(), id);
    EXPECT_EQ(Session()->CurrentGroup(), Group());
  }

  // One entry: a single removal takes it out.
  browser->GetHost()->CloseBrowser(true);
  const Seen closed = client->WaitFor("closed");
  EXPECT_FALSE(closed.registered);
  EXPECT_FALSE(closed.closing_flag);
  EXPECT_EQ(Session()->GetBrowser(id), nullptr);
  CurrentBrowserScope scope(Session(), id);
  EXPECT_EQ(Session()->CurrentGroup(), kNoBrowserGroup);
}

TEST_F(ClientsTest, ModalDialogDisablesItsParentFromCreationUntilItsCloseIsAccepted) {
  // The main window is passed twice: first as the window Record watches, last as the parent the
  // dialog is to disable.
  CefRefPtr<ObservedDialogClient> client = new ObservedDialogClient(main_window(), Group(), main_window());
  ASSERT_TRUE(IsWindowEnabled(main_window()));
  CefRefPtr<CefBrowser> browser = OpenAndWaitForLoad(DialogWindow(), client);

  const Seen created = client->WaitFor("created");
  EXPECT_FALSE(created.parent_enabled);
  EXPECT_TRUE(created.has_small_icon);
  EXPECT_FALSE(IsWindowEnabled(main_window()));

  browser->GetHost()->CloseBrowser(false);
  // The checks use the record taken right after DoClose. Asking the service directly at this point
  // could already find the state after the close, with the closing flag cleared again.
  const Seen accepted = client->WaitFor("close accepted");
  EXPECT_TRUE(accepted.parent_enabled);
  EXPECT_TRUE(accepted.closing_flag);
  const Seen closed = client->WaitFor("closed");
  EXPECT_FALSE(closed.closing_flag);
  EXPECT_FALSE(closed.registered);
  EXPECT_TRUE(IsWindowEnabled(main_window()));
}

TEST_F(ClientsTest, ModelessDialogTouchesNoOtherWindow) {
  // The client gets no parent, though DialogWindow still makes the main window the owner.
  // Ownership alone must not disable it.
  CefRefPtr<ObservedDialogClient> client = new ObservedDialogClient(main_window(), Group(), nullptr);
  CefRefPtr<CefBrowser> browser = OpenAndWaitForLoad(DialogWindow(), client);
  browser->GetHost()->CloseBrowser(false);
  client->WaitFor("closed");
  for (const Seen& seen : client->All()) EXPECT_TRUE(seen.parent_enabled) << seen.what;
  EXPECT_TRUE(client->WaitFor("created").has_small_icon);
}

TEST_F(ClientsTest, DialogGetsNoIconWhenTheApplicationHasNone) {
  // Replaces the icon from SetUp, and does so before the client is made, because that is when the
  // client picks its icon up.
  QApplication::setWindowIcon(QIcon());
  CefRefPtr<ObservedDialogClient> client = new ObservedDialogClient(main_window(), Group(), nullptr);
  OpenAndWaitForLoad(DialogWindow(), client);
  EXPECT_FALSE(client->WaitFor("created").has_small_icon);
}

TEST_F(ClientsTest, DialogIconIsTheApplicationsIconWhenTheClientWasMade) {
  // The icon is made on the host thread with the client; the engine's UI
  // thread only hands it to the window.
  CefRefPtr<ObservedDialogClient> with_icon = new ObservedDialogClient(main_window(), Group(), nullptr);
  QApplication::setWindowIcon(QIcon());
  CefRefPtr<ObservedDialogClient> without_icon = new ObservedDialogClient(main_window(), Group(), nullptr);
  // By the time the dialogs open, the application has an icon again. If it were read at window
  // creation, the client made without one would show it and the last check would fail.
  QPixmap icon(32, 32);
  icon.fill(Qt::darkRed);
  QApplication::setWindowIcon(QIcon(icon));

  OpenAndWaitForLoad(DialogWindow(), with_icon);
  OpenAndWaitForLoad(DialogWindow(), without_icon);
  EXPECT_TRUE(with_icon->WaitFor("created").has_small_icon);
  EXPECT_FALSE(without_icon->WaitFor("created").has_small_icon);
}

TEST_F(ClientsTest, DialogCloseIsRefusedWhileLeasedAndAcceptedAfterwards) {
  CefRefPtr<ObservedDialogClient> client = new ObservedDialogClient(main_window(), Group(), main_window());
  CefRefPtr<CefBrowser> browser = OpenAndWaitForLoad(DialogWindow(), client);
  const int id = browser->GetIdentifier();
  {
    BrowserLease lease(Session(), id);  // as a script run in the dialog's page holds it
    ASSERT_TRUE(lease.browser());
    browser->GetHost()->CloseBrowser(false);
    const Seen refused = client->WaitFor("close refused");
    EXPECT_TRUE(refused.registered);
    EXPECT_FALSE(refused.closing_flag);
    EXPECT_FALSE(refused.parent_enabled);
  }
  // The refused close has left the dialog registered, so it is requested anew below, now without a
  // lease.
  EXPECT_EQ(Session()->GetBrowser(id), browser);

  browser->GetHost()->CloseBrowser(false);
  client->WaitFor("closed");
  EXPECT_EQ(client->Sequence().back(), "closed");
  EXPECT_EQ(Session()->GetBrowser(id), nullptr);
  EXPECT_FALSE(GetService()->IsClosing());
  EXPECT_TRUE(IsWindowEnabled(main_window()));
  // The lease and the mark are gone with the browser.
  EXPECT_FALSE(Session()->MarkClosing(id, false));
}

}  // namespace
