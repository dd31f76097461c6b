// The chart classes of both object models end to end: a page script reaches a
// chart shape's chart (presentation) and a shared-office chart, and each case
// states what reached the host doubles and what the script saw. The cases
// cover the chart's particular rows: the locale 0 and the trailing 0, the
// first argument passed by address, positions checked but not passed, host
// out-values that become the result, query-first results, the chart-group
// chooser, the presentation selection of a shared chart and null results.
#include <gtest/gtest.h>

#include "objects/all_classes.h"
#include "objects/families/office_factories.h"
#include "tests/objects/e2e/object_model_page.h"

namespace objects_e2e {
namespace {

namespace pres = hostom::pres;
namespace office = hostom::office;

// The chart doubles, wired as a host would hand them out; the page reaches
// them through `chart` (shape.Chart) and `officeChart` (a shared chart, made
// by the wrap factory that the shared shapes' Chart members store).
struct ChartDoubles {
  // Programs the replies that join the doubles into two trees, one under the page's shape and one
  // under `office_chart`. A property is programmed under its `get_` name and a method under its
  // bare name. Nothing here hands out `groups`, `axis` or `selection`: the cases that need them
  // program a reply of their own, and a case may also program an operation named here again to
  // give a different object.
  explicit ChartDoubles(ObjectModel& the_model) : model(the_model) {
    model.shape->SetObject("get_Chart", chart.unknown());
    chart->SetObject("get_ChartTitle", title.unknown());
    chart->SetObject("get_Pie3DGroup", group.unknown());
    chart->SetObject("get_Format", format.unknown());
    title->SetObject("get_Font", font.unknown());
    group->SetObject("get_RadarAxisLabels", tick_labels.unknown());
    format->SetObject("get_Glow", glow.unknown());

    // The root of this tree is no reply of another double. The fixture wraps `office_chart` itself
    // and puts it in the page, so a call string that starts from `officeChart` has no `shape` call
    // before it.
    office_chart->SetObject("get_ChartTitle", office_title.unknown());
    office_chart->SetObject("ChartGroups", office_groups.unknown());
    office_chart->SetObject("get_Bar3DGroup", office_group.unknown());
    office_chart->SetObject("get_ChartArea", chart_area.unknown());
    office_chart->SetObject("get_DataTable", data_table.unknown());
    office_chart->SetObject("get_ChartData", chart_data.unknown());
    office_title->SetObject("Characters", characters.unknown());
    // The reply belongs to the operation, not to its argument, so `Item` gives this same double
    // whatever index the script passes. A row checks the index through the recorded call:
    // `ChartGroups(1).Item(2)` must show `officeGroups.Item(I4:2)`.
    office_groups->SetObject("Item", office_group.unknown());
    office_group->SetObject("CategoryCollection", categories.unknown());
  }

  // A template because each DoubleRef has its own double type, while the model takes one list of a
  // common record.
  template <class Double>
  static ObjectModel::NamedDouble Named(const char* name, const DoubleRef<Double>& ref) {
    // `name` is the word that stands before the dot in the expected call strings, so renaming it
    // breaks the rows that spell it.
    return {name, ref.get(), ref.unknown()};
  }

  // The order of this list matters. The expected strings group calls by double in this order, not
  // by time: the row that calls `CategoryCollection()` twice expects both `officeChart` calls,
  // then both `officeGroup` calls, then both `categories` calls, though the script finishes one
  // chain before it starts the next. Moving an entry therefore changes what the rows must say. A
  // new double needs an entry here as well as its field.
  std::vector<ObjectModel::NamedDouble> All() const {
    return {Named("chart", chart),
            Named("chartTitle", title),
            Named("chartFont", font),
            Named("chartGroup", group),
            Named("chartGroups", groups),
            Named("tickLabels", tick_labels),
            Named("chartFormat", format),
            Named("glow", glow),
            Named("axis", axis),
            Named("officeChart", office_chart),
            Named("officeTitle", office_title),
            Named("officeGroups", office_groups),
            Named("officeGroup", office_group),
            Named("categories", categories),
            Named("chartArea", chart_area),
            Named("dataTable", data_table),
            Named("chartData", chart_data),
            Named("characters", characters),
            Named("selection", selection)};
  }

