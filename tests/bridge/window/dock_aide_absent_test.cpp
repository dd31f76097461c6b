// Without the office-automation add-in in the application's folder, pages
// have no window.DockAide, also when a copy of its library lies in the
// current folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "bridge/window/dock_aide.h"
#include "platform/win32/kernel/libraries.h"
#include "tests/support/window_test_support.h"

namespace window_test {
namespace {

using DockAideAbsentTest = WindowTest;

TEST_F(DockAideAbsentTest, ALibraryInTheCurrentFolderIsNotLoaded) {
  const std::filesystem::path planted = folder_ / "cwd" / "addons" / "dockaide" / "dockaide.so";
  std::filesystem::create_directories(planted.parent_path());
  std::filesystem::copy_file(TEST_DOCK_AIDE_LIBRARY, planted);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_ / "cwd");

  const int page = OpenAddin("demo", "");
  ASSERT_GT(page, 0);
  EXPECT_EQ(PageValue(page, "'DockAide' in window"), "false");

  // The copy itself would load and give an object.
  const HMODULE library = LoadLibraryA("addons/dockaide/dockaide");
  std::filesystem::current_path(previous);
  ASSERT_NE(library, nullptr);
  const auto get_dock_aide = reinterpret_cast<GetDockAideFunction>(GetProcAddress(library, "GetDockAide"));
  ASSERT_NE(get_dock_aide, nullptr);
  EXPECT_NE(get_dock_aide(host_.get()), nullptr);
}

}  // namespace
}  // namespace window_test
