// Custom task panes end to end: a page opens panes through the stand-in
// host's pane factory, the host notifies the runtime's sink (create with the
// pane window, navigate, resize, close) and the pane's page lives in a child
// browser of the pane window, registered under the opener's add-in.
#include <gtest/gtest.h>

#include <string>

#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/current_browser_scope.h"
#include "bridge/ribbon/ribbon_bridge.h"
#include "bridge/task_panes/task_pane_client.h"
#include "bridge/task_panes/task_pane_service.h"
#include "engine/cef_browser.h"
#include "engine/engine_testing.h"
#include "host/stand_ins/task_panes.h"
#include "platform/win32/windows/window.h"
#include "tests/support/window_test_support.h"

namespace taskpanes_test {
namespace {

using stand_in::StandInTaskPane;
using stand_in::StandInTaskPaneFactory;

class TaskPaneTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    factory_ = std::make_unique<StandInTaskPaneFactory>(host_->main_window_handle());
    host_->main_window().setTaskPaneFactory(factory_.get());
    first_ = WriteAddinFile("demo/first.html", "<script>var which = 'first';</script>");
    second_ = WriteAddinFile("demo/second.html", "<script>var which = 'second';</script>");
    page_ = OpenAddin("demo", "");
    ASSERT_GT(page_, 0);
  }

  void TearDown() override {
    WindowTest::TearDown();
    factory_.reset();
  }

  // Opens a pane on |url| from the add-in's page as "pane" and records its
  // id as the page sees it; what the page recorded so far.
  std::string CreatePane(const std::string& url) {
    EXPECT_EQ(Execute(page_, "var pane = CreateTaskPane('" + url + "', 'Tools'); t.Record(pane.ID);"), 0);
    return Records(*object_);
  }

  StandInTaskPane* LastPane() { return factory_->panes().empty() ? nullptr : factory_->panes().back().get(); }

  static ZTPCefHandler* SinkOf(StandInTaskPane* pane) { return static_cast<ZTPCefHandler*>(pane->notify()); }

  // The group a registered browser belongs to.
  BrowserGroupKey GroupOf(int browser_id) {
    ZJSBrowsersSession* session = service_->GetBrowsersSession();
    CurrentBrowserScope scope(session, browser_id);
    return session->CurrentGroup();
  }

  std::unique_ptr<StandInTaskPaneFactory> factory_;
  std::string first_;
  std::string second_;
  int page_ = -1;
};

TEST_F(TaskPaneTest, APaneShowsItsPageInAChildBrowserOfTheOpenersAddin) {
  const std::string id = CreatePane(first_);
  EXPECT_GT(std::stoi(id), 0);
  StandInTaskPane* pane = LastPane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->title(), QStringLiteral("Tools"));
  ASSERT_EQ(factory_->create_results().size(), 1u);
  EXPECT_EQ(factory_->create_results()[0], S_OK);

  // The host navigated before the browser existed: the page loads once the
  // browser is there.
  const int browser = WaitForOpenedBrowser();
  EXPECT_EQ(PageValue(browser, "which"), "first");
  EXPECT_EQ(GroupOf(browser), GroupOf(page_));
  const HWND window = service_->GetBrowsersSession()->GetBrowser(browser)->GetHost()->GetWindowHandle();
  EXPECT_EQ(GetParent(window), pane->window());
  RECT rect{};
  GetClientRect(window, &rect);
  EXPECT_EQ(rect.right, 300);
  EXPECT_EQ(rect.bottom, 500);
}