  // Cases also use it for objects outside the chart: `c.model.slide` serves as an object of an
  // unexpected kind, and `c.model.shapes` lets one row start from `AddChart2`.
  ObjectModel& model;  // the page's model, which hands out `chart`
  DoubleRef<pres::ChartDouble> chart;
  DoubleRef<pres::ChartTitleDouble> title;
  DoubleRef<pres::ChartFontDouble> font;
  DoubleRef<pres::ChartGroupDouble> group;
  // Given by cases as the reply of `PieGroups` or `ChartGroups`, to tell a collection from the
  // single `group`. The presentation chart's `PieGroups` accepts either of them, while its
  // `ChartGroups` accepts the collection and turns a single group into null.
  DoubleRef<pres::ChartGroupsDouble> groups;
  // Also given as the shared group's `get_RadarAxisLabels` in one case, where the script must see
  // null although the host returned an object.
  DoubleRef<pres::TickLabelsDouble> tick_labels;
  DoubleRef<pres::ChartFormatDouble> format;
  // A shared-office type under a presentation format: `chart.Format.Glow` crosses from one object
  // model to the other.
  DoubleRef<office::GlowFormatDouble> glow;
  // Exists for the row in which `Axes(1)` gets a single axis from the host and the script still
  // sees null.
  DoubleRef<pres::AxisDouble> axis;
  DoubleRef<office::MsoChartDouble> office_chart;
  DoubleRef<office::MsoChartTitleDouble> office_title;
  DoubleRef<office::ChartGroupsDouble> office_groups;
  DoubleRef<office::MsoChartGroupDouble> office_group;
  DoubleRef<office::CategoryCollectionDouble> categories;
  DoubleRef<office::MsoChartAreaDouble> chart_area;
  DoubleRef<office::MsoDataTableDouble> data_table;
  DoubleRef<office::MsoChartDataDouble> chart_data;
  DoubleRef<office::MsoCharactersDouble> characters;
  // A presentation type on purpose. The shared chart's `Selection` wraps this object, and gives
  // null when the host answers with a slide instead.
  DoubleRef<pres::SelectionDouble> selection;
};

using ChartCase = ModelCase<ChartDoubles>;

// Runs one row per test on a new page and new doubles, so a reply that one case programs does not
// reach the next. `page_` and `model_` come from the base class.
class ChartMemberTest : public ObjectModelTest, public ::testing::WithParamInterface<ChartCase> {
 protected:
  void SetUp() override {
    // Must come first, since the lines below use the page that the base prepares.
    ObjectModelTest::SetUp();
    // Registers the doubles before a script runs, so that their calls are recorded under the names
    // the rows expect.
    model_.Add(charts_.All());
    WrapInPage(page_, "officeChart", &WrapFactory<ZjVelMsoChart>, charts_.office_chart.unknown());
    // Fetches the wrapper once and keeps it as a global, so rows that start at `chart` do not
    // repeat the step through the shape.
    Run(page_, "window.chart = shape.Chart;");
    // Must stay last. The script above has already called `shape.get_Chart()`, and without this
    // line that call would head the recorded calls of the rows and break their exact strings.
    model_.ClearCalls();
  }

