// Members whose host operation writes more out-values than the script gets,
// end to end: the doubles fill every out-value as a host does, each with a
// value of its own, and each case states which one the script saw. The
// strings and VARIANTs left in the others are freed by the wrappers; the
// sanitizer build's leak check reports any that is not.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "objects/all_classes.h"
#include "objects/families/office_factories.h"
#include "tests/objects/e2e/object_model_page.h"

namespace objects_e2e {
namespace {

namespace pres = hostom::pres;
namespace office = hostom::office;

// The doubles below the page's shape and a shared chart, wired as a host hands
// them out, and the model they are added to.
struct OutDoubles {
  explicit OutDoubles(ObjectModel& page_model) : model(page_model) {
    model.Add("chart", chart);
    model.Add("officeChart", office_chart);
    model.Add("textFrame", text_frame);
    model.Add("textRange", text_range);
    model.Add("frame2", frame2);
    model.Add("range2", range2);
    model.shape->SetObject("get_Chart", chart.unknown());
    model.shape->SetObject("get_TextFrame", text_frame.unknown());
    model.shape->SetObject("get_TextFrame2", frame2.unknown());
    text_frame->SetObject("get_TextRange", text_range.unknown());
    frame2->SetObject("get_TextRange", range2.unknown());
  }

  ObjectModel& model;
  DoubleRef<pres::ChartDouble> chart;
  DoubleRef<office::MsoChartDouble> office_chart;
  DoubleRef<pres::TextFrameDouble> text_frame;
  DoubleRef<pres::TextRangeDouble> text_range;
  DoubleRef<pres::TextFrame2Double> frame2;
  DoubleRef<office::TextRange2Double> range2;
};

// The eight bounds a host writes, 1.5 to 8.5.
std::vector<VariantHolder> Bounds() {
  std::vector<VariantHolder> bounds;
  for (int i = 0; i < 8; ++i) bounds.push_back(make_variant::R4(1.5f + static_cast<float>(i)));
  return bounds;
}

// The out-values a host writes, in their order.
template <class... Holders>
std::vector<VariantHolder> OutValues(Holders... values) {
  std::vector<VariantHolder> list;
  (list.push_back(std::move(values)), ...);
  return list;
}

using OutCase = ModelCase<OutDoubles>;

class OutValueTest : public ObjectModelTest, public ::testing::WithParamInterface<OutCase> {
 protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    WrapInPage(page_, "officeChart", &WrapFactory<ZjVelMsoChart>, doubles_.office_chart.unknown());
    ASSERT_EQ(Run(page_,
                  "window.inspector = pres.DocumentInspectors.Item(1); window.chart = shape.Chart;"
                  "window.textRange = shape.TextFrame.TextRange; window.range2 = shape.TextFrame2.TextRange;"
                  "t.Record('ready');"),
              "ready");
    model_.ClearCalls();
  }

