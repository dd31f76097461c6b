// The chart classes end to end: a page script reaches a chart shape's chart,
// and each case states what reached the host doubles and what the script saw.
// The cases cover the chart's particular rows: the locale 0, positions
// checked but not passed, host out-values that become the result,
// query-first results, the chart-group chooser and members without a host
// case.
#include <gtest/gtest.h>

#include "objects/all_classes.h"
#include "tests/objects_e2e/object_model_page.h"

namespace objects_e2e {
namespace {

namespace pres = hostom::pres;
namespace office = hostom::office;

// The chart doubles, wired as a host would hand them out; the page reaches
// them through `chart` (shape.Chart).
struct ChartDoubles {
  // Wires a fixed tree: the shape gives the chart, the chart its title, group and format, and
  // those give the font, the tick labels and the glow. A row can therefore walk a path such as
  // chart.Format.Glow.Radius and set up only the value at its end. The collection and the axis are
  // left out, so a row that needs one returns it from PieGroups, ChartGroups or Axes itself.
  explicit ChartDoubles(ObjectModel& the_model) : model(the_model) {
    model.shape->SetObject("get_Chart", chart.unknown());
    chart->SetObject("get_ChartTitle", title.unknown());
    chart->SetObject("get_Pie3DGroup", group.unknown());
    chart->SetObject("get_Format", format.unknown());
    title->SetObject("get_Font", font.unknown());
    // The tick label rows get here through chart.Pie3DGroup.RadarAxisLabels, so their expected
    // calls begin with both getters.
    group->SetObject("get_RadarAxisLabels", tick_labels.unknown());
    format->SetObject("get_Glow", glow.unknown());
  }

  // A template because each double has its own type; the result is one common type, so all of them
  // fit in a single vector.
  template <class Double>
  static ObjectModel::NamedDouble Named(const char* name, const DoubleRef<Double>& ref) {
    return {name, ref.get(), ref.unknown()};
  }

  // Names each double as the expected-call strings spell it: the font is "chartFont", as in
  // chartFont.put_Bold(I4:5). Renaming an entry here means changing the rows that mention it.
  std::vector<ObjectModel::NamedDouble> All() const {
    return {Named("chart", chart),
            Named("chartTitle", title),
            Named("chartFont", font),
            Named("chartGroup", group),
            Named("chartGroups", groups),
            Named("tickLabels", tick_labels),
            Named("chartFormat", format),
            Named("glow", glow),
            Named("axis", axis)};
  }

  ObjectModel& model;  // the page's model, which hands out `chart`
  DoubleRef<pres::ChartDouble> chart;
  DoubleRef<pres::ChartTitleDouble> title;
  DoubleRef<pres::ChartFontDouble> font;
  DoubleRef<pres::ChartGroupDouble> group;
  // Not wired by the constructor. PieGroups may hand out either this or the single group, and the
  // rows check which kind the script ends up with.
  DoubleRef<pres::ChartGroupsDouble> groups;
  DoubleRef<pres::TickLabelsDouble> tick_labels;
  DoubleRef<pres::ChartFormatDouble> format;
  DoubleRef<office::GlowFormatDouble> glow;
  // Handed out only by the row in which Axes(1) returns a single axis and the script still gets
  // null.
  DoubleRef<pres::AxisDouble> axis;
};

using ChartCase = ModelCase<ChartDoubles>;

// Each row gets a fresh model, page and set of doubles, so what one row's setup changes can't
// reach the next.
class ChartMemberTest : public ObjectModelTest, public ::testing::WithParamInterface<ChartCase> {
 protected:
  // The order matters: the base prepares the page first, the chart doubles are then added to the
  // model, and only then does a script run.
  void SetUp() override {
    ObjectModelTest::SetUp();
    model_.added = charts_.All();
    // Stored on window so that a row's script can start from plain `chart`.
    Run(page_, "window.chart = shape.Chart;");
    // Fetching the chart is itself a host call. Left in the record, shape.get_Chart() would
    // precede the calls of every row. It appears in the AddChart2 row only because that script
    // reads .Chart again.
    model_.ClearCalls();
  }

