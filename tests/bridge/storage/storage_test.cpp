// Plug-in storage end to end: one store per add-in, shared by the add-in's
// pages (its hidden page and the panes it opens) and by no other add-in.
#include <gtest/gtest.h>

#include <string>

#include "host/stand_ins/task_panes.h"
#include "tests/support/window_test_support.h"

namespace storage_test {
namespace {

class StorageTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    page_ = OpenPage("demo");
    ASSERT_GT(page_, 0);
  }

  int OpenPage(const std::string& name) { return OpenAddin(name, ""); }

  int page_ = -1;
};

struct StorageCase {
  const char* script;
  const char* records;
};

// GoogleTest calls this to describe a parameter, so a failing case shows its script rather than
// raw bytes.
void PrintTo(const StorageCase& c, std::ostream* out) { *out << c.script; }

class StorageMemberTest : public StorageTest, public ::testing::WithParamInterface<StorageCase> {};

// An error thrown by the case's script becomes a record, so refused calls are compared in the same
// way as returned values, and Execute must give 0 for both.
TEST_P(StorageMemberTest, Gives) {
  EXPECT_EQ(Execute(page_, std::string("var s = PluginStorage; try { ") + GetParam().script +
                               " } catch (e) { t.Record(e.message); }"),
            0);
  EXPECT_EQ(Records(*object_), GetParam().records);
}

// The cases share one add-in name and some leave items behind, yet the expected lengths count from
// an empty store: each case relies on a fresh start. Keys are listed in sorted order, not in order
// of insertion: 'b' is set before 'a', but key(0) gives 'a'. An index outside the range gives
// null.
INSTANTIATE_TEST_SUITE_P(
    Members, StorageMemberTest,
    ::testing::Values(
        StorageCase{"s.setItem('a', 1); t.Record(typeof s.getItem('a') + s.getItem('a'));"
                    "s.setItem('a', 'x'); t.Record(s.getItem('a')); t.Record(s.length);",
                    "number1,x,1"},
        StorageCase{"s.setItem('b', 1); s.setItem('a', 2);"
                    "t.Record(s.key(0)); t.Record(s.key(1)); t.Record(String(s.key(-1))); t.Record(String(s.key(2)));",
                    "a,b,null,null"},
        StorageCase{"t.Record(s.removeItem('none')); t.Record(s.clear()); s.setItem('k', true);"
                    "t.Record(s.removeItem('k')); t.Record(s.length);",
                    "False,True,True,0"},
        // Keys are strings; a key without a string form is refused.
        StorageCase{"s.setItem(7, 'seven'); t.Record(s.getItem('7'));", "seven"},
        StorageCase{"s.setItem(undefined, 1);", "\"The arguments are incorrect!\""},
        StorageCase{"s.getItem({});", "\"The arguments are incorrect!\""},
        StorageCase{"s.setItem('only');", "\"The arguments are incorrect!\""},
        // length is read-only.
        StorageCase{"s.setItem('a', 1); try { s.length = 3; } catch (e) { t.Record(e.message); } t.Record(s.length);",
                    "\"The arguments are incorrect!\",1"},
        // Objects come back as null, whatever they were.
        StorageCase{"s.setItem('w', t); s.setItem('o', {a: 1}); t.Record(String(s.getItem('w')));"
                    "t.Record(String(s.getItem('o')));",
                    "null,null"},
        StorageCase{"t.Record(String(s.getItem('missing')));", "null"}));

TEST_F(StorageTest, ThePagesOfOneAddinShareTheStoreAndNoOtherAddinSeesIt) {
  stand_in::StandInTaskPaneFactory factory(host_->main_window_handle());
  host_->main_window().setTaskPaneFactory(&factory);
  const std::string pane_page = WriteAddinFile("demo/pane.html", "");
  // The item is set before the pane exists, so the pane can read it only from a store shared with
  // its opener.
  ASSERT_EQ(Execute(page_, "PluginStorage.setItem('shared', 'yes'); CreateTaskPane('" + pane_page + "');"), 0);
  const int pane = WaitForOpenedBrowser();
  InjectObject(pane, "t", object_);
  const int other = OpenPage("other");

  // The records follow the order of these three scripts: the pane reads 'yes', the other add-in
  // finds null and a length of 0, and the opener reads back the 1 that the pane stored.
  ASSERT_EQ(Execute(pane, "t.Record(PluginStorage.getItem('shared')); PluginStorage.setItem('back', 1);"), 0);
  ASSERT_EQ(Execute(other, "t.Record(String(PluginStorage.getItem('shared'))); t.Record(PluginStorage.length);"), 0);
  ASSERT_EQ(Execute(page_, "t.Record(PluginStorage.getItem('back'));"), 0);
  EXPECT_EQ(Records(*object_), "yes,null,0,1");
  // The factory is a local and is destroyed when this body returns, before TearDown runs, so the
  // service is shut down while the factory still exists.
  service_->Shutdown();
  service_ = nullptr;
}

}  // namespace
}  // namespace storage_test
