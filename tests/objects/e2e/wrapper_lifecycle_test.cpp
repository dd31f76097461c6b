// The life of generated wrappers end to end: the application function as a
// page's way in, new script objects per read and the release of their host
// references when collected, the release of objects whose result is dropped,
// the chart-group chooser's order, and member registration per page.
#include <gtest/gtest.h>

#include "bridge/wrappers/wrapper_identity.h"
#include "objects/all_classes.h"
#include "objects/families/presentation_factories.h"
#include "tests/objects/e2e/object_model_page.h"

namespace objects_e2e {
namespace {

using WrapperLifecycleTest = ObjectModelTest;

TEST_F(WrapperLifecycleTest, TheApplicationFunctionReachesTheShapesOfASlide) {
  model_.shapes->SetLong("get_Count", 4);
  EXPECT_EQ(Run(page_, "t.Record(PresApplication().ActivePresentation.Slides.Item(1).Shapes.Count);"), "4");
  // The expected string fixes the order too: each property read in the chain makes one host call,
  // and the script's number 1 reaches Item as a four-byte integer.
  EXPECT_EQ(model_.Calls(),
            "app.get_ActivePresentation() pres.get_Slides() slides.Item(I4:1) slide.get_Shapes() shapes.get_Count()");
}

TEST_F(WrapperLifecycleTest, TwoReadsGiveTwoObjectsThatBothReleaseTheirReferencesWhenCollected) {
  model_.shapes->SetLong("get_Count", 3);
  // Baselines rather than fixed numbers, because the model's own wiring and the page's variables
  // may already hold references and wrappers.
  const ULONG references_before = model_.shapes->references();
  const int live_before = ZJSWrapperRegistry::LiveCount();

  EXPECT_EQ(Run(page_,
                "var first = slide.Shapes, second = slide.Shapes;"
                "t.Record(String(first === second)); t.Record(first.Count); t.Record(second.Count);"),
            "false,3,3");
  // Each wrapper asks the host for itself; a count cached across the two would give 1 here.
  EXPECT_EQ(model_.shapes->CallCount("get_Count"), 2);
  // Every live wrapper holds one reference of its own, so two wrappers raise the baseline by
  // exactly two.
  EXPECT_EQ(model_.shapes->references(), references_before + 2);

  // Clearing the variables only makes the wrappers unreachable. Their references go when the
  // collector runs, so the collection has to come before the final counts.
  EXPECT_EQ(Run(page_, "first = null; second = null;"), "");
  EvalInPage(page_, "collectGarbage();");
  EXPECT_EQ(model_.shapes->references(), references_before);
  EXPECT_EQ(ZJSWrapperRegistry::LiveCount(), live_before);
}

// A returned object that the script never gets as a wrapper is released.
struct DroppedObjectCase {
  const char* name;
  const char* expression;
  // Returned by the host together with the object, which is handed out even when this is a failure
  // code.
  HRESULT hr;
  // "undefined" when the result code is not S_OK, "null" when the call succeeded but no wrapper
  // came of it.
  const char* seen;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const DroppedObjectCase& c, std::ostream* os) { *os << c.name; }

class DroppedObjectTest : public ObjectModelTest, public ::testing::WithParamInterface<DroppedObjectCase> {};

TEST_P(DroppedObjectTest, IsReleased) {
  // All four operations are programmed with the same object and code; the case's expression
  // reaches just one of them.
  const DroppedObjectCase& c = GetParam();
  // The shape double stands for whatever object the host hands out.
  model_.slide->SetObject("get_Shapes", model_.shape.unknown(), c.hr);
  model_.app->SetObject("get_Dialogs", model_.shape.unknown(), c.hr);
  model_.shape->AnswerOwnInterface(false);
  model_.doc_window->SetObject("RangeFromPoint", model_.shape.unknown(), c.hr);
  model_.command_bars->SetObject("GetImageMso", model_.shape.unknown(), c.hr);
  // Taken after the programming, because a programmed reply keeps a reference of its own; an
  // earlier baseline would make the last comparison fail.
  const ULONG references_before = model_.shape->references();
  const int live_before = ZJSWrapperRegistry::LiveCount();

  EXPECT_EQ(Seen(c.expression), c.seen);
  // Collecting first keeps both counts from depending on garbage the run left behind.
  EvalInPage(page_, "collectGarbage();");
  EXPECT_EQ(model_.shape->references(), references_before);
  EXPECT_EQ(ZJSWrapperRegistry::LiveCount(), live_before);
}

// S_FALSE passes SUCCEEDED(), yet it must give the same undefined as E_FAIL, so a result cannot be
// judged by SUCCEEDED() alone.
INSTANTIATE_TEST_SUITE_P(
    Results, DroppedObjectTest,
    ::testing::Values(DroppedObjectCase{"FalseResult", "slide.Shapes", S_FALSE, "undefined"},
                      DroppedObjectCase{"FailedResult", "slide.Shapes", E_FAIL, "undefined"},
                      DroppedObjectCase{"UnwrappedResult", "app.Dialogs", S_OK, "null"},
                      DroppedObjectCase{"QueryFirstRefused", "docWindow.RangeFromPoint(1, 2)", S_OK, "null"},
                      DroppedObjectCase{"ObjectWithoutFactory", "commandBars.GetImageMso('x', 16, 16)", S_OK, "null"}),
    [](const ::testing::TestParamInfo<DroppedObjectCase>& info) { return std::string(info.param.name); });

// The chooser tries the single chart group first, then the collection.
struct ChooserCase {
  const char* name;
  IUnknown* (*make)();  // a new object with one reference for the caller, or null
  const char* chosen;
};

void PrintTo(const ChooserCase& c, std::ostream* os) { *os << c.name; }

class ChooserTest : public ObjectModelTest, public ::testing::WithParamInterface<ChooserCase> {};

// The factory's result is known only as a ZJSApiBase, so the concrete class is found by
// dynamic_cast. An unexpected class gives "other", which matches no case and shows up in the
// failure text.
std::string ClassOf(ZJSApiBase* wrapper) {
  if (wrapper == nullptr) return "none";
  if (dynamic_cast<ZjPresChartGroup*>(wrapper)) return ZjPresChartGroup::kWrapperClassName;
  if (dynamic_cast<ZjPresChartGroups*>(wrapper)) return ZjPresChartGroups::kWrapperClassName;
  return "other";
}

TEST_P(ChooserTest, WrapsTheFirstInterfaceTheObjectAnswers) {
  const ChooserCase& c = GetParam();
  IUnknown* object = c.make();
  // The order of the template arguments is the order of the queries; swapped, GroupAnsweringBoth
  // would come out as ZjPresChartGroups.
  WrapInPage(page_, "chosen", &WrapFactory<ZjPresChartGroup, ZjPresChartGroups>, object);
  std::string chosen;
  InspectWrapper(page_, "chosen", [&](ZJSApiBase* wrapper) {
    chosen = ClassOf(wrapper);
    // The wrapper holds the object as the host returned it.
    if (wrapper) {
      EXPECT_EQ(wrapper->GetInterface(), object);
    }
  });
  EXPECT_EQ(chosen, c.chosen);
  // The variable is cleared in the same run that records it, so the wrapper is already unreachable
  // when the collection starts.
  EXPECT_EQ(Run(page_, "t.Record(show(chosen)); chosen = null;"), chosen == "none" ? "null" : "object");
  EvalInPage(page_, "collectGarbage();");
  if (object) {
    // Only the caller's reference is left: every query's answer was released.
    EXPECT_EQ(object->Release(), 0u);
  }
}

// Answers both interfaces, so that only the order of the queries decides which class wraps it.
IUnknown* GroupAnsweringBoth() {
  auto* group = new hostom::pres::ChartGroupDouble;
  group->AlsoAnswer(hostom::pres::ChartGroups::kIID);
  return static_cast<IDispatch*>(group);
}
IUnknown* Groups() { return static_cast<IDispatch*>(new hostom::pres::ChartGroupsDouble); }
// A slide answers neither interface, which leaves the factory without a choice.
IUnknown* Neither() { return static_cast<IDispatch*>(new hostom::pres::SlideDouble); }
IUnknown* NoObject() { return nullptr; }

INSTANTIATE_TEST_SUITE_P(Objects, ChooserTest,
                         ::testing::Values(ChooserCase{"GroupAnsweringBoth", GroupAnsweringBoth, "ZjPresChartGroup"},
                                           ChooserCase{"Collection", Groups, "ZjPresChartGroups"},
                                           ChooserCase{"Neither", Neither, "none"},
                                           ChooserCase{"NullPointer", NoObject, "none"}),
                         [](const ::testing::TestParamInfo<ChooserCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(WrapperLifecycleTest, TheFirstObjectOfAClassInASecondPageRegistersItsMembersThere) {
  const int members = MemberCountInPage(page_, ZjPresShapes::kWrapperClassName);
  EXPECT_GT(members, 0);
  const int second = OpenModelPage("second");
  ASSERT_GT(second, 0);
  // Registration is counted per page: the first page's members do not show up in a page that has
  // made no object of the class.
  EXPECT_EQ(MemberCountInPage(second, ZjPresShapes::kWrapperClassName), 0);

  model_.shapes->SetLong("get_Count", 6);
  // Reading Shapes makes the class's first object in this page; the typeof check shows that the
  // members can be reached and are not merely counted.
  EXPECT_EQ(Run(second,
                "var s = PresApplication().ActivePresentation.Slides.Item(1).Shapes; t.Record(s.Count); "
                "t.Record(typeof s.Item);"),
            "6,function");
  // Equal counts in both pages mean that the second registration missed nothing and added nothing
  // to the first page.
  EXPECT_EQ(MemberCountInPage(second, ZjPresShapes::kWrapperClassName), members);
  EXPECT_EQ(MemberCountInPage(page_, ZjPresShapes::kWrapperClassName), members);
  // The first page's wrappers still work.
  EXPECT_EQ(Run(page_, "t.Record(shapes.Count);"), "6");
}

}  // namespace
}  // namespace objects_e2e
