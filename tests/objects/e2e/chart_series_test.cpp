// The series of a chart and what hangs from them, in both object models, end
// to end: a page script reaches the series, points, data labels, leader
// lines, trendlines, error bars, legend entries and categories of a chart
// shape's chart (presentation) and of a shared-office chart, and each case
// states what reached the host doubles and what the script saw. The cases
// cover the collections' indices, the methods that query the collection they
// return, the optional positions and their defaults, the writes that read-only
// members refuse, and the values of the shared-office series, which carry
// arrays both ways while every other member lets no array cross.
#include <gtest/gtest.h>

#include "objects/all_classes.h"
#include "objects/families/office_factories.h"
#include "platform/com/variant_holder.h"
#include "tests/objects/e2e/object_model_page.h"

namespace objects_e2e {
namespace {

namespace pres = hostom::pres;
namespace office = hostom::office;

// A VARIANT holding a SAFEARRAY of VARIANT from 1: a number, a real and a
// string.
VariantHolder HostValues() {
  // The holder is returned by value, so the caller owns the array and the string inside it.
  VariantHolder values;
  // The type must match what is stored below: VT_ARRAY makes `parray` the member in use, and
  // VT_VARIANT says that its elements are VARIANTs, which is why one array can mix a number, a
  // real and a string.
  values->vt = VT_ARRAY | VT_VARIANT;
  // The arguments are element type, lower bound and count, so the valid indices are 1 to 3. The
  // new elements start out as empty VARIANTs, so the assignments below overwrite nothing that
  // would need freeing.
  values->parray = SafeArrayCreateVector(VT_VARIANT, 1, 3);
  VARIANT* data = nullptr;
  // Locks the array and gives a pointer to its first element. The pointer counts from 0 whatever
  // the lower bound is, so `data[0]` is the element with index 1.
  SafeArrayAccessData(values->parray, reinterpret_cast<void**>(&data));
  // Detach gives up the temporary's hold on the VARIANT, so the array becomes its owner. This
  // matters most for the string two lines below: its BSTR must outlive the temporary that made it,
  // and is freed with the array.
  data[0] = make_variant::I4(1).Detach();
  data[1] = make_variant::R8(2.5).Detach();
  data[2] = make_variant::Str(u"x").Detach();
  // Pairs with SafeArrayAccessData. An array that is still locked cannot be destroyed, so leaving
  // this out would keep the holder from freeing it.
  SafeArrayUnaccessData(values->parray);
  return values;
}

// Programs |operation| of |host_double| to give HostValues().
void ReplyValues(HostDouble& host_double, const char* operation) {
  // The temporary holder lives until the end of this statement, so the array is valid for the
  // whole SetReply call. S_OK makes the operation succeed, so a null seen by the script comes from
  // how the array is converted and not from a failed call.
  host_double.SetReply(operation, S_OK, *HostValues());
}

// The series doubles of both models, wired as a host would hand them out. The
// page reaches the presentation ones through `chart` (shape.Chart) and
// `series` (its first series), the shared-office ones through `officeChart`
// (a shared chart) and `officeSeries` (its first series).
struct SeriesDoubles {
  // Programs one fixed reply per operation, so that a chain of any depth used by the rows finds an
  // object at every step. The reply does not depend on the arguments: `Item(1)` and `Item(2)` give
  // the same double, and the index is checked in the recorded call. A case may program an
  // operation again before its script runs, as the rows that return an object of another kind do.
  explicit SeriesDoubles(ObjectModel& the_model) : model(the_model) {
    model.shape->SetObject("get_Chart", chart.unknown());
    chart->SetObject("SeriesCollection", series_collection.unknown());
    // This collection gets a reply for `_Default` alone, further down, because the row that reads
    // it goes through `_Default(1)`.
    chart->SetObject("FullSeriesCollection", full_series.unknown());
    chart->SetObject("ChartGroups", groups.unknown());
    chart->SetObject("get_Legend", legend.unknown());
    // The same `group` is also what `ChartGroups().Item` gives, so the categories can be reached
    // through either path. The rows use this shorter one.
    chart->SetObject("get_Pie3DGroup", group.unknown());
    series_collection->SetObject("Item", series.unknown());
    // `Add` and `Item` share one series double, so a row that adds a series can go on to read it,
    // as `Add('A1:B3').Name` does. The name was not programmed there and reads as an empty string.
    series_collection->SetObject("Add", series.unknown());
    full_series->SetObject("_Default", series.unknown());
    groups->SetObject("Item", group.unknown());
    series->SetObject("Points", points.unknown());
    series->SetObject("DataLabels", labels.unknown());
    series->SetObject("Trendlines", trendlines.unknown());
    series->SetObject("get_ErrorBars", error_bars.unknown());
    series->SetObject("get_LeaderLines", leader_lines.unknown());
    points->SetObject("Item", point.unknown());
    // A point's label and an item of the label collection are the same double. Calls made through
    // either path are recorded as `dataLabel`.
    point->SetObject("get_DataLabel", label.unknown());
    labels->SetObject("Item", label.unknown());
    trendlines->SetObject("Add", trendline.unknown());
    trendlines->SetObject("Item", trendline.unknown());
    legend->SetObject("LegendEntries", legend_entries.unknown());
    legend_entries->SetObject("Item", legend_entry.unknown());
    legend_entry->SetObject("get_LegendKey", legend_key.unknown());
    group->SetObject("CategoryCollection", categories.unknown());
    categories->SetObject("Item", category.unknown());

    // The shared-office tree starts here. As `office_chart` is put into the page directly, no
    // reply above leads to it.
    office_chart->SetObject("SeriesCollection", office_collection.unknown());
    office_collection->SetObject("Item", office_series.unknown());
    office_collection->SetObject("Add", office_series.unknown());
    office_series->SetObject("Points", office_points.unknown());
    // Deliberately the presentation `labels`, not a shared-office double: the label collection of
    // a shared series is wrapped with the presentation class. A shared-office object in this place
    // makes the script see null, which a row checks with `office_label`.
    office_series->SetObject("DataLabels", labels.unknown());
    office_series->SetObject("Trendlines", office_trendlines.unknown());
    office_series->SetObject("get_ErrorBars", office_error_bars.unknown());
    office_series->SetObject("get_LeaderLines", office_leader_lines.unknown());
    office_points->SetObject("Item", office_point.unknown());
    office_point->SetObject("get_DataLabel", office_label.unknown());
    // `Item` and `_Default` of this collection have no reply. Rows that need a trendline get it
    // from `Add()`, and rows that call the other two discard the result with `void` and check the
    // call alone.
    office_trendlines->SetObject("Add", office_trendline.unknown());
    // Points and trendlines share one label double, so `officeLabel` in a call string does not
    // tell which of them it hangs from. The getter before it does.
    office_trendline->SetObject("get_DataLabel", office_label.unknown());
  }