  OutDoubles doubles_{model_};
};

TEST_P(OutValueTest, GivesTheOutValueItsRowNamesAndFreesTheOthers) { ExpectCase(GetParam(), doubles_); }

// Strings: the name, status or text the row names is the result; the other
// strings are freed, and so are all of them when the call fails.
const OutCase kStrings[] = {
    {"InspectorInfoGivesTheNameNotTheDescription",
     [](OutDoubles& d) {
       d.model.inspector->SetOuts("GetInfo", OutValues(make_variant::Str(u"Name"), make_variant::Str(u"Description")));
     },
     "inspector.GetInfo('a', 'b')", "inspector.GetInfo()", "string:Name"},
    {"InspectorInfoOfAFailedCallIsNull",
     [](OutDoubles& d) {
       d.model.inspector->SetOuts("GetInfo", OutValues(make_variant::Str(u"Name"), make_variant::Str(u"Description")),
                                  E_FAIL);
     },
     "inspector.GetInfo('a', 'b')", "inspector.GetInfo()", "null"},
    {"InspectGivesTheStatusNotTheTexts",
     [](OutDoubles& d) {
       d.model.inspector->SetOuts(
           "Inspect", OutValues(make_variant::I4(2), make_variant::Str(u"found"), make_variant::Str(u"details")));
     },
     "inspector.Inspect(pres, slide, '', '')", "inspector.Inspect(pres)", "number:2"},
    {"InspectOfAFailedCallIsNull",
     [](OutDoubles& d) {
       d.model.inspector->SetOuts(
           "Inspect", OutValues(make_variant::I4(2), make_variant::Str(u"found"), make_variant::Str(u"details")),
           S_FALSE);
     },
     "inspector.Inspect(pres, slide, '', '')", "inspector.Inspect(pres)", "null"},
    {"FixGivesTheStatusNotTheText",
     [](OutDoubles& d) {
       d.model.inspector->SetOuts("Fix", OutValues(make_variant::I4(3), make_variant::Str(u"fixed")));
     },
     "inspector.Fix(pres, 1, slide, '')", "inspector.Fix(pres,I4:1)", "number:3"},
    {"IdsStringGivesTheNameNotTheNumber",
     [](OutDoubles& d) {
       d.model.command_bars->SetOuts("IdsString", OutValues(make_variant::Str(u"name"), make_variant::I4(7)));
     },
     "commandBars.IdsString(1, 'x')", "commandBars.IdsString(INT:1)", "string:name"},
    {"TmcGetNameGivesTheNameNotTheNumber",
     [](OutDoubles& d) {
       d.model.command_bars->SetOuts("TmcGetName", OutValues(make_variant::Str(u"tmc"), make_variant::I4(7)));
     },
     "commandBars.TmcGetName(2, 'x')", "commandBars.TmcGetName(INT:2)", "string:tmc"},
    {"TmcGetNameOfAFailedCallIsNull",
     [](OutDoubles& d) {
       d.model.command_bars->SetOuts("TmcGetName", OutValues(make_variant::Str(u"tmc"), make_variant::I4(7)), E_FAIL);
     },
     "commandBars.TmcGetName(2, 'x')", "commandBars.TmcGetName(INT:2)", "null"},
    {"SharedChartEvaluateGivesTheNumberNotTheValue",
     [](OutDoubles& d) {
       d.office_chart->SetOuts("Evaluate", OutValues(make_variant::I4(4), make_variant::Str(u"value")));
     },
     "officeChart.Evaluate('x', 1, chart)", "officeChart.Evaluate(BSTR:'x',I4:1)", "number:4"},
};

INSTANTIATE_TEST_SUITE_P(Strings, OutValueTest, ::testing::ValuesIn(kStrings), CaseName());

// Numbers: the first of the host's out-values is the result.
const OutCase kNumbers[] = {
    {"ChartElementGivesTheFirstOfThree",
     [](OutDoubles& d) {
       d.chart->SetOuts("GetChartElement", OutValues(make_variant::I4(7), make_variant::I4(8), make_variant::I4(9)));
     },
     "chart.GetChartElement(10, 20, chart, shape, slide)", "chart.GetChartElement(I4:10,I4:20)", "number:7"},
    {"SharedChartElementGivesTheFirstOfThree",
     [](OutDoubles& d) {
       d.office_chart->SetOuts("GetChartElement",
                               OutValues(make_variant::I4(7), make_variant::I4(8), make_variant::I4(9)));
     },
     "officeChart.GetChartElement(10, 20, chart, chart, chart)", "officeChart.GetChartElement(I4:10,I4:20)",
     "number:7"},
    {"RotatedBoundsGivesTheFirstOfEight", [](OutDoubles& d) { d.text_range->SetOuts("RotatedBounds", Bounds()); },
     "textRange.RotatedBounds(0, 0, 0, 0, 0, 0, 0, 0)", "textRange.RotatedBounds()", "number:1.5"},
    {"RotatedBoundsOfAFailedCallIsNull",
     [](OutDoubles& d) { d.text_range->SetOuts("RotatedBounds", Bounds(), S_FALSE); },
     "textRange.RotatedBounds(0, 0, 0, 0, 0, 0, 0, 0)", "textRange.RotatedBounds()", "null"},
    {"SharedRotatedBoundsGivesTheFirstOfEight", [](OutDoubles& d) { d.range2->SetOuts("RotatedBounds", Bounds()); },
     "range2.RotatedBounds(9, 9, 9, 9, 9, 9, 9, 9)", "range2.RotatedBounds()", "number:1.5"},
};

INSTANTIATE_TEST_SUITE_P(Numbers, OutValueTest, ::testing::ValuesIn(kNumbers), CaseName());

}  // namespace
}  // namespace objects_e2e