TEST_F(TaskPaneTest, ANavigationAfterTheBrowserExistsLoadsAtOnce) {
  factory_->set_navigate_on_create(false);
  CreatePane(first_);
  StandInTaskPane* pane = LastPane();
  ASSERT_NE(pane, nullptr);
  bridge_test::PumpUntil([&] { return SinkOf(pane)->browser() != nullptr; }, "the pane's browser");
  factory_->Navigate(pane, QString::fromStdString(first_));
  const int browser = WaitForOpenedBrowser();
  EXPECT_EQ(PageValue(browser, "which"), "first");

  // The page navigates its pane through the factory.
  ASSERT_EQ(Execute(page_, "pane.Navigate('" + second_ + "');"), 0);
  ASSERT_EQ(factory_->navigations().size(), 1u);
  EXPECT_TRUE(factory_->navigations()[0].second_is_null);
  EXPECT_EQ(WaitForOpenedBrowser(), browser);
  EXPECT_EQ(PageValue(browser, "which"), "second");
}

TEST_F(TaskPaneTest, AResizeMakesTheBrowserFillThePane) {
  CreatePane(first_);
  StandInTaskPane* pane = LastPane();
  const int browser = WaitForOpenedBrowser();
  factory_->Resize(pane, 240, 320);
  const HWND window = service_->GetBrowsersSession()->GetBrowser(browser)->GetHost()->GetWindowHandle();
  RECT pane_rect{};
  RECT browser_rect{};
  GetWindowRect(pane->window(), &pane_rect);
  GetWindowRect(window, &browser_rect);
  EXPECT_EQ(browser_rect.left, pane_rect.left);
  EXPECT_EQ(browser_rect.top, pane_rect.top);
  EXPECT_EQ(browser_rect.right - browser_rect.left, 240);
  EXPECT_EQ(browser_rect.bottom - browser_rect.top, 320);
}

TEST_F(TaskPaneTest, APaneIsFoundByItsIdAndNoOtherValue) {
  const std::string id = CreatePane(first_);
  StandInTaskPane* pane = LastPane();
  ASSERT_EQ(Execute(page_,
                    "var found = GetTaskPane(pane.ID);"
                    "t.Record(found !== null && found.ID === pane.ID);"
                    "t.Record(GetTaskPane(pane.ID + 1) === null);"
                    "t.Record(GetTaskPane(0) === null);"
                    "t.Record(GetTaskPane(" +
                        std::to_string(pane->id()) + ") === null);"),
            0);
  // The address-based id the host uses names nothing for the page.
  EXPECT_EQ(Records(*object_), id + ",True,True,True,True");
}

TEST_F(TaskPaneTest, TheHostsFactoryIsAskedForOnce) {
  CreatePane(first_);
  CreatePane(second_);
  EXPECT_EQ(factory_->panes().size(), 2u);
  EXPECT_EQ(host_->main_window().taskPaneFactoryRequests(), 1);
}

TEST_F(TaskPaneTest, AClosedPanesBrowserIsGoneAndItsSinkStillAnswers) {
  CreatePane(first_);
  StandInTaskPane* pane = LastPane();
  const int browser = WaitForOpenedBrowser();
  ZJSBrowsersSession* session = service_->GetBrowsersSession();
  factory_->ClosePane(pane);
  bridge_test::PumpUntil([&] { return session->GetBrowser(browser) == nullptr; }, "the pane's close");
  bridge_test::PumpUntil([&] { return SinkOf(pane)->browser() == nullptr; }, "the sink's release");
  EXPECT_FALSE(service_->IsClosing());
  // The host may still call the sink of a pane it has closed.
  EXPECT_EQ(pane->notify()->Resize(10, 10), S_OK);
  EXPECT_EQ(pane->notify()->Navigate(u"/nowhere.html"), S_OK);
  EXPECT_EQ(pane->notify()->Close(), S_OK);
}

TEST_F(TaskPaneTest, DeleteClosesThePaneAndForgetsIt) {
  const std::string id = CreatePane(first_);
  StandInTaskPane* pane = LastPane();
  const int browser = WaitForOpenedBrowser();
  ASSERT_EQ(Execute(page_, "var id = pane.ID; pane.Delete(); t.Record(GetTaskPane(id) === null);"), 0);
  EXPECT_EQ(Records(*object_), id + ",True");
  EXPECT_TRUE(factory_->panes().empty());
  EXPECT_TRUE(pane->closed());
  bridge_test::PumpUntil([&] { return service_->GetBrowsersSession()->GetBrowser(browser) == nullptr; },
                         "the pane's close");
  // The deleted pane has no id any more, and reading it takes no
  // reference: the page's wrapper holds one, and the runtime one beside
  // the pane's sink.
  ASSERT_EQ(Execute(page_, "t.Record(String(pane.ID)); t.Record(String(pane.ID));"), 0);
  EXPECT_EQ(Records(*object_), id + ",True,null,null");
  EXPECT_EQ(pane->references(), 2);
}

