// The chart elements of both object models end to end: axes and their labels,
// gridlines and tick labels, the plot area, walls, floor, corners, data table
// and chart data, the bars and lines of a chart group, and the legend, with
// the fill, colour, font, border and interior of the shared chart. Each case
// states what reached the host doubles and what the script saw; the cases
// cover the rows that differ from the plain ones: the axis title and
// display-unit label that carry no member, read-only positions, uncoerced
// VARIANT properties, methods that give nothing, and query-first results.
#include <gtest/gtest.h>

#include "objects/all_classes.h"
#include "objects/families/office_factories.h"
#include "tests/objects/e2e/object_model_page.h"

namespace objects_e2e {
namespace {

namespace pres = hostom::pres;
namespace office = hostom::office;

// The element doubles, wired as a host would hand them out; the page reaches
// them through shape.Chart (presentation) and `officeChart` (a shared chart,
// made by the wrap factory that the shared shapes' Chart members store).
struct ElementDoubles {
  // Works in two passes over doubles that already exist, since members are constructed before the
  // body runs. The first gives each double the name that the expected call lists use, so renaming
  // one here breaks the rows that mention it. The second fixes which double answers which
  // operation; a row's own setup can change or add answers later. Members and names differ in
  // places: |font| is listed as chartFont, |format| as chartFormat and |group| as chartGroup.
  explicit ElementDoubles(ObjectModel& the_model) : model(the_model) {
    // Named in the order the calls are listed, each chain's doubles together.
    model.Add("chart", chart);
    model.Add("axes", axes);
    model.Add("axis", axis);
    model.Add("axisTitle", axis_title);
    model.Add("gridlines", gridlines);
    model.Add("tickLabels", tick_labels);
    model.Add("chartFont", font);
    model.Add("plotArea", plot_area);
    model.Add("chartFormat", format);
    model.Add("fill", fill);
    model.Add("walls", walls);
    model.Add("corners", corners);
    model.Add("dataTable", data_table);
    model.Add("chartData", chart_data);
    model.Add("chartGroup", group);
    model.Add("upBars", up_bars);
    model.Add("hiLoLines", hi_lo_lines);
    // From here on come the doubles of the shared-office model, which hang from officeChart and
    // not from the model's shape. Some names also serve as page variables (officeAxis, legend,
    // officeFill, officeGroup), but the two are separate: a row's script uses the variable, its
    // call list the double's name.
    model.Add("officeChart", office_chart);
    model.Add("officeAxes", office_axes);
    model.Add("officeAxis", office_axis);
    // No answer set below leads to this double. The rows on AxisTitle and DisplayUnitLabel hand it
    // out in their setup, which leaves get_AxisTitle without an object for
    // AxisTitleOfNoObjectIsNull.
    model.Add("axisLabelObject", axis_label_object);
    model.Add("officeTickLabels", office_tick_labels);
    model.Add("officeFont", office_font);
    model.Add("legend", legend);
    model.Add("legendEntries", legend_entries);
    model.Add("legendEntry", legend_entry);
    model.Add("legendKey", legend_key);
    model.Add("officePlotArea", office_plot_area);
    model.Add("officeFill", office_fill);
    model.Add("foreColor", fore_color);
    model.Add("border", border);
    model.Add("interior", interior);
    model.Add("officeWalls", office_walls);
    model.Add("officeGroup", office_group);
    model.Add("dropLines", drop_lines);
    model.Add("officeHiLoLines", office_hi_lo_lines);
    model.Add("seriesLines", series_lines);
    model.Add("officeUpBars", office_up_bars);

    // Answers are keyed by the host operation's name: a property getter has the prefix get_, a
    // method has none, as with Axes and Item below. Under a misspelled key the operation that the
    // script really reaches would have no object to give, and the chain would end there.
    model.shape->SetObject("get_Chart", chart.unknown());
    chart->SetObject("Axes", axes.unknown());
    // One axis answers for any index. Item(1) and Item(2) both lead to |axis|, and only the listed
    // arguments tell them apart: Item(2) shows as axes.Item(I4:2,I4:1).
    axes->SetObject("Item", axis.unknown());
    axis->SetObject("get_AxisTitle", axis_title.unknown());
    axis->SetObject("get_MajorGridlines", gridlines.unknown());
    axis->SetObject("get_TickLabels", tick_labels.unknown());
    tick_labels->SetObject("get_Font", font.unknown());
    chart->SetObject("get_PlotArea", plot_area.unknown());
    plot_area->SetObject("get_Format", format.unknown());
    format->SetObject("get_Fill", fill.unknown());
    chart->SetObject("get_Walls", walls.unknown());
    chart->SetObject("get_Corners", corners.unknown());
    chart->SetObject("get_DataTable", data_table.unknown());
    chart->SetObject("get_ChartData", chart_data.unknown());
    chart->SetObject("get_Pie3DGroup", group.unknown());
    group->SetObject("get_UpBars", up_bars.unknown());
    group->SetObject("get_HiLoLines", hi_lo_lines.unknown());

    office_chart->SetObject("Axes", office_axes.unknown());
    office_axes->SetObject("Item", office_axis.unknown());
    // The same axis as Item gives, yet under its own key: DefaultReachesItsOwnOperation expects
    // _Default in the call list and an object as the result, so a bridge that sent _Default on to
    // Item would fail on the list.
    office_axes->SetObject("_Default", office_axis.unknown());
    office_axis->SetObject("get_TickLabels", office_tick_labels.unknown());
    office_tick_labels->SetObject("get_Font", office_font.unknown());
    office_chart->SetObject("get_Legend", legend.unknown());
    // EntriesOfAnotherObjectGiveNull puts a legend entry in place of this answer. Each test gets a
    // new fixture, and with it new doubles, so the change does not reach the other rows.
    legend->SetObject("LegendEntries", legend_entries.unknown());
    legend_entries->SetObject("Item", legend_entry.unknown());
    legend_entry->SetObject("get_LegendKey", legend_key.unknown());
    office_chart->SetObject("get_PlotArea", office_plot_area.unknown());
    office_plot_area->SetObject("get_Fill", office_fill.unknown());
    office_plot_area->SetObject("get_Border", border.unknown());
    office_plot_area->SetObject("get_Interior", interior.unknown());
    office_fill->SetObject("get_ForeColor", fore_color.unknown());
    // Walls is a method in the shared model and a getter in the presentation one (get_Walls
    // above), so the keys differ, as do the arguments listed: Walls(BOOL:-1) against
    // get_Walls(I4:0).
    office_chart->SetObject("Walls", office_walls.unknown());
    office_chart->SetObject("get_Bar3DGroup", office_group.unknown());
    office_group->SetObject("get_DropLines", drop_lines.unknown());
    office_group->SetObject("get_HiLoLines", office_hi_lo_lines.unknown());
    office_group->SetObject("get_SeriesLines", series_lines.unknown());
    office_group->SetObject("get_UpBars", office_up_bars.unknown());
  }

