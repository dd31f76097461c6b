/*
 * Checks how the browser registry asks its browsers to close, using fake browsers whose hosts
 * record each request. Two are registered under a group and one under none; a fourth stays outside
 * the registry and must get no request. Called from another thread, the registry leaves the closes
 * to the engine's UI thread; called on that thread, it makes them before it returns. In that
 * second case each close also marks and removes its own browser, so the registry changes while it
 * is being worked through.
 */
#include "bridge/browsers/browser_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>

#include "tests/bridge/browsers/fake_browser.h"
#include "tests/support/engine_test_support.h"

namespace {

BrowserGroupKey Group() { return 7; }

class CloseAllBrowsersTest : public engine_test::EngineTest {
 protected:
  CefRefPtr<ZJSBrowsersSession> session_ = new ZJSBrowsersSession(ZJSBrowsersSession::BrowserStateDropper());
  CefRefPtr<FakeBrowser> browsers_[3] = {new FakeBrowser(1), new FakeBrowser(2), new FakeBrowser(3)};
  CefRefPtr<FakeBrowser> unregistered_ = new FakeBrowser(4);

  void SetUp() override {
    EngineTest::SetUp();
    session_->AddBrowser(Group(), browsers_[0]);
    session_->AddBrowser(Group(), browsers_[1]);
    session_->AddBrowser(kNoBrowserGroup, browsers_[2]);
  }
};

TEST_F(CloseAllBrowsersTest, FromAnotherThreadReturnsBeforeAnyClose) {
  // The UI thread is held busy until the call has returned.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // Holding the UI thread makes the empty lists below conclusive: a close recorded there could
  // only have been made by the call itself. The thread must be released before it is flushed.
  ASSERT_TRUE(engine_test::PostTo(TID_UI, [released] { released.wait(); }));

  session_->CloseAllBrowsers(true);
  for (const auto& browser : browsers_) EXPECT_TRUE(browser->fake_host()->closes().empty());

  release.set_value();
  engine_test::FlushEngineThread(TID_UI);
  for (const auto& browser : browsers_) {
    const auto closes = browser->fake_host()->closes();
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_TRUE(closes[0].force);
    EXPECT_TRUE(closes[0].on_ui_thread);
  }
  EXPECT_TRUE(unregistered_->fake_host()->closes().empty());
  // Nothing is removed by the request itself.
  EXPECT_EQ(session_->GetBrowser(1).get(), browsers_[0].get());
}

// The engine may run DoClose and OnBeforeClose inside CloseBrowser; both
// reach the registry while the closes are being requested.
TEST_F(CloseAllBrowsersTest, OnUiThreadClosesAtOnceAndToleratesRemovalsDuringTheCloses) {
  for (const auto& browser : browsers_) {
    FakeBrowser* raw = browser.get();
    // The hook captures a raw pointer because the browser owns its host and the host owns the
    // hook; a counted reference would close a cycle. The fixture keeps the browsers alive.
    raw->fake_host()->set_on_close([this, raw] {
      session_->MarkClosing(raw->GetIdentifier(), true);
      session_->RemoveBrowser(raw);
    });
  }
  engine_test::RunOn(TID_UI, [this] {
    session_->CloseAllBrowsers(false);
    for (const auto& browser : browsers_) {
      // Read inside the same UI-thread task, so the closes must have happened before
      // CloseAllBrowsers returned.
      const auto closes = browser->fake_host()->closes();
      ASSERT_EQ(closes.size(), 1u);
      EXPECT_FALSE(closes[0].force);
    }
  });
  for (int id : {1, 2, 3}) EXPECT_EQ(session_->GetBrowser(id).get(), nullptr);
}

}  // namespace