// A pane's sink stays while its pane may call it, and goes once nobody holds
// the pane: the host has removed it and the page's wrapper is collected.
TEST_F(TaskPaneTest, APanesSinkGoesOnceNobodyHoldsItsPane) {
  // Kept for good: the sinks of panes that the host still had at an earlier
  // shutdown.
  const int kept = service_->GetTPService()->KeptSinkCount();
  for (int i = 0; i < 3; ++i) {
    CreatePane(first_);
    const int browser = WaitForOpenedBrowser();
    ASSERT_EQ(Execute(page_, "pane.Delete(); pane = null;"), 0);
    bridge_test::PumpUntil([&] { return service_->GetBrowsersSession()->GetBrowser(browser) == nullptr; },
                           "the pane's close");
  }
  bridge_test::OnRenderer([] { CefEngineTestCollectGarbage(); });
  // The next pane lets go of the sinks of the panes that are gone.
  CreatePane(second_);
  EXPECT_EQ(service_->GetTPService()->KeptSinkCount(), kept + 1);
  StandInTaskPane* pane = LastPane();
  // The host may still call the sink of a live pane that it has closed.
  ASSERT_EQ(Execute(page_, "pane.Delete();"), 0);
  EXPECT_EQ(service_->GetTPService()->KeptSinkCount(), kept + 1);
  EXPECT_EQ(pane->notify()->Resize(10, 10), S_OK);
}

struct MemberCase {
  const char* script;  // run with the page's pane as "pane"
  const char* records;
};

void PrintTo(const MemberCase& c, std::ostream* out) { *out << c.script; }

class TaskPaneMemberTest : public TaskPaneTest, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(TaskPaneMemberTest, ReachesThePane) {
  const std::string id = CreatePane(first_);
  ASSERT_EQ(Execute(page_, std::string("try { ") + GetParam().script + " } catch (e) { t.Record(e.message); }"), 0);
  EXPECT_EQ(Records(*object_), id + "," + GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Members, TaskPaneMemberTest,
    ::testing::Values(
        MemberCase{"t.Record(pane.Visible); pane.Visible = 0; t.Record(pane.Visible);", "True,False"},
        MemberCase{"t.Record(pane.DockPosition); pane.DockPosition = '0'; t.Record(pane.DockPosition);", "2,0"},
        MemberCase{"pane.Width = 200; pane.Height = 100; t.Record(pane.Width + 'x' + pane.Height);", "200x100"},
        MemberCase{"pane.Navigate();", "\"The arguments are incorrect!\""},
        MemberCase{"pane.Delete(1);", "\"The arguments are incorrect!\""}));

TEST(TaskPaneSink, CallsBeforeAnyBrowserDoNothing) {
  CefRefPtr<ZTPCefHandler> sink = new ZTPCefHandler(kNoBrowserGroup);
  EXPECT_EQ(sink->Resize(10, 10), S_OK);
  EXPECT_EQ(sink->Navigate(u"/page.html"), S_OK);
  EXPECT_EQ(sink->Close(), S_OK);
  EXPECT_EQ(sink->browser(), nullptr);
}

TEST_F(TaskPaneTest, WithoutAFactoryThereIsNoPane) {
  host_->main_window().setTaskPaneFactory(nullptr);
  ASSERT_EQ(Execute(page_, "t.Record(CreateTaskPane('x') === null); t.Record(GetTaskPane(1) === null);"), 0);
  EXPECT_EQ(Records(*object_), "True,True");
}

}  // namespace
}  // namespace taskpanes_test