  // Held by reference, so the model must outlive this struct; the fixture sees to that, as model_
  // comes from its base class. WorkbookIsNullWhateverTheHostHas also takes the slide double
  // through it.
  ObjectModel& model;  // the page's model, which hands out `chart`
  DoubleRef<pres::ChartDouble> chart;
  DoubleRef<pres::AxesDouble> axes;
  DoubleRef<pres::AxisDouble> axis;
  DoubleRef<pres::AxisTitleDouble> axis_title;
  DoubleRef<pres::GridlinesDouble> gridlines;
  DoubleRef<pres::TickLabelsDouble> tick_labels;
  DoubleRef<pres::ChartFontDouble> font;
  DoubleRef<pres::PlotAreaDouble> plot_area;
  DoubleRef<pres::ChartFormatDouble> format;
  DoubleRef<pres::FillFormatDouble> fill;
  DoubleRef<pres::WallsDouble> walls;
  DoubleRef<pres::CornersDouble> corners;
  DoubleRef<pres::DataTableDouble> data_table;
  DoubleRef<pres::ChartDataDouble> chart_data;
  DoubleRef<pres::ChartGroupDouble> group;
  DoubleRef<pres::UpBarsDouble> up_bars;
  DoubleRef<pres::HiLoLinesDouble> hi_lo_lines;
  DoubleRef<office::MsoChartDouble> office_chart;
  DoubleRef<office::AxesDouble> office_axes;
  DoubleRef<office::MsoAxisDouble> office_axis;
  // What the host hands out as an axis title or display-unit label: an
  // object of an interface the bridge does not know.
  DoubleRef<office::MsoChartTitleDouble> axis_label_object;
  DoubleRef<office::MsoTickLabelsDouble> office_tick_labels;
  DoubleRef<office::ChartFontDouble> office_font;
  DoubleRef<office::MsoLegendDouble> legend;
  DoubleRef<office::LegendEntriesDouble> legend_entries;
  DoubleRef<office::LegendEntryDouble> legend_entry;
  DoubleRef<office::MsoLegendKeyDouble> legend_key;
  DoubleRef<office::MsoPlotAreaDouble> office_plot_area;
  DoubleRef<office::ChartFillFormatDouble> office_fill;
  DoubleRef<office::ChartColorFormatDouble> fore_color;
  DoubleRef<office::MsoBorderDouble> border;
  DoubleRef<office::MsoInteriorDouble> interior;
  DoubleRef<office::MsoWallsDouble> office_walls;
  DoubleRef<office::MsoChartGroupDouble> office_group;
  DoubleRef<office::MsoDropLinesDouble> drop_lines;
  DoubleRef<office::MsoHiLoLinesDouble> office_hi_lo_lines;
  DoubleRef<office::MsoSeriesLinesDouble> series_lines;
  DoubleRef<office::MsoUpBarsDouble> office_up_bars;
};

using ElementCase = ModelCase<ElementDoubles>;

// Page variables besides the model's: chart, axis (chart.Axes().Item(1)),
// officeChart, officeAxis (officeChart.Axes().Item(1)), legend, officeFill
// (officeChart.PlotArea.Fill) and officeGroup (officeChart.Bar3DGroup).
class ChartElementTest : public ObjectModelTest, public ::testing::WithParamInterface<ElementCase> {
 protected:
  // The steps depend on each other: the base class comes first, officeChart must be in the page
  // before the script reads it, and the calls are cleared last. The row's own setup has not run
  // yet, since only the test body passes the row on, so the objects fetched here come from the
  // answers set in the ElementDoubles constructor.
  void SetUp() override {
    ObjectModelTest::SetUp();
    WrapInPage(page_, "officeChart", &WrapFactory<ZjVelMsoChart>, doubles_.office_chart.unknown());
    // Fetching these once lets a row start deep in the tree with a short call list. axis.Left
    // lists just axis.get_Left(), whereas shape.Chart.Axes().Item(1).Left would put three calls
    // before it. Rows whose names start with ChainTo go from shape or officeChart instead and so
    // check the whole path.
    Run(page_,
        "window.chart = shape.Chart; window.axis = chart.Axes().Item(1);"
        "window.officeAxis = officeChart.Axes().Item(1); window.legend = officeChart.Legend;"
        "window.officeFill = officeChart.PlotArea.Fill; window.officeGroup = officeChart.Bar3DGroup;");
    // The script above has already called the host (shape.get_Chart, chart.Axes, axes.Item and the
    // rest). Without this those calls would stand in front of each row's own, and rows that expect
    // an empty list, such as AxisLeftIsReadOnly, would fail.
    model_.ClearCalls();
  }