  // Built from the base's `model_`, which exists by then because base classes are constructed
  // before members. The constructor has thus programmed the shape's reply before SetUp runs its
  // first script.
  ChartDoubles charts_{model_};
};

// A row holds its name, an optional step that programs replies, the script, the expected calls and
// the expected result. With `nullptr` the wiring of the constructor stands. A result reads as type
// and value, such as `number:40`, or as a bare word such as `null` or `refused`. In the calls,
// BOOL:-1 is the COM value for true and ERROR:80020004 is the standard mark of an omitted optional
// argument.
TEST_P(ChartMemberTest, ReachesTheHostAsItsRowSays) { ExpectCase(GetParam(), charts_); }

// The presentation chart, its groups, title and formats.
const ChartCase kPresentationChart[] = {
    {"ChainFromANewChartShapeToItsTitle",
     [](ChartDoubles& c) { c.model.shapes->SetObject("AddChart2", c.model.shape.unknown()); },
     "void (shapes.AddChart2(-1, 51).Chart.ChartTitle.Text = 'x')",
     "shapes.AddChart2(INT:-1,I4:51,R4:-1,R4:-1,R4:-1,R4:-1,BOOL:0) shape.get_Chart() chart.get_ChartTitle(I4:0) "
     "chartTitle.put_Text(BSTR:'x')",
     "undefined"},
    {"LocaleBeforeAGetsResult", [](ChartDoubles& c) { c.chart->SetLong("get_DepthPercent", 40); }, "chart.DepthPercent",
     "chart.get_DepthPercent(I4:0)", "number:40"},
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
    {"ChartElementGivesTheFirstOutValue", [](ChartDoubles& c) { c.chart->SetLong("GetChartElement", 7); },
     "chart.GetChartElement(10, 20, chart, shape, slide)", "chart.GetChartElement(I4:10,I4:20)", "number:7"},
    {"ChartElementNumbersRefused", nullptr, "chart.GetChartElement(10, 20, 1, 2, 3)", "", "refused"},
    {"GroupMethodGivesTheGroup",
     [](ChartDoubles& c) {
       // Answers with a single group, where the next row answers with the collection. Both go
       // through the same member, so the pair shows that the wrapper is chosen by what the
       // returned object turns out to be.
       c.chart->SetObject("PieGroups", c.group.unknown());
       // Proves which wrapper the script got: `Index` reads 2 from the group, whereas on the
       // collection it is undefined.
       c.group->SetLong("get_Index", 2);
     },
     "chart.PieGroups(1).Index", "chart.PieGroups(I4:1,I4:0) chartGroup.get_Index()", "number:2"},
    // The group collection has no Index of its own.
    {"GroupMethodGivesTheCollection", [](ChartDoubles& c) { c.chart->SetObject("PieGroups", c.groups.unknown()); },
     "typeof chart.PieGroups().Index", "chart.PieGroups(ERROR:80020004,I4:0)", "string:undefined"},
    {"GroupMethodGivesNullForAnyOther",
     [](ChartDoubles& c) { c.chart->SetObject("XYGroups", c.model.slide.unknown()); }, "chart.XYGroups()",
     "chart.XYGroups(ERROR:80020004,I4:0)", "null"},
    {"SingleGroupWithoutAQuery", [](ChartDoubles& c) { c.group->SetLong("get_Index", 1); }, "chart.Pie3DGroup.Index",
     "chart.get_Pie3DGroup(I4:0) chartGroup.get_Index()", "number:1"},
    {"ChartGroupsOfTheCollection", [](ChartDoubles& c) { c.chart->SetObject("ChartGroups", c.groups.unknown()); },
     "chart.ChartGroups()", "chart.ChartGroups(ERROR:80020004,I4:0)", "object"},
    {"ChartGroupsOfASingleGroupGivesNull",
     [](ChartDoubles& c) { c.chart->SetObject("ChartGroups", c.group.unknown()); }, "chart.ChartGroups(1)",
     "chart.ChartGroups(I4:1,I4:0)", "null"},
    {"AxesOfASingleAxisGivesNull", [](ChartDoubles& c) { c.chart->SetObject("Axes", c.axis.unknown()); },
     "chart.Axes(1)", "chart.Axes(I4:1,I4:1,I4:0)", "null"},
    {"HasAxisMakesNoHostCall", nullptr, "chart.HasAxis(1, 2)", "", "null"},
    {"HasAxisThreeRefused", nullptr, "chart.HasAxis(1, 2, 3)", "", "refused"},
    {"ChartSelectGivesNothing", [](ChartDoubles& c) { c.chart->SetLong("Select", 1); }, "chart.Select()",
     "chart.Select(ERROR:80020004,I4:0)", "null"},
    {"TitleSelectGivesTheHostsValue", [](ChartDoubles& c) { c.title->SetLong("Select", 1); },
     "chart.ChartTitle.Select()", "chart.get_ChartTitle(I4:0) chartTitle.Select()", "number:1"},
    {"ExportGivesTheHostsBoolean", [](ChartDoubles& c) { c.chart->SetBool("Export", true); }, "chart.Export('c.png')",
     "chart.Export(BSTR:'c.png',ERROR:80020004,ERROR:80020004)", "boolean:true"},
    {"FontBoldTakesTheScriptsBoolean", nullptr, "void (chart.ChartTitle.Font.Bold = true)",
     "chart.get_ChartTitle(I4:0) chartTitle.get_Font() chartFont.put_Bold(BOOL:-1)", "undefined"},
    {"FontBoldTakesTheScriptsNumber", nullptr, "void (chart.ChartTitle.Font.Bold = 5)",
     "chart.get_ChartTitle(I4:0) chartTitle.get_Font() chartFont.put_Bold(I4:5)", "undefined"},
    {"TickLabelsOffsetFromAString", nullptr, "void (chart.Pie3DGroup.RadarAxisLabels.Offset = '100')",
     "chart.get_Pie3DGroup(I4:0) chartGroup.get_RadarAxisLabels() tickLabels.put_Offset(INT:100)", "undefined"},
    {"TickLabelsOffsetFromOtherStringRefused", nullptr, "void (chart.Pie3DGroup.RadarAxisLabels.Offset = 'abc')",
     "chart.get_Pie3DGroup(I4:0) chartGroup.get_RadarAxisLabels()", "refused"},
    {"ChartFormatGlowIsASharedOfficeObject", [](ChartDoubles& c) { c.glow->SetDouble("get_Radius", 2.5); },
     "chart.Format.Glow.Radius", "chart.get_Format() chartFormat.get_Glow() glow.get_Radius()", "number:2.5"},
};

// The prefix keeps the two suites apart, since names such as `HasAxisMakesNoHostCall` occur in
// both tables. A refused row can still expect calls: for `Offset = 'abc'` the getters that lead to
// the tick labels run first, and just the final write is missing.
INSTANTIATE_TEST_SUITE_P(Presentation, ChartMemberTest, ::testing::ValuesIn(kPresentationChart), CaseName());

// The shared-office chart, its parts, groups and category collections.
const ChartCase kSharedOfficeChart[] = {
    {"ChainToTheTitleText", nullptr, "void (officeChart.ChartTitle.Text = 'x')",
     "officeChart.get_ChartTitle() officeTitle.put_Text(BSTR:'x')", "undefined"},
    {"TrailingZeroAfterTheArguments", nullptr, "officeChart.CopyPicture(2)",
     "officeChart.CopyPicture(INT:2,INT:-4147,INT:2,I4:0)", "null"},
    {"TrailingZeroOfAGroupRead", [](ChartDoubles& c) { c.office_group->SetLong("get_Index", 3); },
     "officeChart.Bar3DGroup.Index", "officeChart.get_Bar3DGroup(I4:0) officeGroup.get_Index()", "number:3"},
    {"ChartGroupsTakesTheFirstByAddress", [](ChartDoubles& c) { c.office_group->SetLong("get_Index", 2); },
     "officeChart.ChartGroups(1).Item(2).Index",
     "officeChart.ChartGroups(&I4:1,ERROR:80020004,I4:0) officeGroups.Item(I4:2) officeGroup.get_Index()", "number:2"},
    {"ChartGroupsOfASingleGroupGivesNull",
     [](ChartDoubles& c) { c.office_chart->SetObject("ChartGroups", c.office_group.unknown()); },
     "officeChart.ChartGroups()", "officeChart.ChartGroups(&ERROR:80020004,ERROR:80020004,I4:0)", "null"},
    {"ChartElementGivesTheFirstOutValue", [](ChartDoubles& c) { c.office_chart->SetLong("GetChartElement", 9); },
     "officeChart.GetChartElement(10, 20, chart, chart, chart)", "officeChart.GetChartElement(I4:10,I4:20)",
     "number:9"},
    {"ChartElementTwoRefused", nullptr, "officeChart.GetChartElement(10, 20)", "", "refused"},
    {"ChartElementThirdNumberRefused", nullptr, "officeChart.GetChartElement(10, 20, 1, chart, chart)", "", "refused"},
    {"EvaluateGivesTheOutValue", [](ChartDoubles& c) { c.office_chart->SetLong("Evaluate", 4); },
     "officeChart.Evaluate('x', 1, chart)", "officeChart.Evaluate(BSTR:'x',I4:1)", "number:4"},
    {"HasAxisMakesNoHostCall", nullptr, "officeChart.HasAxis(1, 1, true)", "", "null"},
    {"HasAxisWithoutArgumentsRefused", nullptr, "officeChart.HasAxis()", "", "refused"},
    {"HasAxisFourRefused", nullptr, "officeChart.HasAxis(1, 1, true, 1)", "", "refused"},
    {"WriteOnlyPropertyRead", nullptr, "officeChart.ProtectChartSheetFormatting", "", "null"},
    {"WriteOnlyPropertyWritten", nullptr, "void (officeChart.ProtectChartSheetFormatting = true)",
     "officeChart.put_ProtectChartSheetFormatting(BOOL:-1)", "undefined"},
    {"WallsOmittedIsTrue", nullptr, "officeChart.Walls()", "officeChart.Walls(BOOL:-1)", "null"},
    {"WallsGivenFalse", nullptr, "officeChart.Walls(false)", "officeChart.Walls(BOOL:0)", "null"},
    {"GroupCollectionGivesNull",
     [](ChartDoubles& c) { c.office_chart->SetObject("BarGroups", c.office_groups.unknown()); },
     "officeChart.BarGroups()", "officeChart.BarGroups(ERROR:80020004,I4:0)", "null"},
    {"SelectionOfThePresentation",
     [](ChartDoubles& c) {
       // Programmed here because the constructor leaves `get_Selection` without a reply.
       c.office_chart->SetObject("get_Selection", c.selection.unknown());
       // The value 2 must come back as `number:2`, which shows that the script holds a working
       // selection wrapper and not merely some object.
       c.selection->SetLong("get_Type", 2);
     },
     "officeChart.Selection.Type", "officeChart.get_Selection() selection.get_Type()", "number:2"},
    {"SelectionOfAnotherObjectGivesNull",
     [](ChartDoubles& c) { c.office_chart->SetObject("get_Selection", c.model.slide.unknown()); },
     "officeChart.Selection", "officeChart.get_Selection()", "null"},
    {"DataTableSelectGivesNull", [](ChartDoubles& c) { c.data_table->SetLong("Select", 1); },
     "officeChart.DataTable.Select()", "officeChart.get_DataTable() dataTable.Select()", "null"},
    {"ChartAreaSelectGivesTheHostsValue", [](ChartDoubles& c) { c.chart_area->SetLong("Select", 1); },
     "officeChart.ChartArea.Select()", "officeChart.get_ChartArea() chartArea.Select()", "number:1"},
    {"WorkbookGivesNull", [](ChartDoubles& c) { c.chart_data->SetObject("get_Workbook", c.model.slide.unknown()); },
     "officeChart.ChartData.Workbook", "officeChart.get_ChartData() chartData.get_Workbook()", "null"},
    {"CharactersOmittedAndInsertFromANumber", nullptr, "officeChart.ChartTitle.Characters().Insert(5)",
     "officeChart.get_ChartTitle() officeTitle.Characters(ERROR:80020004,ERROR:80020004) "
     "characters.Insert(BSTR:'5')",
     "null"},
    {"CharactersThreeRefused", nullptr, "officeChart.ChartTitle.Characters(1, 5, 7)", "officeChart.get_ChartTitle()",
     "refused"},
    {"TitleHeightWriteRefused", nullptr, "void (officeChart.ChartTitle.Height = 1)", "officeChart.get_ChartTitle()",
     "refused"},
    {"CategoryDefaultAndItemReachTwoSlots", nullptr,
     "[officeChart.Bar3DGroup.CategoryCollection()._Default(2), officeChart.Bar3DGroup.CategoryCollection().Item(2)]",
     "officeChart.get_Bar3DGroup(I4:0) officeChart.get_Bar3DGroup(I4:0) "
     "officeGroup.CategoryCollection(ERROR:80020004) officeGroup.CategoryCollection(ERROR:80020004) "
     "categories._Default(I4:2) categories.Item(I4:2)",
     "object"},
    {"GroupsHaveNoDefault", nullptr, "officeChart.ChartGroups()._Default",
     "officeChart.ChartGroups(&ERROR:80020004,ERROR:80020004,I4:0)", "undefined"},
    {"RadarAxisLabelsGiveNull",
     [](ChartDoubles& c) { c.office_group->SetObject("get_RadarAxisLabels", c.tick_labels.unknown()); },
     "officeChart.Bar3DGroup.RadarAxisLabels", "officeChart.get_Bar3DGroup(I4:0) officeGroup.get_RadarAxisLabels()",
     "null"},
};

// Compare rows with the presentation table before copying one, because the same member can differ.
// `get_ChartTitle` takes no locale here, `CopyPicture` passes its numbers as INT instead of I4,
// and `ChartGroups` passes its first argument by address, written with `&`. `GetChartElement`
// takes five script arguments but shows two in the call; the other three are checked, and the
// host's out-value becomes the result.
INSTANTIATE_TEST_SUITE_P(SharedOffice, ChartMemberTest, ::testing::ValuesIn(kSharedOfficeChart), CaseName());

}  // namespace
}  // namespace objects_e2e
