// The document window that WindowActivate hands to its listeners, as its
// description makes it: defaults of omitted positions, float arguments and
// the shape query of RangeFromPoint.
#include <gtest/gtest.h>

#include <string>

#include "host/doubles/presentation/documents/presentation.h"
#include "host/doubles/presentation/documents/windows.h"
#include "host/doubles/presentation/shapes/shapes.h"
#include "tests/support/window_test_support.h"

namespace events_test {
namespace {

using hostom::testing::DoubleRef;

std::string ArgumentsOf(const hostom::testing::HostCall* call) {
  if (call == nullptr) return "not called";
  std::string text;
  for (const hostom::testing::RecordedArg& arg : call->args) {
    if (!text.empty()) text += ",";
    // Integers as they are, floats with their fraction.
    text += arg.type() == VT_R4 ? std::to_string(arg.AsDouble()) : std::to_string(arg.AsLong());
  }
  return text;
}

class DocumentWindowTest : public window_test::WindowTest {
 protected:
  // Runs |body| as the WindowActivate listener of a page, with the window
  // as "w".
  void OnActivate(const std::string& body) {
    const int page =
        OpenAddin("a", "function onActivate(p, w) { try { " + body + " } catch (e) { t.Record(e.message); } }");
    ASSERT_GT(page, 0);
    ASSERT_EQ(Execute(page, "ApiEvent.AddApiEventListener('WindowActivate', onActivate);"), 0);
    host_->application().events().WindowActivate(presentation_.get(), window_.get());
  }

  DoubleRef<hostom::pres::PresentationDouble> presentation_;
  DoubleRef<hostom::pres::DocumentWindowDouble> window_;
};

TEST_F(DocumentWindowTest, OmittedScrollPositionsPassTheirDefaults) {
  OnActivate("w.LargeScroll(); w.SmallScroll(3, 2);");
  EXPECT_EQ(ArgumentsOf(window_->LastCall("LargeScroll")), "1,0,0,0");
  EXPECT_EQ(ArgumentsOf(window_->LastCall("SmallScroll")), "3,2,0,0");
}

TEST_F(DocumentWindowTest, SizesAreFloatsAndScrollIntoViewNeedsFourPositions) {
  OnActivate("w.Width = '12.5'; w.ScrollIntoView(1, 2, 3);");
  EXPECT_EQ(ArgumentsOf(window_->LastCall("put_Width")), "12.500000");
  EXPECT_EQ(window_->LastCall("put_Width")->args[0].type(), VT_R4);
  EXPECT_EQ(window_->CallCount("ScrollIntoView"), 0);
  EXPECT_EQ(Records(*object_), "\"The arguments are incorrect!\"");
}

TEST_F(DocumentWindowTest, RangeFromPointGivesAShapeOnlyForAShape) {
  DoubleRef<hostom::pres::ShapeDouble> shape;
  shape->SetString("get_Name", u"Title 1");
  window_->SetObject("RangeFromPoint", presentation_.unknown());
  OnActivate("t.Record(String(w.RangeFromPoint(1, 2)));");
  window_->SetObject("RangeFromPoint", shape.unknown());
  host_->application().events().WindowActivate(presentation_.get(), window_.get());
  EXPECT_EQ(Records(*object_), "null,[object Object]");
}

}  // namespace
}  // namespace events_test
