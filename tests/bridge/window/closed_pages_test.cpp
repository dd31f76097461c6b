// A host that runs for days: every dialog, task pane and add-in page that
// closes frees all it held once the script engine collects. The script
// contexts, the live wrappers and the references on the host's objects come
// back to where they were, however many pages came and went.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "bridge/browsers/browser_registry.h"
#include "bridge/wrappers/wrapper_identity.h"
#include "engine/engine_testing.h"
#include "host/stand_ins/task_panes.h"
#include "tests/support/window_test_support.h"

namespace window_test {
namespace {

// What a closed page could keep alive.
struct Held {
  int script_contexts = 0;
  int live_wrappers = 0;
  int host_references = 0;
  int application_references = 0;
  int browser_groups = 0;

  bool operator==(const Held&) const = default;
};

void PrintTo(const Held& held, std::ostream* out) {
  *out << "{contexts " << held.script_contexts << ", wrappers " << held.live_wrappers << ", host refs "
       << held.host_references << ", application refs " << held.application_references << ", groups "
       << held.browser_groups << "}";
}

// A page script that takes wrappers, methods and listeners of its own.
constexpr char kPageWork[] =
    "var app = PresApplication(); var again = app.InnerJSApiBase;"
    "var storage = window.PluginStorage; storage.setItem('k', 'v');"
    "ApiEvent.AddApiEventListener('PresentationSave', 'onSave');"
    "function onSave() {}";

class ClosedPagesTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    factory_ = std::make_unique<stand_in::StandInTaskPaneFactory>(host_->main_window_handle());
    host_->main_window().setTaskPaneFactory(factory_.get());
    dialog_ = WriteAddinFile("demo/dialog.html", "<script>var dialog = 1;</script>");
    pane_ = WriteAddinFile("demo/pane.html", "<script>var pane = 1;</script>");
    page_ = OpenAddin("demo", "");
    ASSERT_GT(page_, 0);
  }

  void TearDown() override {
    WindowTest::TearDown();
    factory_.reset();
  }

  // Collects twice, as a browser would over time, then counts.
  Held Sample() {
    Held held;
    bridge_test::OnRenderer([&] {
      CefEngineTestCollectGarbage();
      CefEngineTestCollectGarbage();
      held.script_contexts = CefEngineTestNativeContextCount();
    });
    held.live_wrappers = ZJSWrapperRegistry::LiveCount();
    held.host_references = host_->references();
    held.application_references = host_->application().references();
    held.browser_groups = service_->GetBrowsersSession()->GroupCount();
    return held;
  }

  // The cycles: a page opens, works and closes.
 public:
  void DialogCycle() {
    ASSERT_EQ(Execute(page_, "ShowDialog('" + dialog_ + "', 'D', 300, 100, false)"), 0);
    const int dialog = WaitForOpenedBrowser();
    Work(dialog);
    CloseAndWait(dialog);
  }

  void PaneCycle() {
    ASSERT_EQ(Execute(page_, "var pane = CreateTaskPane('" + pane_ + "', 'Tools');"), 0);
    const int pane = WaitForOpenedBrowser();
    Work(pane);
    ASSERT_EQ(Execute(page_, "pane.Delete(); pane = null;"), 0);
    bridge_test::PumpUntil([&] { return service_->GetBrowsersSession()->GetBrowser(pane) == nullptr; },
                           "the pane's close");
  }

  void AddinCycle() {
    IDispatch* ribbon = nullptr;
    const int page = OpenAddinWithRibbon("other" + std::to_string(++addins_), "", nullptr, &ribbon);
    ASSERT_GT(page, 0);
    Work(page);
    CloseAndWait(page);
    // The host lets go of the add-in's ribbon.
    ribbons_.erase(std::find(ribbons_.begin(), ribbons_.end(), ribbon));
    ribbon->Release();
  }

 protected:
  // Runs the page work in |browser_id|'s page.
  void Work(int browser_id) { ASSERT_EQ(Execute(browser_id, kPageWork), 0); }

  // After one cycle (which may start what lives for the process), further
  // cycles leave nothing behind.
  void ExpectNothingKept(void (ClosedPagesTest::*cycle)()) {
    (this->*cycle)();
    const Held baseline = Sample();
    for (int i = 0; i < 5; ++i) (this->*cycle)();
    EXPECT_EQ(Sample(), baseline);
  }

  std::unique_ptr<stand_in::StandInTaskPaneFactory> factory_;
  std::string dialog_;
  std::string pane_;
  int page_ = -1;
  int addins_ = 0;
};

TEST_F(ClosedPagesTest, ClosedDialogsKeepNothing) { ExpectNothingKept(&ClosedPagesTest::DialogCycle); }

TEST_F(ClosedPagesTest, ClosedTaskPanesKeepNothing) { ExpectNothingKept(&ClosedPagesTest::PaneCycle); }

TEST_F(ClosedPagesTest, ClosedAddinPagesKeepNothing) { ExpectNothingKept(&ClosedPagesTest::AddinCycle); }

}  // namespace
}  // namespace window_test
