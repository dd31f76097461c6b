// The office-automation add-in with its library installed in the
// application's folder: it is asked on every page set-up until it gives an
// object, and from then on every page has window.DockAide, read-only.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "platform/win32/kernel/libraries.h"
#include "tests/support/window_test_support.h"

namespace window_test {
namespace {

class DockAideTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The bridge loads the same library; this load only reaches its
    // switches.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("addons/dockaide/dockaide");
    library_ = LoadLibraryW(reinterpret_cast<LPCWSTR>(path.utf16()));
    ASSERT_NE(library_, nullptr);
    set_available_ = reinterpret_cast<void (*)(int)>(GetProcAddress(library_, "SetDockAideAvailable"));
    calls_ = reinterpret_cast<int (*)()>(GetProcAddress(library_, "DockAideCalls"));
    ASSERT_TRUE(set_available_ && calls_);
  }
  void TearDown() override {
    WindowTest::TearDown();
    if (library_) FreeLibrary(library_);
  }

  HMODULE library_ = nullptr;
  void (*set_available_)(int) = nullptr;
  int (*calls_)() = nullptr;
};

TEST_F(DockAideTest, IsAskedForAtEveryPageSetUpUntilItGivesAnObjectThenKept) {
  set_available_(0);
  const int first = OpenAddin("first", "");
  ASSERT_GT(first, 0);
  EXPECT_EQ(PageValue(first, "'DockAide' in window"), "false");
  const int calls_without_object = calls_();
  EXPECT_GE(calls_without_object, 1);

  set_available_(1);
  const int second = OpenAddin("second", "");
  ASSERT_GT(second, 0);
  EXPECT_EQ(calls_(), calls_without_object + 1);
  // The object got the host object.
  EXPECT_EQ(PageValue(second, "window.DockAide.name + ' ' + window.DockAide.hostKind.toString(16)"),
            "DockAide 800003dd");
  EXPECT_EQ(PageValue(second, "(window.DockAide = null, window.DockAide === null)"), "false");
  EXPECT_EQ(PageValue(second, "Object.getOwnPropertyDescriptor(window, 'DockAide').writable"), "false");

  // Later pages get the kept object without asking the library again.
  const int third = OpenAddin("third", "");
  ASSERT_GT(third, 0);
  EXPECT_EQ(calls_(), calls_without_object + 1);
  EXPECT_EQ(PageValue(third, "window.DockAide.name"), "DockAide");
  // A page that was set up before keeps having none.
  EXPECT_EQ(PageValue(first, "'DockAide' in window"), "false");
}

}  // namespace
}  // namespace window_test