  // Takes the DoubleRef by its own type and returns the common record, so that doubles of thirty
  // different types fit into one vector.
  template <class Double>
  static ObjectModel::NamedDouble Named(const char* name, const DoubleRef<Double>& ref) {
    // Carries both the double, through which calls are read, and its `unknown()`, the identity
    // under which the host hands it out.
    return {name, ref.get(), ref.unknown()};
  }

  // Calls are compared double by double in the order of this list, not in the order they happened.
  // `officeSeries.DataLabels().Count` shows it: the row expects `dataLabels.get_Count()` before
  // `officeSeries.DataLabels(...)`, because `dataLabels` stands earlier here, although the script
  // must call `DataLabels` first. Add a new double where its calls should appear in the strings,
  // and expect to edit rows if you move one.
  std::vector<ObjectModel::NamedDouble> All() const {
    return {Named("chart", chart),
            Named("seriesCollection", series_collection),
            Named("fullSeries", full_series),
            Named("chartGroups", groups),
            Named("chartGroup", group),
            Named("series", series),
            Named("points", points),
            Named("point", point),
            Named("dataLabels", labels),
            Named("dataLabel", label),
            Named("leaderLines", leader_lines),
            Named("trendlines", trendlines),
            Named("trendline", trendline),
            Named("errorBars", error_bars),
            Named("legend", legend),
            Named("legendEntries", legend_entries),
            Named("legendEntry", legend_entry),
            Named("legendKey", legend_key),
            Named("categories", categories),
            Named("category", category),
            Named("officeChart", office_chart),
            Named("officeCollection", office_collection),
            Named("officeSeries", office_series),
            Named("officePoints", office_points),
            Named("officePoint", office_point),
            Named("officeTrendlines", office_trendlines),
            Named("officeTrendline", office_trendline),
            Named("officeLabel", office_label),
            Named("officeErrorBars", office_error_bars),
            Named("officeLeaderLines", office_leader_lines)};
  }

  // A reference that the constructor needs at once, to program the shape's reply. It must outlive
  // this struct, which holds because the model belongs to the fixture's base.
  ObjectModel& model;  // the page's model, whose shape hands out `chart`
  DoubleRef<pres::ChartDouble> chart;
  DoubleRef<pres::SeriesCollectionDouble> series_collection;
  DoubleRef<pres::FullSeriesCollectionDouble> full_series;
  // Reached through `ChartGroups()`. It answers `Item` but the wrapper has no `_Default`, which
  // the script sees as undefined without a host call.
  DoubleRef<pres::ChartGroupsDouble> groups;
  DoubleRef<pres::ChartGroupDouble> group;
  // The series behind the page's `series` global. It is given by `Item`, by `Add` and by the full
  // collection's `_Default`.
  DoubleRef<pres::SeriesDouble> series;
  DoubleRef<pres::PointsDouble> points;
  // Besides being the item of `points`, it serves as the wrong reply to `Points(1)`: a single
  // point where the collection is expected gives the script null.
  DoubleRef<pres::PointDouble> point;
  // Shared by both trees, so its calls appear as `dataLabels` whether the script started from
  // `series` or from `officeSeries`.
  DoubleRef<pres::DataLabelsDouble> labels;
  DoubleRef<pres::DataLabelDouble> label;
  DoubleRef<pres::LeaderLinesDouble> leader_lines;
  DoubleRef<pres::TrendlinesDouble> trendlines;
  // Also given as the reply of `Trendlines` in one row, to show that a single trendline in place
  // of the collection becomes null.
  DoubleRef<pres::TrendlineDouble> trendline;
  DoubleRef<pres::ErrorBarsDouble> error_bars;
  DoubleRef<pres::LegendDouble> legend;
  DoubleRef<pres::LegendEntriesDouble> legend_entries;
  DoubleRef<pres::LegendEntryDouble> legend_entry;
  DoubleRef<pres::LegendKeyDouble> legend_key;
  DoubleRef<pres::CategoryCollectionDouble> categories;
  // Its name is read-only to scripts while `IsFiltered` can be written: a number 1 arrives at the
  // host as BOOL:-1.
  DoubleRef<pres::ChartCategoryDouble> category;
  DoubleRef<office::MsoChartDouble> office_chart;
  DoubleRef<office::SeriesCollectionDouble> office_collection;
  // The one double here whose values carry arrays: `Values`, `XValues` and `BubbleSizes` go to the
  // host and come back as arrays, while an array passed to its `ErrorBar` arrives as EMPTY.
  DoubleRef<office::MsoSeriesDouble> office_series;
  DoubleRef<office::PointsDouble> office_points;
  // Also the wrong reply to the shared series' `Points`, where the collection is expected and the
  // script gets null.
  DoubleRef<office::ChartPointDouble> office_point;
  // Used three ways: as a point's label, as a trendline's label, and as the object of another kind
  // that `DataLabels(1)` must turn into null.
  DoubleRef<office::MsoDataLabelDouble> office_label;
  DoubleRef<office::TrendlinesDouble> office_trendlines;
  DoubleRef<office::MsoTrendlineDouble> office_trendline;
  DoubleRef<office::MsoErrorBarsDouble> office_error_bars;
  DoubleRef<office::MsoLeaderLinesDouble> office_leader_lines;
};

using SeriesCase = ModelCase<SeriesDoubles>;

// Each test gets its own fixture, so the page, the doubles and the replies that a row programs
// start anew. The base supplies `page_`, `model_` and the comparison used below.
class ChartSeriesTest : public ObjectModelTest, public ::testing::WithParamInterface<SeriesCase> {
 protected:
  void SetUp() override {
    // Has to run before the rest, which works on the page that it sets up.
    ObjectModelTest::SetUp();
    // Comes before the script below, because that script already walks through these doubles.
    model_.Add(doubles_.All());
    // Must precede the script, which reads `officeChart` to find the first shared series.
    WrapInPage(page_, "officeChart", &WrapFactory<ZjVelMsoChart>, doubles_.office_chart.unknown());
    // Both series are fetched here once, so rows can begin at `series` or `officeSeries` and
    // expect the calls on the series alone. A change in the wiring of `SeriesCollection` or `Item`
    // would show up here first, in every test of this fixture.
    Run(page_,
        "window.chart = shape.Chart; window.series = chart.SeriesCollection().Item(1);"
        "window.officeSeries = officeChart.SeriesCollection().Item(1);");
    // Drops the calls that the script above made, such as `shape.get_Chart()` and the two
    // `Item(I4:1)`. Rows compare the full call string, so these would otherwise appear in them,
    // even in those that expect no call.
    model_.ClearCalls();
  }

