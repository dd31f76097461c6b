// Runs nested in a waiting run: what one level's end leaves to the level
// below it, and whose page a nested run belongs to.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/bridge_test_support.h"

namespace bridge_test {
namespace {

class NestedRunsTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // The refusals of calls made after a run's end go back to the host as
    // texts; here they are only recorded.
    host_->set_hand_over_run_scripts(false);
    page_ = OpenAddin("demo", "");
    ASSERT_GT(page_, 0);
  }

  int page_ = -1;
};

TEST_F(NestedRunsTest, ACallMadeAfterANestedLevelEndedWaitsForItsOwnAnswer) {
  // The nested text ends its level at once: its next call is made at the
  // outer level, while the outer level's own call is still in progress.
  // That call ends first; the nested call still gets its own answer.
  object_->set_host_hook([&](const QString& tag, VARIANT* result) {
    if (tag == "outer") {
      Execute(page_,
              "window.EndJsExec(); t.Record(t.Host('answer'));"
              "window.EndJsExec(); t.Record('after both ends');",
              1, 1);
    } else if (tag == "answer") {
      result->vt = VT_I4;
      result->lVal = 42;
    }
  });
  EXPECT_EQ(Execute(page_, "t.Host('outer'); t.Record('outer end');"), 0);
  // The second end closed the outer level too: nothing after it reached
  // the host.
  EXPECT_EQ(Records(*object_), "42");
  EXPECT_FALSE(service_->IsInScript());
}

}  // namespace
}  // namespace bridge_test