  // Built after the base class, whose model_ it refers to, and before SetUp runs, so the shape can
  // already give its chart when the script above asks for it.
  ChartDoubles charts_{model_};
};

// A row holds a name, an optional setup (nullptr when the default wiring is enough), the script,
// the host calls in order, and the result. In the calls, ERROR:80020004 stands where the script
// left out an optional argument, and BOOL:-1 is true. A refused row can still list calls: Offset =
// 'abc' expects the two getters that lead to the tick labels, but no put_Offset.
TEST_P(ChartMemberTest, ReachesTheHostAsItsRowSays) { ExpectCase(GetParam(), charts_); }

// GoogleTest accepts only letters, digits and underscores here and needs each name to be unique,
// so a row's name must keep to that.
std::string CaseName(const ::testing::TestParamInfo<ChartCase>& info) { return info.param.name; }

// The presentation chart, its groups, title and formats.
const ChartCase kPresentationChart[] = {
    {"ChainFromANewChartShapeToItsTitle",
     [](ChartDoubles& c) { c.model.shapes->SetObject("AddChart2", c.model.shape.unknown()); },
     "void (shapes.AddChart2(-1, 51).Chart.ChartTitle.Text = 'x')",
     "shapes.AddChart2(INT:-1,I4:51,R4:-1,R4:-1,R4:-1,R4:-1,BOOL:0) shape.get_Chart() chart.get_ChartTitle(I4:0) "
     "chartTitle.put_Text(BSTR:'x')",
     "undefined"},
    {"LocaleBeforeAGetsResult", [](ChartDoubles& c) { c.chart->SetLong("get_DepthPercent", 40); },
     "chart.DepthPercent", "chart.get_DepthPercent(I4:0)", "number:40"},
    {"LocaleBeforeASetsValue", nullptr, "void (chart.HasLegend = true)", "chart.put_HasLegend(I4:0,BOOL:-1)",
     "undefined"},
    {"LocaleAfterAMethodsArguments", nullptr, "chart.CopyPicture()", "chart.CopyPicture(I4:1,I4:-4147,I4:2,I4:0)",
     "null"},
    {"NoLocaleForApplyDataLabels", nullptr, "chart.ApplyDataLabels()",
     "chart.ApplyDataLabels(I4:2,ERROR:80020004,ERROR:80020004,ERROR:80020004,ERROR:80020004,ERROR:80020004,"
     "ERROR:80020004,ERROR:80020004,ERROR:80020004,ERROR:80020004)",
     "null"},
    {"LocaleForTheOlderApplyDataLabels", nullptr, "chart._ApplyDataLabels(5)",
     "chart._ApplyDataLabels(I4:5,ERROR:80020004,ERROR:80020004,ERROR:80020004,I4:0)", "null"},
    {"ApplyDataLabelsElevenRefused", nullptr, "chart.ApplyDataLabels(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)", "",
     "refused"},
    {"ChartWizardTwelveRefused", nullptr, "chart.ChartWizard(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)", "", "refused"},
    {"ChartElementGivesTheFirstOutValue",
     [](ChartDoubles& c) { c.chart->SetLong("GetChartElement", 7); },
     "chart.GetChartElement(10, 20, chart, shape, slide)", "chart.GetChartElement(I4:10,I4:20)", "number:7"},
    {"ChartElementNumbersRefused", nullptr, "chart.GetChartElement(10, 20, 1, 2, 3)", "", "refused"},
    {"GroupMethodGivesTheGroup",
     [](ChartDoubles& c) {
       // The returned object decides the result: a group gives a group, the collection gives a
       // collection, and a slide, in the XYGroups row, gives null.
       c.chart->SetObject("PieGroups", c.group.unknown());
       // Reading Index shows that the script holds a group, since the collection has none. The
       // value 2 differs from the argument 1, so an echoed argument would not pass.
       c.group->SetLong("get_Index", 2);
     },
     "chart.PieGroups(1).Index", "chart.PieGroups(I4:1,I4:0) chartGroup.get_Index()", "number:2"},
    // The group collection has no Index of its own.
    {"GroupMethodGivesTheCollection",
     [](ChartDoubles& c) { c.chart->SetObject("PieGroups", c.groups.unknown()); },
     "typeof chart.PieGroups().Index", "chart.PieGroups(ERROR:80020004,I4:0)", "string:undefined"},
    {"GroupMethodGivesNullForAnyOther",
     [](ChartDoubles& c) { c.chart->SetObject("XYGroups", c.model.slide.unknown()); }, "chart.XYGroups()",
     "chart.XYGroups(ERROR:80020004,I4:0)", "null"},
    {"SingleGroupWithoutAQuery", [](ChartDoubles& c) { c.group->SetLong("get_Index", 1); },
     "chart.Pie3DGroup.Index", "chart.get_Pie3DGroup(I4:0) chartGroup.get_Index()", "number:1"},
    {"ChartGroupsOfTheCollection",
     [](ChartDoubles& c) { c.chart->SetObject("ChartGroups", c.groups.unknown()); },
     "chart.ChartGroups()", "chart.ChartGroups(ERROR:80020004,I4:0)", "object"},
    {"ChartGroupsOfASingleGroupGivesNull",
     [](ChartDoubles& c) { c.chart->SetObject("ChartGroups", c.group.unknown()); },
     "chart.ChartGroups(1)", "chart.ChartGroups(I4:1,I4:0)", "null"},
    {"AxesOfASingleAxisGivesNull",
     [](ChartDoubles& c) { c.chart->SetObject("Axes", c.axis.unknown()); }, "chart.Axes(1)",
     "chart.Axes(I4:1,I4:1,I4:0)", "null"},
    {"HasAxisMakesNoHostCall", nullptr, "chart.HasAxis(1, 2)", "", "null"},
    {"HasAxisThreeRefused", nullptr, "chart.HasAxis(1, 2, 3)", "", "refused"},
    {"ChartSelectGivesNothing", [](ChartDoubles& c) { c.chart->SetLong("Select", 1); },
     "chart.Select()", "chart.Select(ERROR:80020004,I4:0)", "null"},
    {"TitleSelectGivesTheHostsValue", [](ChartDoubles& c) { c.title->SetLong("Select", 1); },
     "chart.ChartTitle.Select()", "chart.get_ChartTitle(I4:0) chartTitle.Select()", "number:1"},
    {"ExportGivesTheHostsBoolean", [](ChartDoubles& c) { c.chart->SetBool("Export", true); },
     "chart.Export('c.png')", "chart.Export(BSTR:'c.png',ERROR:80020004,ERROR:80020004)", "boolean:true"},
    {"FontBoldTakesTheScriptsBoolean", nullptr, "void (chart.ChartTitle.Font.Bold = true)",
     "chart.get_ChartTitle(I4:0) chartTitle.get_Font() chartFont.put_Bold(BOOL:-1)", "undefined"},
    {"FontBoldTakesTheScriptsNumber", nullptr, "void (chart.ChartTitle.Font.Bold = 5)",
     "chart.get_ChartTitle(I4:0) chartTitle.get_Font() chartFont.put_Bold(I4:5)", "undefined"},
    {"TickLabelsOffsetFromAString", nullptr, "void (chart.Pie3DGroup.RadarAxisLabels.Offset = '100')",
     "chart.get_Pie3DGroup(I4:0) chartGroup.get_RadarAxisLabels() tickLabels.put_Offset(INT:100)", "undefined"},
    {"TickLabelsOffsetFromOtherStringRefused", nullptr, "void (chart.Pie3DGroup.RadarAxisLabels.Offset = 'abc')",
     "chart.get_Pie3DGroup(I4:0) chartGroup.get_RadarAxisLabels()", "refused"},
    {"ChartFormatGlowIsASharedOfficeObject",
     [](ChartDoubles& c) { c.glow->SetDouble("get_Radius", 2.5); }, "chart.Format.Glow.Radius",
     "chart.get_Format() chartFormat.get_Glow() glow.get_Radius()", "number:2.5"},
};

// A new row in the table becomes a test without further code, named like
// Presentation/ChartMemberTest.ReachesTheHostAsItsRowSays/HasAxisThreeRefused.
INSTANTIATE_TEST_SUITE_P(Presentation, ChartMemberTest, ::testing::ValuesIn(kPresentationChart), CaseName);

}  // namespace
}  // namespace objects_e2e