  // Built after the base class, so model_ exists when the constructor adds to it, and before SetUp
  // runs, so the chains are wired when the page first asks.
  ElementDoubles doubles_{model_};
};

// A row holds its name, an optional setup that changes the doubles' answers, the script, the host
// calls expected in order, and the result as type and value. An empty call list says that nothing
// may reach the host. Assignments stand in void (...) because a script assignment otherwise
// evaluates to the assigned value; this way a write that goes through reads as undefined. For
// axis.HasTitle = 1 the list is axis.put_HasTitle(BOOL:-1), -1 being the automation form of true.
TEST_P(ChartElementTest, ReachesTheHostAsItsRowSays) { ExpectCase(GetParam(), doubles_); }

// Presentation axes, axis titles and gridlines.
const ElementCase kPresentationAxes[] = {
    {"ChainToTheMaximumScale", nullptr, "void (shape.Chart.Axes().Item(1).MaximumScale = 10)",
     "shape.get_Chart() chart.Axes(ERROR:80020004,I4:1,I4:0) axes.Item(I4:1,I4:1) axis.put_MaximumScale(R8:10)",
     "undefined"},
    {"ChainToTheTickLabelsFontSize", [](ElementDoubles& d) { d.font->SetLong("get_Size", 12); },
     "shape.Chart.Axes().Item(2).TickLabels.Font.Size",
     "shape.get_Chart() chart.Axes(ERROR:80020004,I4:1,I4:0) axes.Item(I4:2,I4:1) axis.get_TickLabels() "
     "tickLabels.get_Font() chartFont.get_Size()",
     "number:12"},
    {"ItemTakesBothAndAStringAsANumber", nullptr, "chart.Axes().Item('2', 2)",
     "chart.Axes(ERROR:80020004,I4:1,I4:0) axes.Item(I4:2,I4:2)", "object"},
    {"ItemWithoutArgumentsRefused", nullptr, "chart.Axes().Item()", "chart.Axes(ERROR:80020004,I4:1,I4:0)", "refused"},
    {"ItemWithThreeRefused", nullptr, "chart.Axes().Item(1, 2, 3)", "chart.Axes(ERROR:80020004,I4:1,I4:0)", "refused"},
    {"MaximumScaleFromAString", nullptr, "void (axis.MaximumScale = '10')", "axis.put_MaximumScale(R8:10)",
     "undefined"},
    {"MaximumScaleFromLettersRefused", nullptr, "void (axis.MaximumScale = 'ten')", "", "refused"},
    {"HasTitleFromANumber", nullptr, "void (axis.HasTitle = 1)", "axis.put_HasTitle(BOOL:-1)", "undefined"},
    {"AxisLeftIsReadOnly", nullptr, "void (axis.Left = 5)", "", "refused"},
    {"AxisLeftReads", [](ElementDoubles& d) { d.axis->SetDouble("get_Left", 7.5); }, "axis.Left", "axis.get_Left()",
     "number:7.5"},
    {"AxisGroupIsReadOnly", nullptr, "void (axis.AxisGroup = 2)", "", "refused"},
    {"AxisDeleteTakesNoArgument", nullptr, "axis.Delete(1)", "", "refused"},
    {"AxisSelectGivesTheHostsValue", [](ElementDoubles& d) { d.axis->SetLong("Select", 1); }, "axis.Select()",
     "axis.Select()", "number:1"},
    {"CategoryNamesPassTheScriptsValue", nullptr, "void (axis.CategoryNames = 'a')", "axis.put_CategoryNames(BSTR:'a')",
     "undefined"},
    {"TitleCharactersPassMissing", nullptr, "axis.AxisTitle.Characters()",
     "axis.get_AxisTitle() axisTitle.Characters(ERROR:80020004,ERROR:80020004)", "null"},
    {"TitleCharactersThreeRefused", nullptr, "axis.AxisTitle.Characters(1, 5, 2)", "axis.get_AxisTitle()", "refused"},
    {"TitleAlignmentPassesAString", nullptr, "void (axis.AxisTitle.HorizontalAlignment = 'left')",
     "axis.get_AxisTitle() axisTitle.put_HorizontalAlignment(BSTR:'left')", "undefined"},
    {"TitleHeightIsReadOnly", nullptr, "void (axis.AxisTitle.Height = 5)", "axis.get_AxisTitle()", "refused"},
    {"TitleTopIsWritten", nullptr, "void (axis.AxisTitle.Top = 5)", "axis.get_AxisTitle() axisTitle.put_Top(R8:5)",
     "undefined"},
    {"GridlinesNameIsReadOnly", nullptr, "void (axis.MajorGridlines.Name = 'g')", "axis.get_MajorGridlines()",
     "refused"},
    {"GridlinesSelectTakesNoArgument", nullptr, "axis.MajorGridlines.Select(true)", "axis.get_MajorGridlines()",
     "refused"},
};

// Omitted arguments are filled in on the way: chart.Axes() arrives as ERROR:80020004, the
// automation code for a missing argument, then I4:1 and I4:0, and Item(1) gets I4:1 as its second.
// Item('2', 2) turns the string into I4:2. Item with no argument or with three is refused, yet
// chart.Axes stays listed, since the script had called it before. MaximumScale converts or refuses
// before the host is called ('10' gives R8:10, 'ten' an empty list), while CategoryNames and
// HorizontalAlignment hand a string over as a BSTR.
INSTANTIATE_TEST_SUITE_P(PresentationAxes, ChartElementTest, ::testing::ValuesIn(kPresentationAxes), CaseName());

// Presentation areas, walls, bars, lines and chart data.
const ElementCase kPresentationAreas[] = {
    {"ChainToThePlotAreaFill", [](ElementDoubles& d) { d.fill->SetLong("get_Type", 1); },
     "shape.Chart.PlotArea.Format.Fill.Type",
     "shape.get_Chart() chart.get_PlotArea(I4:0) plotArea.get_Format() chartFormat.get_Fill() fill.get_Type()",
     "number:1"},
    {"PlotAreaHeightIsADouble", nullptr, "void (chart.PlotArea.Height = 120.5)",
     "chart.get_PlotArea(I4:0) plotArea.put_Height(R8:120.5)", "undefined"},
    {"PlotAreaHeightFromLettersRefused", nullptr, "void (chart.PlotArea.Height = 'high')", "chart.get_PlotArea(I4:0)",
     "refused"},
    {"WallsPasteGivesNothing", [](ElementDoubles& d) { d.walls->SetLong("Paste", 1); }, "chart.Walls.Paste()",
     "chart.get_Walls(I4:0) walls.Paste()", "null"},
    {"WallsClearFormatsGivesTheHostsValue", [](ElementDoubles& d) { d.walls->SetLong("ClearFormats", 3); },
     "chart.Walls.ClearFormats()", "chart.get_Walls(I4:0) walls.ClearFormats()", "number:3"},
    {"WallsPictureUnitPassesTheScriptsValue", nullptr, "void (chart.Walls.PictureUnit = 2.5)",
     "chart.get_Walls(I4:0) walls.put_PictureUnit(R8:2.5)", "undefined"},
    {"CornersNameIsReadOnly", nullptr, "void (chart.Corners.Name = 'c')", "chart.get_Corners(I4:0)", "refused"},
    {"DataTableSelectGivesNothing", [](ElementDoubles& d) { d.data_table->SetLong("Select", 1); },
     "chart.DataTable.Select()", "chart.get_DataTable() dataTable.Select()", "null"},
    {"WorkbookIsNullWhateverTheHostHas",
     [](ElementDoubles& d) { d.chart_data->SetObject("get_Workbook", d.model.slide.unknown()); },
     "chart.ChartData.Workbook", "chart.get_ChartData() chartData.get_Workbook()", "null"},
    {"IsLinkedIsABoolean", [](ElementDoubles& d) { d.chart_data->SetBool("get_IsLinked", true); },
     "chart.ChartData.IsLinked", "chart.get_ChartData() chartData.get_IsLinked()", "boolean:true"},
    {"UpBarsSelectGivesTheHostsValue", [](ElementDoubles& d) { d.up_bars->SetLong("Select", 4); },
     "chart.Pie3DGroup.UpBars.Select()", "chart.get_Pie3DGroup(I4:0) chartGroup.get_UpBars() upBars.Select()",
     "number:4"},
    {"HiLoLinesDeleteGivesTheHostsValue", [](ElementDoubles& d) { d.hi_lo_lines->SetLong("Delete", 5); },
     "chart.Pie3DGroup.HiLoLines.Delete()", "chart.get_Pie3DGroup(I4:0) chartGroup.get_HiLoLines() hiLoLines.Delete()",
     "number:5"},
};

INSTANTIATE_TEST_SUITE_P(PresentationAreas, ChartElementTest, ::testing::ValuesIn(kPresentationAreas), CaseName());

// Shared-office axes: the axis title and display-unit label carry no member.
const ElementCase kSharedOfficeAxes[] = {
    {"ChainToTheMaximumScale", nullptr, "void (officeChart.Axes().Item(1).MaximumScale = 100)",
     "officeChart.Axes(ERROR:80020004,I4:1) officeAxes.Item(I4:1,I4:1) officeAxis.put_MaximumScale(R8:100)",
     "undefined"},
    {"AxisTitleReachesTheScriptAsAnObject",
     [](ElementDoubles& d) { d.office_axis->SetObject("get_AxisTitle", d.axis_label_object.unknown()); },
     "officeAxis.AxisTitle", "officeAxis.get_AxisTitle()", "object"},
    {"AxisTitleHasNoMembers",
     [](ElementDoubles& d) { d.office_axis->SetObject("get_AxisTitle", d.axis_label_object.unknown()); },
     "officeAxis.AxisTitle.Text", "officeAxis.get_AxisTitle()", "undefined"},
    {"DisplayUnitLabelReachesTheScriptAsAnObject",
     [](ElementDoubles& d) { d.office_axis->SetObject("get_DisplayUnitLabel", d.axis_label_object.unknown()); },
     "officeAxis.DisplayUnitLabel", "officeAxis.get_DisplayUnitLabel()", "object"},
    {"AxisTitleOfNoObjectIsNull", nullptr, "officeAxis.AxisTitle", "officeAxis.get_AxisTitle()", "null"},
    {"DefaultReachesItsOwnOperation", nullptr, "officeChart.Axes()._Default(2)",
     "officeChart.Axes(ERROR:80020004,I4:1) officeAxes._Default(I4:2,I4:1)", "object"},
    {"ItemFromLettersRefused", nullptr, "officeChart.Axes().Item('x')", "officeChart.Axes(ERROR:80020004,I4:1)",
     "refused"},
    {"ItemWithThreeRefused", nullptr, "officeChart.Axes().Item(1, 1, 1)", "officeChart.Axes(ERROR:80020004,I4:1)",
     "refused"},
    {"AxisLeftIsReadOnly", nullptr, "void (officeAxis.Left = 5)", "", "refused"},
    {"AxisDeleteTakesNoArgument", nullptr, "officeAxis.Delete(1)", "", "refused"},
    {"TickLabelSpacingIsWrittenAsInt", nullptr, "void (officeAxis.TickLabelSpacing = '3')",
     "officeAxis.put_TickLabelSpacing(INT:3)", "undefined"},
    {"CategoryNamesPassTheScriptsValue", nullptr, "void (officeAxis.CategoryNames = true)",
     "officeAxis.put_CategoryNames(BOOL:-1)", "undefined"},
    {"AxisNameReads", [](ElementDoubles& d) { d.office_axis->SetString("get_Name", u"Axis"); }, "officeAxis.Name",
     "officeAxis.get_Name()", "string:Axis"},
};

// Axes sends two arguments here, not the three of the presentation model. The axis title must
// arrive as an object with nothing on it: reading Text gives undefined and adds no call after
// get_AxisTitle. With no answer set, the same getter gives null. TickLabelSpacing = '3' must go
// out as INT:3, with the INT tag and not I4, while CategoryNames = true keeps the script's own
// type as BOOL:-1. Item('x') is refused with only the Axes call listed, because the index cannot
// become a number.
INSTANTIATE_TEST_SUITE_P(SharedOfficeAxes, ChartElementTest, ::testing::ValuesIn(kSharedOfficeAxes), CaseName());

// Shared-office fill, colour, font, border and interior.
const ElementCase kSharedOfficeFormats[] = {
    {"ChainToTheTickLabelsFontSize", [](ElementDoubles& d) { d.office_font->SetLong("get_Size", 9); },
     "officeChart.Axes().Item(2).TickLabels.Font.Size",
     "officeChart.Axes(ERROR:80020004,I4:1) officeAxes.Item(I4:2,I4:1) officeAxis.get_TickLabels() "
     "officeTickLabels.get_Font() officeFont.get_Size()",
     "number:9"},
    {"ChainToAOneColorGradient", nullptr, "officeChart.PlotArea.Fill.OneColorGradient(1, 1, 0.5)",
     "officeChart.get_PlotArea() officePlotArea.get_Fill() officeFill.OneColorGradient(INT:1,INT:1,R4:0.5)", "null"},
    {"OneColorGradientTwoRefused", nullptr, "officeFill.OneColorGradient(1, 1)", "", "refused"},
    {"UserPictureOneRefused", nullptr, "officeFill.UserPicture('a.png')", "", "refused"},
    {"UserPicturePassesFourUnconverted", nullptr, "officeFill.UserPicture('a.png', 1, true, 2.5)",
     "officeFill.UserPicture(BSTR:'a.png',I4:1,BOOL:-1,R8:2.5)", "null"},
    {"GradientDegreeFromTheHostsFloat", [](ElementDoubles& d) { d.office_fill->SetDouble("get_GradientDegree", 0.25); },
     "officeFill.GradientDegree", "officeFill.get_GradientDegree()", "number:0.25"},
    {"FillTypeIsReadOnly", nullptr, "void (officeFill.Type = 1)", "", "refused"},
    {"FillVisibleIsWrittenAsInt", nullptr, "void (officeFill.Visible = true)", "officeFill.put_Visible(INT:-1)",
     "undefined"},
    {"ForeColorRgb", nullptr, "void (officeFill.ForeColor.RGB = 255)",
     "officeFill.get_ForeColor() foreColor.put_RGB(I4:255)", "undefined"},
    {"ForeColorDefaultReadsLikeAProperty", [](ElementDoubles& d) { d.fore_color->SetLong("get__Default", 7); },
     "officeFill.ForeColor._Default", "officeFill.get_ForeColor() foreColor.get__Default()", "number:7"},
    {"FontBoldTakesTheScriptsValue", nullptr, "void (officeChart.Axes().Item(1).TickLabels.Font.Bold = 1)",
     "officeChart.Axes(ERROR:80020004,I4:1) officeAxes.Item(I4:1,I4:1) officeAxis.get_TickLabels() "
     "officeTickLabels.get_Font() officeFont.put_Bold(I4:1)",
     "undefined"},
    {"BorderWeightPassesAString", nullptr, "void (officeChart.PlotArea.Border.Weight = 'thick')",
     "officeChart.get_PlotArea() officePlotArea.get_Border() border.put_Weight(BSTR:'thick')", "undefined"},
    {"InteriorColorPassesAString", nullptr, "void (officeChart.PlotArea.Interior.Color = 'red')",
     "officeChart.get_PlotArea() officePlotArea.get_Interior() interior.put_Color(BSTR:'red')", "undefined"},
    {"InteriorCreatorIsReadOnly", nullptr, "void (officeChart.PlotArea.Interior.Creator = 1)",
     "officeChart.get_PlotArea() officePlotArea.get_Interior()", "refused"},
};

// The type tags in the lists carry the point of many of these rows. OneColorGradient(1, 1, 0.5)
// converts to INT, INT and R4, but UserPicture passes its four values in the script's own types:
// BSTR, I4, BOOL and R8. Too few arguments (two and one) are refused before any call. Visible =
// true goes out as INT:-1, since true is -1 in automation and the property is written as an int.
// The fractions 0.5 and 0.25 are exact in binary, so they compare without rounding; 0.1 would
// change when widened from float to double.
INSTANTIATE_TEST_SUITE_P(SharedOfficeFormats, ChartElementTest, ::testing::ValuesIn(kSharedOfficeFormats), CaseName());

// The shared-office legend, its entries and keys.
const ElementCase kSharedOfficeLegend[] = {
    {"ChainToThePosition", nullptr, "void (officeChart.Legend.Position = -4107)",
     "officeChart.get_Legend() legend.put_Position(I4:-4107)", "undefined"},
    {"EntriesOmittedPassMissing", nullptr, "legend.LegendEntries()", "legend.LegendEntries(ERROR:80020004)", "object"},
    {"EntriesOfAnotherObjectGiveNull",
     [](ElementDoubles& d) { d.legend->SetObject("LegendEntries", d.legend_entry.unknown()); },
     "legend.LegendEntries(1)", "legend.LegendEntries(I4:1)", "null"},
    {"EntriesTwoRefused", nullptr, "legend.LegendEntries(1, 2)", "", "refused"},
    {"EntryItemWithoutArgumentRefused", nullptr, "legend.LegendEntries().Item()",
     "legend.LegendEntries(ERROR:80020004)", "refused"},
    {"EntryItemPassesAString", nullptr, "legend.LegendEntries().Item('a')",
     "legend.LegendEntries(ERROR:80020004) legendEntries.Item(BSTR:'a')", "object"},
    {"EntryLeftIsReadOnly", nullptr, "void (legend.LegendEntries().Item(1).Left = 2)",
     "legend.LegendEntries(ERROR:80020004) legendEntries.Item(I4:1)", "refused"},
    {"EntryAutoScaleFontTakesAnyValue", nullptr, "void (legend.LegendEntries().Item(1).AutoScaleFont = 'x')",
     "legend.LegendEntries(ERROR:80020004) legendEntries.Item(I4:1) legendEntry.put_AutoScaleFont(BSTR:'x')",
     "undefined"},
    {"HeightFromANumericString", nullptr, "void (legend.Height = '12.5')", "legend.put_Height(R8:12.5)", "undefined"},
    {"HeightFromLettersRefused", nullptr, "void (legend.Height = 'tall')", "", "refused"},
    {"KeySelectTakesNoArgument", nullptr, "legend.LegendEntries().Item(1).LegendKey.Select(1)",
     "legend.LegendEntries(ERROR:80020004) legendEntries.Item(I4:1) legendEntry.get_LegendKey()", "refused"},
    {"KeySelectGivesTheHostsValue", [](ElementDoubles& d) { d.legend_key->SetLong("Select", 6); },
     "legend.LegendEntries().Item(1).LegendKey.Select()",
     "legend.LegendEntries(ERROR:80020004) legendEntries.Item(I4:1) legendEntry.get_LegendKey() "
     "legendKey.Select()",
     "number:6"},
};

// LegendEntries() sends the missing-argument code and LegendEntries(1) sends I4:1, but two
// arguments are refused. When the host answers with a legend entry in place of the collection, the
// result must be null, although the call was made and gave an object. Item needs its argument but
// does not convert it: 'a' arrives as BSTR:'a'. Height turns '12.5' into R8:12.5 and refuses
// 'tall', whereas AutoScaleFont accepts even 'x'. Writing Left on an entry is refused only after
// the two calls that lead to the entry.
INSTANTIATE_TEST_SUITE_P(SharedOfficeLegend, ChartElementTest, ::testing::ValuesIn(kSharedOfficeLegend), CaseName());

// The shared-office plot area, walls, tick labels, bars and lines.
const ElementCase kSharedOfficeAreas[] = {
    {"ChainToThePlotAreaInsideWidth", nullptr, "void (officeChart.PlotArea.InsideWidth = 50)",
     "officeChart.get_PlotArea() officePlotArea.put_InsideWidth(R8:50)", "undefined"},
    {"WallsPasteGivesNull", [](ElementDoubles& d) { d.office_walls->SetLong("Paste", 1); },
     "officeChart.Walls().Paste()", "officeChart.Walls(BOOL:-1) officeWalls.Paste()", "null"},
    {"WallsClearFormatsGivesTheHostsValue", [](ElementDoubles& d) { d.office_walls->SetLong("ClearFormats", 2); },
     "officeChart.Walls().ClearFormats()", "officeChart.Walls(BOOL:-1) officeWalls.ClearFormats()", "number:2"},
    {"TickLabelsOffsetFromAString", nullptr, "void (officeAxis.TickLabels.Offset = '100')",
     "officeAxis.get_TickLabels() officeTickLabels.put_Offset(INT:100)", "undefined"},
    {"TickLabelsOffsetFromLettersRefused", nullptr, "void (officeAxis.TickLabels.Offset = 'abc')",
     "officeAxis.get_TickLabels()", "refused"},
    {"DropLinesSelectGivesNull", [](ElementDoubles& d) { d.drop_lines->SetLong("Select", 1); },
     "officeGroup.DropLines.Select()", "officeGroup.get_DropLines() dropLines.Select()", "null"},
    {"HiLoLinesDeleteGivesNull", [](ElementDoubles& d) { d.office_hi_lo_lines->SetLong("Delete", 1); },
     "officeGroup.HiLoLines.Delete()", "officeGroup.get_HiLoLines() officeHiLoLines.Delete()", "null"},
    {"SeriesLinesSelectGivesTheHostsValue", [](ElementDoubles& d) { d.series_lines->SetLong("Select", 3); },
     "officeGroup.SeriesLines.Select()", "officeGroup.get_SeriesLines() seriesLines.Select()", "number:3"},
    {"UpBarsSelectTakesNoArgument", nullptr, "officeGroup.UpBars.Select(1)", "officeGroup.get_UpBars()", "refused"},
    {"UpBarsNameIsReadOnly", nullptr, "void (officeGroup.UpBars.Name = 'u')", "officeGroup.get_UpBars()", "refused"},
};

// Members of the same name need not behave as in the presentation model: HiLoLines.Delete is
// planted with 1 and must give null here, where the other model's passes on the host's 5.
// DropLines.Select drops its value as well, but SeriesLines.Select gives 3. Walls() without an
// argument sends BOOL:-1. Offset = 'abc' is refused after get_TickLabels, which had to run to
// reach the property. A table's rows run only through a line like this one, whose first argument
// prefixes the test names, so row names must differ within one table only.
INSTANTIATE_TEST_SUITE_P(SharedOfficeAreas, ChartElementTest, ::testing::ValuesIn(kSharedOfficeAreas), CaseName());

}  // namespace
}  // namespace objects_e2e