  // Constructed after the base's `model_`, from which it takes the shape. The replies are
  // therefore in place before SetUp runs.
  SeriesDoubles doubles_{model_};
};

// The row's own step receives `doubles_`, so it can replace a reply that the constructor
// programmed. For refused rows the call string is as important as the result: it shows that the
// host was not reached by the refused member, even where getters ran on the way.
TEST_P(ChartSeriesTest, ReachesTheHostAsItsRowSays) { ExpectCase(GetParam(), doubles_); }

// An omitted optional argument reaches a COM host as a VARIANT of type error with
// DISP_E_PARAMNOTFOUND, which is 80020004 in hex. A macro rather than a constant, because the rows
// rely on the compiler joining neighbouring string literals.
#define MISSING "ERROR:80020004"
// The commas stand between the four and not at the ends, so a row writes its own comma before and
// after.
#define MISSING_4 MISSING "," MISSING "," MISSING "," MISSING
// Eight omitted arguments. `ApplyDataLabels()` shows the counting: one default, I4:2, then these
// eight and one more make the ten arguments that the host method takes, which is why eleven are
// refused.
#define MISSING_8 MISSING_4 "," MISSING_4

// The presentation series, their collections and chart groups.
const SeriesCase kPresentationSeries[] = {
    {"ChainFromTheShapeToAPointsLabel", [](SeriesDoubles& d) { d.label->SetString("get_Text", u"7 %"); },
     "shape.Chart.SeriesCollection().Item(1).Points().Item(2).DataLabel.Text",
     "shape.get_Chart() chart.SeriesCollection(" MISSING ",I4:0) seriesCollection.Item(I4:1) series.Points(" MISSING
     ") points.Item(I4:2) point.get_DataLabel() dataLabel.get_Text()",
     "string:7 %"},
    {"AddGivesTheDefaults", nullptr, "chart.SeriesCollection().Add('A1:B3').Name",
     "chart.SeriesCollection(" MISSING ",I4:0) seriesCollection.Add(BSTR:'A1:B3',I4:-4105," MISSING "," MISSING
     "," MISSING ") series.get_Name()",
     "string:"},
    {"AddTakesTheSecondAsAnInteger", nullptr, "void chart.SeriesCollection().Add(5, '2')",
     "chart.SeriesCollection(" MISSING ",I4:0) seriesCollection.Add(I4:5,I4:2," MISSING "," MISSING "," MISSING ")",
     "undefined"},
    {"AddWithoutArgumentsRefused", nullptr, "chart.SeriesCollection().Add()",
     "chart.SeriesCollection(" MISSING ",I4:0)", "refused"},
    {"AddWithSixRefused", nullptr, "chart.SeriesCollection().Add(1, 2, 3, 4, 5, 6)",
     "chart.SeriesCollection(" MISSING ",I4:0)", "refused"},
    {"ItemByName", nullptr, "void chart.SeriesCollection().Item('Sales')",
     "chart.SeriesCollection(" MISSING ",I4:0) seriesCollection.Item(BSTR:'Sales')", "undefined"},
    {"ItemWithoutArgumentsRefused", nullptr, "chart.SeriesCollection().Item()",
     "chart.SeriesCollection(" MISSING ",I4:0)", "refused"},
    {"CountWriteRefused", nullptr, "void (chart.SeriesCollection().Count = 1)",
     "chart.SeriesCollection(" MISSING ",I4:0)", "refused"},
    {"FullSeriesCollectionGivesTheSeries", [](SeriesDoubles& d) { d.series->SetLong("get_PlotOrder", 3); },
     "chart.FullSeriesCollection()._Default(1).PlotOrder",
     "chart.FullSeriesCollection(" MISSING ") fullSeries._Default(I4:1) series.get_PlotOrder()", "number:3"},
    {"ChartGroupsGiveTheGroupAndHaveNoDefault", nullptr,
     "[chart.ChartGroups().Item(2), chart.ChartGroups()._Default].map(show).join()",
     "chart.ChartGroups(" MISSING ",I4:0) chart.ChartGroups(" MISSING ",I4:0) chartGroups.Item(I4:2)",
     "string:object,undefined"},
    {"PointsGivesTheCollection", nullptr, "series.Points()", "series.Points(" MISSING ")", "object"},
    {"PointsOfASinglePointGivesNull", [](SeriesDoubles& d) { d.series->SetObject("Points", d.point.unknown()); },
     "series.Points(1)", "series.Points(I4:1)", "null"},
    {"DataLabelsIsAFormatAndACollection", nullptr,
     "series.DataLabels().ShowValue = series.DataLabels().Item(1).ShowValue = true",
     "series.DataLabels(" MISSING ") series.DataLabels(" MISSING ") dataLabels.Item(I4:1) "
     "dataLabels.put_ShowValue(BOOL:-1) dataLabel.put_ShowValue(BOOL:-1)",
     "boolean:true"},
    {"ErrorBarWithTwoRefused", nullptr, "series.ErrorBar(1, 2)", "", "refused"},
    {"ErrorBarFillsTheLastTwo", [](SeriesDoubles& d) { d.series->SetLong("ErrorBar", 1); }, "series.ErrorBar(1, 2, 3)",
     "series.ErrorBar(I4:1,I4:2,I4:3," MISSING "," MISSING ")", "number:1"},
    {"ApplyDataLabelsGivesTheDefaults", nullptr, "series.ApplyDataLabels()",
     "series.ApplyDataLabels(I4:2," MISSING_8 "," MISSING ")", "null"},
    {"ApplyDataLabelsElevenRefused", nullptr, "series.ApplyDataLabels(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)", "",
     "refused"},
    {"OlderApplyDataLabelsTakesFour", nullptr, "series._ApplyDataLabels(5, 'key')",
     "series._ApplyDataLabels(I4:5,BSTR:'key'," MISSING "," MISSING ")", "null"},
    {"ApplyCustomTypeGivesNothing", nullptr, "series.ApplyCustomType('4')", "series.ApplyCustomType(I4:4)", "null"},
    {"ReadOnlyWritesRefused", nullptr, "void (series.PlotColorIndex = 1)", "", "refused"},
    {"LeaderLinesWriteRefused", nullptr, "void (series.LeaderLines = 1)", "", "refused"},
    {"IsFilteredFromANumber", nullptr, "void (series.IsFiltered = 0)", "series.put_IsFiltered(BOOL:0)", "undefined"},
    {"NameFromANumber", nullptr, "void (series.Name = 12)", "series.put_Name(BSTR:'12')", "undefined"},
    {"PictureUnit2IsADouble", nullptr, "void (series.PictureUnit2 = '0.5')", "series.put_PictureUnit2(R8:0.5)",
     "undefined"},
    // The presentation series let no array cross.
    {"ValuesArrayArrivesEmpty", nullptr, "void (series.Values = [1, 2, 3])", "series.put_Values(EMPTY)", "undefined"},
    {"ValuesHostArrayReadsAsNull", [](SeriesDoubles& d) { ReplyValues(*d.series.get(), "get_Values"); },
     "series.Values", "series.get_Values()", "null"},
    {"XValuesPassTheScriptsValue", nullptr, "void (series.XValues = 'A1:A3')", "series.put_XValues(BSTR:'A1:A3')",
     "undefined"},
};

// The rows show how omitted and typed arguments are filled. `Add(5, '2')` sends the first as it
// comes, I4:5, turns the string into I4:2 and fills the other three as missing, five in total, so
// six are refused. `ErrorBar` needs three and fills the last two. `SeriesCollection` passes a
// trailing locale 0, but `FullSeriesCollection`, `Points` and `DataLabels` do not. An array
// written to `Values` reaches the host as EMPTY, and one from the host reads as null.
INSTANTIATE_TEST_SUITE_P(PresentationSeries, ChartSeriesTest, ::testing::ValuesIn(kPresentationSeries), CaseName());

// The presentation points, data labels and leader lines.
const SeriesCase kPresentationPoints[] = {
    {"PointsItemFromAString", nullptr, "void series.Points().Item('3')", "series.Points(" MISSING ") points.Item(I4:3)",
     "undefined"},
    {"PointsItemWithoutArgumentsRefused", nullptr, "series.Points().Item()", "series.Points(" MISSING ")", "refused"},
    {"PointsDefaultWithTwoRefused", nullptr, "series.Points()._Default(1, 2)", "series.Points(" MISSING ")", "refused"},
    {"DataLabelsItemByName", nullptr, "void series.DataLabels()._Default('x')",
     "series.DataLabels(" MISSING ") dataLabels._Default(BSTR:'x')", "undefined"},
    {"PointApplyDataLabelsWithTwo", nullptr, "series.Points().Item(1).ApplyDataLabels(5, true)",
     "series.Points(" MISSING ") points.Item(I4:1) point.ApplyDataLabels(I4:5,BOOL:-1," MISSING_8 ")", "null"},
    {"PieSliceLocationDefaultsTheSecond", [](SeriesDoubles& d) { d.point->SetDouble("PieSliceLocation", 12.5); },
     "series.Points().Item(1).PieSliceLocation(1)",
     "series.Points(" MISSING ") points.Item(I4:1) point.PieSliceLocation(I4:1,I4:2)", "number:12.5"},
    {"PieSliceLocationWithoutArgumentsRefused", nullptr, "series.Points().Item(1).PieSliceLocation()",
     "series.Points(" MISSING ") points.Item(I4:1)", "refused"},
    {"PointLeftWriteRefused", nullptr, "void (series.Points().Item(1).Left = 1)",
     "series.Points(" MISSING ") points.Item(I4:1)", "refused"},
    {"LabelHeightWriteIsADouble", nullptr, "void (series.Points().Item(1).DataLabel.Height = 7)",
     "series.Points(" MISSING ") points.Item(I4:1) point.get_DataLabel() dataLabel.put_Height(R8:7)", "undefined"},
    {"LabelOlderHeightWriteRefused", nullptr, "void (series.Points().Item(1).DataLabel._Height = 7)",
     "series.Points(" MISSING ") points.Item(I4:1) point.get_DataLabel()", "refused"},
    {"LabelCharactersGiveTheDefaults", nullptr, "series.Points().Item(1).DataLabel.Characters(2)",
     "series.Points(" MISSING ") points.Item(I4:1) point.get_DataLabel() dataLabel.Characters(I4:2," MISSING ")",
     "null"},
    {"LabelSeparatorAsItComes", nullptr, "void (series.DataLabels().Separator = 5)",
     "series.DataLabels(" MISSING ") dataLabels.put_Separator(I4:5)", "undefined"},
    {"PropagateGivesNothing", nullptr, "series.DataLabels().Propagate(1)",
     "series.DataLabels(" MISSING ") dataLabels.Propagate(I4:1)", "null"},
    {"LeaderLinesDeleteGivesNothing", nullptr, "series.LeaderLines.Delete()",
     "series.get_LeaderLines() leaderLines.Delete()", "null"},
    {"LeaderLinesDeleteWithOneRefused", nullptr, "series.LeaderLines.Delete(1)", "series.get_LeaderLines()", "refused"},
};

// Indices differ by collection: `Points().Item('3')` turns the string into I4:3, while the label
// collection passes the string 'x' as a name. `PieSliceLocation(1)` sends 2 for the omitted second
// argument. A label's `Height` can be written and goes out as a double, R8:7 for 7, but its
// `_Height` refuses the write.
INSTANTIATE_TEST_SUITE_P(PresentationPoints, ChartSeriesTest, ::testing::ValuesIn(kPresentationPoints), CaseName());

// The presentation trendlines and error bars.
const SeriesCase kPresentationTrendlines[] = {
    {"AddGivesTheDefaults", [](SeriesDoubles& d) { d.trendline->SetLong("get_Index", 1); },
     "series.Trendlines().Add().Index",
     "series.Trendlines(" MISSING ") trendlines.Add(I4:-4132," MISSING_8 ") trendline.get_Index()", "number:1"},
    {"AddWithTwo", nullptr, "void series.Trendlines().Add(2, 3)",
     "series.Trendlines(" MISSING ") trendlines.Add(I4:2,I4:3," MISSING_4 "," MISSING "," MISSING "," MISSING ")",
     "undefined"},
    {"AddWithTenRefused", nullptr, "series.Trendlines().Add(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)",
     "series.Trendlines(" MISSING ")", "refused"},
    {"AddWithATypeThatIsNoNumberRefused", nullptr, "series.Trendlines().Add('linear')",
     "series.Trendlines(" MISSING ")", "refused"},
    {"ItemWithoutArgumentsPassesTheMissingArgument", nullptr, "void series.Trendlines().Item()",
     "series.Trendlines(" MISSING ") trendlines.Item(" MISSING ")", "undefined"},
    {"ItemWithTwoRefused", nullptr, "series.Trendlines().Item(1, 2)", "series.Trendlines(" MISSING ")", "refused"},
    {"TrendlinesOfAnotherObjectGiveNull",
     [](SeriesDoubles& d) { d.series->SetObject("Trendlines", d.trendline.unknown()); }, "series.Trendlines(1)",
     "series.Trendlines(I4:1)", "null"},
    {"Forward2FromAString", nullptr, "void (series.Trendlines().Item(1).Forward2 = '1.5')",
     "series.Trendlines(" MISSING ") trendlines.Item(I4:1) trendline.put_Forward2(R8:1.5)", "undefined"},
    {"ForwardIsAnInteger", nullptr, "void (series.Trendlines().Item(1).Forward = 2)",
     "series.Trendlines(" MISSING ") trendlines.Item(I4:1) trendline.put_Forward(I4:2)", "undefined"},
    {"IndexWriteRefused", nullptr, "void (series.Trendlines().Item(1).Index = 2)",
     "series.Trendlines(" MISSING ") trendlines.Item(I4:1)", "refused"},
    {"ErrorBarsNameWriteRefused", nullptr, "void (series.ErrorBars.Name = 'x')", "series.get_ErrorBars()", "refused"},
    {"ErrorBarsEndStyleFromABoolean", nullptr, "void (series.ErrorBars.EndStyle = true)",
     "series.get_ErrorBars() errorBars.put_EndStyle(I4:-1)", "undefined"},
};

// `Add` sends nine arguments: with none given, the type I4:-4132 and eight missing; with `Add(2,
// 3)`, those two and seven missing. Ten are refused, and so is a type such as 'linear' that is no
// number. `Item()` without an index is accepted here and passes the missing mark, unlike in the
// series and points collections. `Forward2` goes out as a double but `Forward` as an integer, and
// a boolean true written to `EndStyle` arrives as I4:-1.
INSTANTIATE_TEST_SUITE_P(PresentationTrendlines, ChartSeriesTest, ::testing::ValuesIn(kPresentationTrendlines),
                         CaseName());

// The presentation legend entries and categories.
const SeriesCase kPresentationLegend[] = {
    {"ChainFromTheChartToAnEntrysKey", [](SeriesDoubles& d) { d.legend_key->SetLong("get_MarkerSize", 7); },
     "shape.Chart.Legend.LegendEntries().Item(1).LegendKey.MarkerSize",
     "shape.get_Chart() chart.get_Legend(I4:0) legend.LegendEntries(" MISSING
     ") legendEntries.Item(I4:1) legendEntry.get_LegendKey() legendKey.get_MarkerSize()",
     "number:7"},
    {"EntriesItemWithoutArgumentsRefused", nullptr, "chart.Legend.LegendEntries().Item()",
     "chart.get_Legend(I4:0) legend.LegendEntries(" MISSING ")", "refused"},
    {"EntriesItemWithTwoRefused", nullptr, "chart.Legend.LegendEntries().Item(1, 2)",
     "chart.get_Legend(I4:0) legend.LegendEntries(" MISSING ")", "refused"},
    {"EntryIndexWriteRefused", nullptr, "void (chart.Legend.LegendEntries().Item(1).Index = 2)",
     "chart.get_Legend(I4:0) legend.LegendEntries(" MISSING ") legendEntries.Item(I4:1)", "refused"},
    {"KeyLeftWriteRefused", nullptr, "void (chart.Legend.LegendEntries().Item(1).LegendKey.Left = 2)",
     "chart.get_Legend(I4:0) legend.LegendEntries(" MISSING ") legendEntries.Item(I4:1) "
     "legendEntry.get_LegendKey()",
     "refused"},
    {"CategoryByName", nullptr, "void chart.Pie3DGroup.CategoryCollection().Item('Q1')",
     "chart.get_Pie3DGroup(I4:0) chartGroup.CategoryCollection(" MISSING ") categories.Item(BSTR:'Q1')", "undefined"},
    {"CategoryIsFilteredFromANumber", nullptr, "void (chart.Pie3DGroup.CategoryCollection().Item(1).IsFiltered = 1)",
     "chart.get_Pie3DGroup(I4:0) chartGroup.CategoryCollection(" MISSING ") categories.Item(I4:1) "
     "category.put_IsFiltered(BOOL:-1)",
     "undefined"},
    {"CategoryNameWriteRefused", nullptr, "void (chart.Pie3DGroup.CategoryCollection().Item(1).Name = 'x')",
     "chart.get_Pie3DGroup(I4:0) chartGroup.CategoryCollection(" MISSING ") categories.Item(I4:1)", "refused"},
};

// `get_Legend` takes the locale 0 while `LegendEntries` does not. The refused writes to `Index`,
// `Left` and `Name` still list the getters that lead to the object, because JavaScript evaluates
// the target of an assignment before it writes.
INSTANTIATE_TEST_SUITE_P(PresentationLegend, ChartSeriesTest, ::testing::ValuesIn(kPresentationLegend), CaseName());

// The shared-office series, their collection and points.
const SeriesCase kSharedOfficeSeries[] = {
    {"ChainFromTheChartToAPointsLabel", [](SeriesDoubles& d) { d.office_label->SetString("get_Caption", u"7 %"); },
     "officeChart.SeriesCollection().Item(1).Points().Item(2).DataLabel.Caption",
     "officeChart.SeriesCollection(" MISSING ") officeCollection.Item(I4:1) officeSeries.Points(" MISSING
     ") officePoints.Item(I4:2) officePoint.get_DataLabel() officeLabel.get_Caption()",
     "string:7 %"},
    {"AddGivesTheDefaults", nullptr, "void officeChart.SeriesCollection().Add('A1:B3')",
     "officeChart.SeriesCollection(" MISSING ") officeCollection.Add(BSTR:'A1:B3',I4:2," MISSING "," MISSING "," MISSING
     ")",
     "undefined"},
    {"ItemWithoutArgumentsRefused", nullptr, "officeChart.SeriesCollection().Item()",
     "officeChart.SeriesCollection(" MISSING ")", "refused"},
    {"ItemWithTwoRefused", nullptr, "officeChart.SeriesCollection().Item(1, 2)",
     "officeChart.SeriesCollection(" MISSING ")", "refused"},
    {"DefaultCallsItsOwnSlot", nullptr, "void officeChart.SeriesCollection()._Default('Sales')",
     "officeChart.SeriesCollection(" MISSING ") officeCollection._Default(BSTR:'Sales')", "undefined"},
    {"PasteGivesTheDefaults", nullptr, "officeChart.SeriesCollection().Paste()",
     "officeChart.SeriesCollection(" MISSING ") officeCollection.Paste(I4:2," MISSING_4 ")", "null"},
    {"CreatorWriteRefused", nullptr, "void (officeChart.SeriesCollection().Creator = 1)",
     "officeChart.SeriesCollection(" MISSING ")", "refused"},
    {"ApplyDataLabelsGivesTheDefaults", nullptr, "officeSeries.ApplyDataLabels()",
     "officeSeries.ApplyDataLabels(I4:2," MISSING_8 "," MISSING ")", "null"},
    {"ApplyDataLabelsElevenRefused", nullptr, "officeSeries.ApplyDataLabels(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)", "",
     "refused"},
    {"OlderApplyDataLabelsTakesTheKey", nullptr, "officeSeries._ApplyDataLabels(5, 'key')",
     "officeSeries._ApplyDataLabels(I4:5,BSTR:'key'," MISSING "," MISSING ")", "null"},
    {"ErrorBarWithTwoRefused", nullptr, "officeSeries.ErrorBar(1, 2)", "", "refused"},
    {"ErrorBarFillsTheLastTwo", [](SeriesDoubles& d) { d.office_series->SetLong("ErrorBar", 1); },
     "officeSeries.ErrorBar(1, 2, 3)", "officeSeries.ErrorBar(I4:1,I4:2,I4:3," MISSING "," MISSING ")", "number:1"},
    {"ApplyCustomTypeWithoutArgumentsRefused", nullptr, "officeSeries.ApplyCustomType()", "", "refused"},
    {"ApplyCustomTypeWithTextRefused", nullptr, "officeSeries.ApplyCustomType('bar')", "", "refused"},
    {"ApplyCustomTypeGivesNull", nullptr, "officeSeries.ApplyCustomType(3)", "officeSeries.ApplyCustomType(I4:3)",
     "null"},
    {"PointsOfAnotherObjectGiveNull",
     [](SeriesDoubles& d) { d.office_series->SetObject("Points", d.office_point.unknown()); }, "officeSeries.Points()",
     "officeSeries.Points(" MISSING ")", "null"},
    {"PointsItemFromAString", nullptr, "void officeSeries.Points()._Default('3')",
     "officeSeries.Points(" MISSING ") officePoints._Default(I4:3)", "undefined"},
    {"PointsItemFromLettersRefused", nullptr, "officeSeries.Points().Item('abc')", "officeSeries.Points(" MISSING ")",
     "refused"},
    {"PieSliceLocationDefaultsTheSecond", [](SeriesDoubles& d) { d.office_point->SetDouble("PieSliceLocation", 4.5); },
     "officeSeries.Points().Item(1).PieSliceLocation(1)",
     "officeSeries.Points(" MISSING ") officePoints.Item(I4:1) officePoint.PieSliceLocation(I4:1,I4:2)", "number:4.5"},
    {"PictureUnitIsADouble", nullptr, "void (officeSeries.PictureUnit = 1.5)", "officeSeries.put_PictureUnit(R8:1.5)",
     "undefined"},
    // The data labels of a shared series are presentation wrappers.
    {"DataLabelsArePresentationLabels", [](SeriesDoubles& d) { d.labels->SetLong("get_Count", 4); },
     "officeSeries.DataLabels().Count", "dataLabels.get_Count() officeSeries.DataLabels(" MISSING ")", "number:4"},
    {"DataLabelsOfAnotherObjectGiveNull",
     [](SeriesDoubles& d) { d.office_series->SetObject("DataLabels", d.office_label.unknown()); },
     "officeSeries.DataLabels(1)", "officeSeries.DataLabels(I4:1)", "null"},
};

// Much mirrors the presentation table, but the differences are easy to miss. `SeriesCollection`
// passes no locale here, and `Add` fills its second argument with 2 instead of -4105. `_Default`
// is expected as a call of its own and not as `Item`. `ApplyCustomType` refuses text that is no
// number, and `Points()._Default('3')` turns the string into I4:3.
INSTANTIATE_TEST_SUITE_P(SharedOfficeSeries, ChartSeriesTest, ::testing::ValuesIn(kSharedOfficeSeries), CaseName());

// The values of a shared series carry arrays both ways; every other member
// lets no array cross.
const SeriesCase kSharedOfficeValues[] = {
    {"ValuesArrayReachesTheHostAsAnArray", nullptr, "void (officeSeries.Values = [1, 2, 3])",
     "officeSeries.put_Values(VARIANT[1..3]{I4:1,I4:2,I4:3})", "undefined"},
    {"XValuesArrayOfMixedElements", nullptr, "void (officeSeries.XValues = ['a', 2.5, true, [1], null])",
     "officeSeries.put_XValues(VARIANT[1..5]{BSTR:'a',R8:2.5,BOOL:-1,EMPTY,EMPTY})", "undefined"},
    {"BubbleSizesEmptyArray", nullptr, "void (officeSeries.BubbleSizes = [])",
     "officeSeries.put_BubbleSizes(VARIANT[1..0]{})", "undefined"},
    {"ValuesSingleValueAsItComes", nullptr, "void (officeSeries.Values = 'B1:B3')",
     "officeSeries.put_Values(BSTR:'B1:B3')", "undefined"},
    {"ValuesReadBackAsAScriptArray", [](SeriesDoubles& d) { ReplyValues(*d.office_series.get(), "get_Values"); },
     "JSON.stringify(officeSeries.Values)", "officeSeries.get_Values()", "string:[1,2.5,\"x\"]"},
    {"XValuesReadBackAsAScriptArray", [](SeriesDoubles& d) { ReplyValues(*d.office_series.get(), "get_XValues"); },
     "Array.isArray(officeSeries.XValues)", "officeSeries.get_XValues()", "boolean:true"},
    {"BubbleSizesReadBackAsAScriptArray",
     [](SeriesDoubles& d) { ReplyValues(*d.office_series.get(), "get_BubbleSizes"); },
     "officeSeries.BubbleSizes.length", "officeSeries.get_BubbleSizes()", "number:3"},
    {"ValuesSingleValueReadAsItIs", [](SeriesDoubles& d) { d.office_series->SetDouble("get_Values", 2.5); },
     "officeSeries.Values", "officeSeries.get_Values()", "number:2.5"},
    {"OtherPropertyArrayArrivesEmpty", nullptr, "void (officeSeries.Points().Item(1).DataLabel.Separator = [1, 2, 3])",
     "officeSeries.Points(" MISSING ") officePoints.Item(I4:1) officePoint.get_DataLabel() "
     "officeLabel.put_Separator(EMPTY)",
     "undefined"},
    {"OtherPropertyHostArrayReadsAsNull", [](SeriesDoubles& d) { ReplyValues(*d.office_label.get(), "get_Separator"); },
     "officeSeries.Points().Item(1).DataLabel.Separator",
     "officeSeries.Points(" MISSING ") officePoints.Item(I4:1) officePoint.get_DataLabel() "
     "officeLabel.get_Separator()",
     "null"},
    {"MethodArgumentArrayArrivesEmpty", nullptr, "officeSeries.ErrorBar(1, 2, 3, [1, 2, 3])",
     "officeSeries.ErrorBar(I4:1,I4:2,I4:3,EMPTY," MISSING ")", "null"},
    {"MethodResultHostArrayReadsAsNull", [](SeriesDoubles& d) { ReplyValues(*d.office_series.get(), "ErrorBar"); },
     "officeSeries.ErrorBar(1, 2, 3)", "officeSeries.ErrorBar(I4:1,I4:2,I4:3," MISSING "," MISSING ")", "null"},
    // An element's getter that throws ends the write before the host; an
    // array the host cannot take is refused.
    {"ValuesElementGetterThrows", nullptr,
     "(function () { var a = [1, 2, 3]; Object.defineProperty(a, 1, {get() { throw new Error('boom'); }});"
     " officeSeries.Values = a; })()",
     "", "throws:boom"},
    {"ValuesElementTokenGetterThrows", nullptr,
     "void (officeSeries.Values = ['a', {get InnerJSApiBase() { throw new Error('boom'); }}])", "", "throws:boom"},
    {"ValuesLongerThanTheBoundRefused", nullptr,
     "(function () { var a = []; a.length = (1 << 20) + 1; officeSeries.Values = a; })()", "", "refused"},
    {"ValuesSparseOfTheLargestLengthRefused", nullptr,
     "(function () { var a = []; a.length = 4294967295; officeSeries.Values = a; })()", "", "refused"},
};

// Arrays go out with lower bound 1, so three values are written as [1..3] and an empty array as
// [1..0], which holds no elements. Inside an array, a nested array and null both become EMPTY. The
// refused lengths are 1048577, one more than 1 << 20, and 4294967295, the largest a JavaScript
// array can have. Both rows expect no host call, as do the rows whose element getters throw, so a
// failed write leaves the host's values as they were.
INSTANTIATE_TEST_SUITE_P(SharedOfficeValues, ChartSeriesTest, ::testing::ValuesIn(kSharedOfficeValues), CaseName());

// The shared-office data labels, trendlines, error bars and leader lines.
const SeriesCase kSharedOfficeLabels[] = {
    {"ChainFromTheChartToATrendlinesLabel", [](SeriesDoubles& d) { d.office_label->SetString("get_Text", u"R2"); },
     "officeChart.SeriesCollection().Item(1).Trendlines().Add().DataLabel.Text",
     "officeChart.SeriesCollection(" MISSING ") officeCollection.Item(I4:1) officeSeries.Trendlines(" MISSING
     ") officeTrendlines.Add(I4:-4132," MISSING_8 ") officeTrendline.get_DataLabel() officeLabel.get_Text()",
     "string:R2"},
    {"TrendlinesAddWithTenRefused", nullptr, "officeSeries.Trendlines().Add(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)",
     "officeSeries.Trendlines(" MISSING ")", "refused"},
    {"TrendlinesAddWithTextRefused", nullptr, "officeSeries.Trendlines().Add('linear')",
     "officeSeries.Trendlines(" MISSING ")", "refused"},
    {"TrendlinesItemWithoutArgumentsPassesTheMissingArgument", nullptr, "void officeSeries.Trendlines().Item()",
     "officeSeries.Trendlines(" MISSING ") officeTrendlines.Item(" MISSING ")", "undefined"},
    {"TrendlinesDefaultCallsItsOwnSlot", nullptr, "void officeSeries.Trendlines()._Default()",
     "officeSeries.Trendlines(" MISSING ") officeTrendlines._Default(" MISSING ")", "undefined"},
    {"TrendlinesItemWithTwoRefused", nullptr, "officeSeries.Trendlines().Item(1, 2)",
     "officeSeries.Trendlines(" MISSING ")", "refused"},
    {"TrendlineBackwardIsADouble", nullptr, "void (officeSeries.Trendlines().Add().Backward = '0.5')",
     "officeSeries.Trendlines(" MISSING ") officeTrendlines.Add(I4:-4132," MISSING_8
     ") officeTrendline.put_Backward(R8:0.5)",
     "undefined"},
    {"LabelCharactersGiveTheDefaults", nullptr, "officeSeries.Points().Item(1).DataLabel.Characters(1)",
     "officeSeries.Points(" MISSING ") officePoints.Item(I4:1) officePoint.get_DataLabel() "
     "officeLabel.Characters(I4:1," MISSING ")",
     "null"},
    {"LabelCharactersWithThreeRefused", nullptr, "officeSeries.Points().Item(1).DataLabel.Characters(1, 2, 3)",
     "officeSeries.Points(" MISSING ") officePoints.Item(I4:1) officePoint.get_DataLabel()", "refused"},
    {"LabelFormulaWritten", nullptr, "void (officeSeries.Points().Item(1).DataLabel.Formula = '=A1')",
     "officeSeries.Points(" MISSING ") officePoints.Item(I4:1) officePoint.get_DataLabel() "
     "officeLabel.put_Formula(BSTR:'=A1')",
     "undefined"},
    {"LabelSeparatorAsItComes", nullptr, "void (officeSeries.Points().Item(1).DataLabel.Separator = 5)",
     "officeSeries.Points(" MISSING ") officePoints.Item(I4:1) officePoint.get_DataLabel() "
     "officeLabel.put_Separator(I4:5)",
     "undefined"},
    {"LabelCaptionFromANumber", nullptr, "void (officeSeries.Points().Item(1).DataLabel.Caption = 5)",
     "officeSeries.Points(" MISSING ") officePoints.Item(I4:1) officePoint.get_DataLabel() "
     "officeLabel.put_Caption(BSTR:'5')",
     "undefined"},
    {"LabelOlderWidthWriteRefused", nullptr, "void (officeSeries.Points().Item(1).DataLabel._Width = 5)",
     "officeSeries.Points(" MISSING ") officePoints.Item(I4:1) officePoint.get_DataLabel()", "refused"},
    {"LabelNameWriteRefused", nullptr, "void (officeSeries.Points().Item(1).DataLabel.Name = 'x')",
     "officeSeries.Points(" MISSING ") officePoints.Item(I4:1) officePoint.get_DataLabel()", "refused"},
    {"ErrorBarsSelectGivesTheHostsValue", [](SeriesDoubles& d) { d.office_error_bars->SetLong("Select", 1); },
     "officeSeries.ErrorBars.Select()", "officeSeries.get_ErrorBars() officeErrorBars.Select()", "number:1"},
    {"LeaderLinesSelectGivesNull", nullptr, "officeSeries.LeaderLines.Select()",
     "officeSeries.get_LeaderLines() officeLeaderLines.Select()", "null"},
    {"LeaderLinesSelectWithOneRefused", nullptr, "officeSeries.LeaderLines.Select(1)", "officeSeries.get_LeaderLines()",
     "refused"},
};

// The `Select` results differ by object: error bars pass on the host's value, number:1, while
// leader lines give null. `Separator` sends the script's value as it comes, I4:5, but `Caption`
// first turns 5 into the string '5'. `_Width` and `Name` refuse to be written. `Backward = '0.5'`
// becomes the double 0.5, and its trendline comes from `Add()`, so the nine default arguments
// appear in that row's calls.
INSTANTIATE_TEST_SUITE_P(SharedOfficeLabels, ChartSeriesTest, ::testing::ValuesIn(kSharedOfficeLabels), CaseName());

}  // namespace
}  // namespace objects_e2e
