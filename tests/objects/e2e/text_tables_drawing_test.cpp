// Text, tables and diagrams of the presentation model, and the shared-office
// text, fonts, shapes, shape ranges, nodes, builders and diagrams, end to end:
// page scripts go from PresApplication() (through the page variables) or from
// a shared-office shape (script.Shape, and the text range, chart shapes and
// diagram node below it) down chains of wrappers over host doubles; each case
// states what reached the doubles and what the script saw.
#include <gtest/gtest.h>

#include "tests/objects/e2e/object_model_page.h"

namespace objects_e2e {
namespace {

namespace pres = hostom::pres;
namespace office = hostom::office;

// The doubles below the page's shapes, each handed out by the one above it.
struct Drawing {
  // The model passed in must already hold the page's own shape doubles, because the constructor
  // hangs these doubles below them, and it must outlive this object, which keeps a reference to
  // it.
  explicit Drawing(ObjectModel& page_model);

  // Presentation text.
  DoubleRef<pres::TextFrameDouble> text_frame;
  // Reached by two routes, from the page's shape and from a table cell's shape, since both hand
  // out the same text_frame. A case tells the routes apart by the calls recorded before it.
  DoubleRef<pres::TextRangeDouble> text_range;
  DoubleRef<pres::FontDouble> font;
  DoubleRef<pres::ParagraphFormatDouble> paragraph;
  DoubleRef<pres::BulletFormatDouble> bullet;
  DoubleRef<pres::RulerDouble> ruler;
  DoubleRef<pres::RulerLevelsDouble> levels;
  // One level stands for every index. The double does not choose by index, so a wrong index shows
  // only in the recorded argument, as in levels.Item(INT:1).
  DoubleRef<pres::RulerLevelDouble> level;
  DoubleRef<pres::TabStopsDouble> tab_stops;
  DoubleRef<pres::TabStopDouble> tab_stop;
  // The presentation's second text frame has no range double of its own. It leads to range2, the
  // shared-office one, which is what TextFrame2GivesTheSharedTextRange checks.
  DoubleRef<pres::TextFrame2Double> frame2;
  // Presentation tables and diagrams.
  DoubleRef<pres::TableDouble> table;
  DoubleRef<pres::CellDouble> cell;
  // Kept apart from the page's shape so that the recorded calls show whether a chain went through
  // a cell: cellShape.get_TextFrame() rather than shape.get_TextFrame().
  DoubleRef<pres::ShapeDouble> cell_shape;
  // Nothing is wired below this one, so Borders.Item returns no object and its case expects null.
  // That case checks the index conversion, '3' to I4:3, and not the border itself.
  DoubleRef<pres::BordersDouble> borders;
  DoubleRef<pres::ColumnsDouble> columns;
  DoubleRef<pres::ColumnDouble> column;
  DoubleRef<pres::TableStyleDouble> table_style;
  DoubleRef<pres::DiagramDouble> diagram;
  DoubleRef<pres::DiagramNodesDouble> diagram_nodes;
  // Plays the node found by index, the node added as a child and the clone. When a script passes
  // it as an argument, the recorded call shows it by its registered name, as in
  // SwapNode(diagramNode,BOOL:-1).
  DoubleRef<pres::DiagramNodeDouble> diagram_node;
  DoubleRef<pres::DiagramNodeChildrenDouble> children;
  // Shared-office text and drawing, below the page's script.Shape.
  DoubleRef<office::TextFrameDouble> office_frame;
  DoubleRef<office::TextFrame2Double> office_frame2;
  // The busiest double here: both kinds of second text frame return it, and so do its own
  // sub-range, search and insert members.
  DoubleRef<office::TextRange2Double> range2;
  DoubleRef<office::Font2Double> font2;
  DoubleRef<office::FillFormatDouble> fill;
  DoubleRef<office::ParagraphFormat2Double> paragraph2;
  DoubleRef<office::BulletFormat2Double> bullet2;
  DoubleRef<office::TabStops2Double> tab_stops2;
  DoubleRef<office::ShapeRangeDouble> office_range;
  DoubleRef<office::CanvasShapesDouble> canvas;
  DoubleRef<office::FreeformBuilderDouble> builder;
  // Adjustments.Item is expected to give null with no host call, so this double needs no prepared
  // results. It is registered so that a call reaching it would have a name in the record.
  DoubleRef<office::AdjustmentsDouble> office_adjustments;
  DoubleRef<office::ShapeNodesDouble> shape_nodes;
  DoubleRef<office::ShapeNodeDouble> shape_node;
  DoubleRef<office::MsoDiagramDouble> mso_diagram;
  DoubleRef<office::DiagramNodesDouble> office_nodes;
  DoubleRef<office::DiagramNodeDouble> office_node;
  DoubleRef<office::DiagramNodeChildrenDouble> office_children;
  // Only a step on the way to office_shapes. The fixture walks through it once in SetUp, and no
  // row names it in its expected calls.
  DoubleRef<office::MsoChartDouble> office_chart;
  DoubleRef<office::ShapesDouble> office_shapes;
  DoubleRef<office::SmartArtLayoutsDouble> smart_art_layouts;
  // Serves as an argument rather than a link in a chain: a script fetches it from the
  // application's gallery and hands it to AddSmartArt, where it must arrive as smartArtLayout and
  // not as null.
  DoubleRef<office::SmartArtLayoutDouble> smart_art_layout;

  // Lets a row's setup step reach doubles this struct does not own, for example
  // d.model.office_shape->SetLong("get_Id", 9), before the script runs.
  ObjectModel& model;  // the page's, which names these doubles too
};

// A template because every double has its own type. The name given here is the prefix of that
// double's calls in the expected text, so renaming one means editing every row that mentions it.
template <class Double>
void Add(ObjectModel& model, const char* name, const DoubleRef<Double>& ref) {
  model.Add(name, ref);
}

// Names the doubles after the objects they stand for, and wires them.
Drawing::Drawing(ObjectModel& page_model) : model(page_model) {
  // The order of these registrations matters. The expected calls are grouped by double in this
  // order, not listed by time. In CellTextOfANewTable the text frame is reached last, through the
  // cell, yet textFrame.get_TextRange() and textRange.put_Text(BSTR:'x') stand before
  // table.Cell(INT:1,INT:2), because textFrame and textRange are registered before table. Calls on
  // the page's own doubles come ahead of these. Moving a line can break rows whose chains did not
  // change.
  Add(model, "textFrame", text_frame);
  Add(model, "textRange", text_range);
  Add(model, "font", font);
  Add(model, "paragraph", paragraph);
  Add(model, "bullet", bullet);
  Add(model, "ruler", ruler);
  Add(model, "levels", levels);
  Add(model, "level", level);
  Add(model, "tabStops", tab_stops);
  Add(model, "tabStop", tab_stop);
  Add(model, "frame2", frame2);
  Add(model, "table", table);
  Add(model, "cell", cell);
  Add(model, "cellShape", cell_shape);
  Add(model, "borders", borders);
  Add(model, "columns", columns);
  Add(model, "column", column);
  Add(model, "tableStyle", table_style);
  Add(model, "diagram", diagram);
  Add(model, "diagramNodes", diagram_nodes);
  Add(model, "diagramNode", diagram_node);
  Add(model, "children", children);
  Add(model, "officeFrame", office_frame);
  Add(model, "officeFrame2", office_frame2);
  Add(model, "range2", range2);
  Add(model, "font2", font2);
  Add(model, "fill", fill);
  Add(model, "paragraph2", paragraph2);
  Add(model, "bullet2", bullet2);
  Add(model, "tabStops2", tab_stops2);
  Add(model, "officeRange", office_range);
  Add(model, "canvas", canvas);
  Add(model, "builder", builder);
  Add(model, "officeAdjustments", office_adjustments);
  Add(model, "shapeNodes", shape_nodes);
  Add(model, "shapeNode", shape_node);
  Add(model, "msoDiagram", mso_diagram);
  Add(model, "officeNodes", office_nodes);
  Add(model, "officeNode", office_node);
  Add(model, "officeChildren", office_children);
  Add(model, "officeChart", office_chart);
  Add(model, "officeShapes", office_shapes);
  Add(model, "smartArtLayouts", smart_art_layouts);
  Add(model, "smartArtLayout", smart_art_layout);

  // A new table is the page's usual shape again, so the chain goes on with shape.get_Table() and
  // needs no second shape double.
  model.shapes->SetObject("AddTable", model.shape.unknown());
  model.shape->SetObject("get_TextFrame", text_frame.unknown());
  model.shape->SetObject("get_TextFrame2", frame2.unknown());
  model.shape->SetObject("get_Table", table.unknown());
  model.shape->SetObject("get_Diagram", diagram.unknown());
  text_frame->SetObject("get_TextRange", text_range.unknown());
  text_frame->SetObject("get_Ruler", ruler.unknown());
  text_range->SetObject("get_Font", font.unknown());
  text_range->SetObject("get_ParagraphFormat", paragraph.unknown());
  paragraph->SetObject("get_Bullet", bullet.unknown());
  ruler->SetObject("get_Levels", levels.unknown());
  ruler->SetObject("get_TabStops", tab_stops.unknown());
  levels->SetObject("Item", level.unknown());
  tab_stops->SetObject("Add", tab_stop.unknown());
  // Crosses from the presentation model into the shared-office one: from here on, the script works
  // with the same range double that script.Shape.TextFrame2 gives.
  frame2->SetObject("get_TextRange", range2.unknown());
  table->SetObject("Cell", cell.unknown());
  table->SetObject("get_Columns", columns.unknown());
  table->SetObject("get_Style", table_style.unknown());
  cell->SetObject("get_Shape", cell_shape.unknown());
  cell->SetObject("get_Borders", borders.unknown());
  // Reuses the presentation text frame, so text in a cell is written through the same textFrame
  // and textRange doubles as text in a shape.
  cell_shape->SetObject("get_TextFrame", text_frame.unknown());
  // Add must return an object here, because ColumnAddedAtTheEnd sets Width on its result and
  // expects column.put_Width(R4:100).
  columns->SetObject("Add", column.unknown());
  diagram->SetObject("get_Nodes", diagram_nodes.unknown());
  diagram_nodes->SetObject("Item", diagram_node.unknown());
  diagram_node->SetObject("get_Children", children.unknown());
  // The clone is the node itself. Rows can check that an object came back, but not that it differs
  // from the source.
  diagram_node->SetObject("CloneNode", diagram_node.unknown());
  children->SetObject("AddNode", diagram_node.unknown());

  model.office_shape->SetObject("get_TextFrame", office_frame.unknown());
  model.office_shape->SetObject("get_TextFrame2", office_frame2.unknown());
  // Ungroup is the only way these cases get a shape range, so each MergeShapes row starts with it
  // and has its call in the expected text.
  model.office_shape->SetObject("Ungroup", office_range.unknown());
  model.office_shape->SetObject("get_CanvasItems", canvas.unknown());
  model.office_shape->SetObject("get_Adjustments", office_adjustments.unknown());
  model.office_shape->SetObject("get_Nodes", shape_nodes.unknown());
  model.office_shape->SetObject("get_Diagram", mso_diagram.unknown());
  model.office_shape->SetObject("get_Chart", office_chart.unknown());
  office_frame2->SetObject("get_TextRange", range2.unknown());
  // Each of these members returns a text range. Handing back range2 itself gives the script an
  // object, which the rows expect; a member left without one, such as NextNode on a diagram node,
  // gives null instead.
  for (const char* sub_range : {"Paragraphs", "Words", "Characters", "MathZones", "InsertAfter", "InsertSymbol", "Find",
                                "Replace", "InsertChartField"}) {
    range2->SetObject(sub_range, range2.unknown());
  }
  range2->SetObject("get_Font", font2.unknown());
  range2->SetObject("get_ParagraphFormat", paragraph2.unknown());
  font2->SetObject("get_Fill", fill.unknown());
  paragraph2->SetObject("get_Bullet", bullet2.unknown());
  paragraph2->SetObject("get_TabStops", tab_stops2.unknown());
  canvas->SetObject("BuildFreeform", builder.unknown());
  // Closes the loop from a canvas back to the shared shape. In FreeformConvertedToAShape the Id is
  // read last, but officeShape.get_Id() is listed before canvas.BuildFreeform, because calls are
  // grouped by double.
  builder->SetObject("ConvertToShape", model.office_shape.unknown());
  shape_nodes->SetObject("Item", shape_node.unknown());
  mso_diagram->SetObject("get_Nodes", office_nodes.unknown());
  office_nodes->SetObject("Item", office_node.unknown());
  office_node->SetObject("get_Children", office_children.unknown());
  office_children->SetObject("AddNode", office_node.unknown());
  // The shared-office node takes AddNode directly as well as through its children, so both need a
  // result. The presentation node above is wired only through its children.
  office_node->SetObject("AddNode", office_node.unknown());
  office_node->SetObject("CloneNode", office_node.unknown());
  office_chart->SetObject("get_Shapes", office_shapes.unknown());
  // A chart or SmartArt graphic comes back as the page's shared shape. ChartAddedIsASharedShape
  // relies on this: it sets get_Id to 5 on that shape and reads 5 from the result of AddChart2.
  office_shapes->SetObject("AddChart2", model.office_shape.unknown());
  office_shapes->SetObject("AddSmartArt", model.office_shape.unknown());
  // The gallery of layouts hangs from the application and not from a shape, so a row can fetch a
  // layout with app.SmartArtLayouts.Item(1) while it builds the arguments of AddSmartArt.
  model.app->SetObject("get_SmartArtLayouts", smart_art_layouts.unknown());
  smart_art_layouts->SetObject("Item", smart_art_layout.unknown());
}

using ChainCase = ModelCase<Drawing>;

// A row holds a case name, an optional step that prepares the doubles (nullptr when none is
// needed), the script expression, the expected host calls and the expected result. The result is a
// typed value such as number:10.5, or object, null, undefined or refused. Assignments are wrapped
// in void so that success reads as undefined rather than as the assigned value.
class DrawingChainTest : public ObjectModelTest, public ::testing::WithParamInterface<ChainCase> {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since the script below needs the page. The doubles are
    // wired even earlier, when drawing_ is constructed, so the chains can already be followed
    // here.
    ObjectModelTest::SetUp();
    // Keeps the ends of three long chains as page variables, so that rows can write
    // range2.Find('x') or officeNode.AddNode() and expect only that call instead of repeating the
    // whole path.
    Run(page_,
        "window.range2 = script.Shape.TextFrame2.TextRange; window.officeShapes = script.Shape.Chart.Shapes;"
        "window.officeNode = script.Shape.Diagram.Nodes.Item(1);");
    // Drops the calls made while filling the variables. Without this, every row would start with
    // get_Shape() and the rest of those chains, and rows that expect an empty record, such as
    // range2.Find(), would fail.
    model_.ClearCalls();
  }

  // Built after the base class, so model_ exists when its reference is taken, and destroyed before
  // it, so that reference never dangles.
  Drawing drawing_{model_};
};

// A single body serves all five tables below. A new case therefore needs only a row, plus wiring
// in Drawing's constructor if its chain goes through a member that returns no object yet.
TEST_P(DrawingChainTest, ReachesTheHostAsItsRowsSay) { ExpectCase(GetParam(), drawing_); }

// Text frames, ranges, fonts, paragraph and bullet formats, rulers and tab
// stops of the presentation model.
const ChainCase kText[] = {
    {"FontBoldWritten", nullptr,
     "void (app.ActivePresentation.Slides.Item(1).Shapes.Item(1).TextFrame.TextRange.Font.Bold = true)",
     "app.get_ActivePresentation() pres.get_Slides() slides.Item(I4:1) slide.get_Shapes() shapes.Item(I4:1) "
     "shape.get_TextFrame() textFrame.get_TextRange() textRange.get_Font() font.put_Bold(I4:-1)",
     "undefined"},
    {"FontSizeWidened", [](Drawing& d) { d.font->SetDouble("get_Size", 10.5); }, "shape.TextFrame.TextRange.Font.Size",
     "shape.get_TextFrame() textFrame.get_TextRange() textRange.get_Font() font.get_Size()", "number:10.5"},
    {"BulletCharacterRead", [](Drawing& d) { d.bullet->SetLong("get_Character", 8226); },
     "shape.TextFrame.TextRange.ParagraphFormat.Bullet.Character",
     "shape.get_TextFrame() textFrame.get_TextRange() textRange.get_ParagraphFormat() paragraph.get_Bullet() "
     "bullet.get_Character()",
     "number:8226"},
    {"BulletCharacterWrittenAsInt", nullptr, "void (shape.TextFrame.TextRange.ParagraphFormat.Bullet.Character = '42')",
     "shape.get_TextFrame() textFrame.get_TextRange() textRange.get_ParagraphFormat() paragraph.get_Bullet() "
     "bullet.put_Character(INT:42)",
     "undefined"},
    {"RulerLevelMargin", [](Drawing& d) { d.level->SetDouble("get_FirstMargin", 2.5); },
     "shape.TextFrame.Ruler.Levels.Item(1).FirstMargin",
     "shape.get_TextFrame() textFrame.get_Ruler() ruler.get_Levels() levels.Item(INT:1) level.get_FirstMargin()",
     "number:2.5"},
    // A read-only member ignores a write without a host call.
    {"RulerWriteRefused", nullptr, "void (shape.TextFrame.Ruler.Levels = 1)",
     "shape.get_TextFrame() textFrame.get_Ruler()", "refused"},
    {"TabStopAdded", nullptr, "shape.TextFrame.Ruler.TabStops.Add(1, '2.5')",
     "shape.get_TextFrame() textFrame.get_Ruler() ruler.get_TabStops() tabStops.Add(I4:1,R4:2.5)", "object"},
    {"TabStopItemWithoutIndexRefused", nullptr, "shape.TextFrame.Ruler.TabStops.Item()",
     "shape.get_TextFrame() textFrame.get_Ruler() ruler.get_TabStops()", "refused"},
    {"TextFrame2GivesTheSharedTextRange", [](Drawing& d) { d.range2->SetString("get_Text", u"shared"); },
     "shape.TextFrame2.TextRange.Text", "shape.get_TextFrame2() frame2.get_TextRange() range2.get_Text()",
     "string:shared"},
};

// These rows fix the host type of each converted value. Bold = true arrives as I4:-1, the bullet
// character '42' as INT:42 and the tab position '2.5' as R4:2.5. Index types differ too:
// Levels.Item(1) passes INT:1, while the tab stop's type goes as I4:1. A refused row still lists
// the reads made on the way, so a write to Levels shows get_Ruler() but no call on ruler.
INSTANTIATE_TEST_SUITE_P(Text, DrawingChainTest, ::testing::ValuesIn(kText), CaseName());

// Tables, their cells, borders, columns and styles, and diagrams.
const ChainCase kTables[] = {
    {"CellTextOfANewTable", nullptr,
     "void (shapes.AddTable(2, 3).Table.Cell(1, 2).Shape.TextFrame.TextRange.Text = 'x')",
     "shapes.AddTable(INT:2,INT:3,R4:-1,R4:-1,R4:-1,R4:-1) shape.get_Table() textFrame.get_TextRange() "
     "textRange.put_Text(BSTR:'x') table.Cell(INT:1,INT:2) cell.get_Shape() cellShape.get_TextFrame()",
     "undefined"},
    // The style name the host gets when none is given is a real empty string.
    {"ApplyStyleWithoutArguments", nullptr, "shape.Table.ApplyStyle()",
     "shape.get_Table() table.ApplyStyle(BSTR:'',BOOL:0)", "null"},
    {"ApplyStyleWithAStyle", nullptr, "shape.Table.ApplyStyle('Banded')",
     "shape.get_Table() table.ApplyStyle(BSTR:'Banded',BOOL:0)", "null"},
    {"ApplyStyleWithThreeRefused", nullptr, "shape.Table.ApplyStyle('s', true, 1)", "shape.get_Table()", "refused"},
    {"CellFromStrings", nullptr, "shape.Table.Cell('2', '3')", "shape.get_Table() table.Cell(INT:2,INT:3)", "object"},
    {"CellWithOneRefused", nullptr, "shape.Table.Cell(1)", "shape.get_Table()", "refused"},
    {"MergeWithACell", nullptr, "(window.tbl = shape.Table).Cell(1, 1).Merge(tbl.Cell(1, 2))",
     "shape.get_Table() table.Cell(INT:1,INT:1) table.Cell(INT:1,INT:2) cell.Merge(cell)", "null"},
    {"MergeWithAShapePassesNull", nullptr, "shape.Table.Cell(1, 1).Merge(shape)",
     "shape.get_Table() table.Cell(INT:1,INT:1) cell.Merge(null)", "null"},
    {"BordersItemAsLong", nullptr, "shape.Table.Cell(1, 1).Borders.Item('3')",
     "shape.get_Table() table.Cell(INT:1,INT:1) cell.get_Borders() borders.Item(I4:3)", "null"},
    {"ColumnAddedAtTheEnd", nullptr, "void (shape.Table.Columns.Add().Width = 100)",
     "shape.get_Table() table.get_Columns() columns.Add(INT:-1) column.put_Width(R4:100)", "undefined"},
    {"TableStyleNameWriteRefused", nullptr, "void (shape.Table.Style.Name = 'x')",
     "shape.get_Table() table.get_Style()", "refused"},
    {"ChildNodeAddedWithItsDefaults", nullptr, "shape.Diagram.Nodes.Item(1).Children.AddNode()",
     "shape.get_Diagram() diagram.get_Nodes() diagramNodes.Item(I4:1) diagramNode.get_Children() "
     "children.AddNode(I4:-1,I4:1)",
     "object"},
    {"ChildNodeAddedAfterAString", nullptr, "shape.Diagram.Nodes.Item(1).Children.AddNode('2')",
     "shape.get_Diagram() diagram.get_Nodes() diagramNodes.Item(I4:1) diagramNode.get_Children() "
     "children.AddNode(BSTR:'2',I4:1)",
     "object"},
    {"NodeClonedFlagFirst", nullptr, "(window.node = shape.Diagram.Nodes.Item(1)).CloneNode(true, node)",
     "shape.get_Diagram() diagram.get_Nodes() diagramNodes.Item(I4:1) diagramNode.CloneNode(BOOL:-1,diagramNode,I4:2)",
     "object"},
    {"NodeCloneWithOneRefused", nullptr, "shape.Diagram.Nodes.Item(1).CloneNode(true)",
     "shape.get_Diagram() diagram.get_Nodes() diagramNodes.Item(I4:1)", "refused"},
    {"NodeSwappedWithTrue", nullptr, "(window.node = shape.Diagram.Nodes.Item(1)).SwapNode(node)",
     "shape.get_Diagram() diagram.get_Nodes() diagramNodes.Item(I4:1) diagramNode.SwapNode(diagramNode,BOOL:-1)",
     "null"},
    {"NextNodeIsAMethod", nullptr, "shape.Diagram.Nodes.Item(1).NextNode()",
     "shape.get_Diagram() diagram.get_Nodes() diagramNodes.Item(I4:1) diagramNode.NextNode()", "null"},
};

// Omitted arguments are filled in before the host is called: AddTable(2, 3) sends four more values
// of R4:-1, and Columns.Add() sends INT:-1. An object of the wrong kind becomes null, as when a
// cell is merged with a shape. AddNode passes the string '2' on as BSTR:'2', while Cell turns it
// into INT:2. Rows that need an object twice store it in a window variable first, so
// shape.get_Table() or the node lookup is recorded only once.
INSTANTIATE_TEST_SUITE_P(TablesAndDiagrams, DrawingChainTest, ::testing::ValuesIn(kTables), CaseName());

// The shared-office text, fonts, paragraph formats and bullets.
const ChainCase kSharedText[] = {
    {"FontFillOfTheSharedText", nullptr, "script.Shape.TextFrame2.TextRange.Font.Fill",
     "script.get_Shape() officeShape.get_TextFrame2() officeFrame2.get_TextRange() range2.get_Font() font2.get_Fill()",
     "object"},
    {"TextFrameMarginWritten", nullptr, "void (script.Shape.TextFrame.MarginLeft = 3)",
     "script.get_Shape() officeShape.get_TextFrame() officeFrame.put_MarginLeft(R4:3)", "undefined"},
    {"WordArtformatInItsOwnCase", [](Drawing& d) { d.office_frame2->SetLong("get_WordArtformat", 4); },
     "script.Shape.TextFrame2.WordArtformat",
     "script.get_Shape() officeShape.get_TextFrame2() officeFrame2.get_WordArtformat()", "number:4"},
    {"WordArtFormatNotRegistered", nullptr, "script.Shape.TextFrame2.WordArtFormat",
     "script.get_Shape() officeShape.get_TextFrame2()", "undefined"},
    {"FontAllcapsInItsOwnCase", nullptr, "void (script.Shape.TextFrame2.TextRange.Font.Allcaps = 1)",
     "script.get_Shape() officeShape.get_TextFrame2() officeFrame2.get_TextRange() range2.get_Font() "
     "font2.put_Allcaps(I4:1)",
     "undefined"},
    {"FontSoftEdgeFormatIsANumber", nullptr, "void (script.Shape.TextFrame2.TextRange.Font.SoftEdgeFormat = 2)",
     "script.get_Shape() officeShape.get_TextFrame2() officeFrame2.get_TextRange() range2.get_Font() "
     "font2.put_SoftEdgeFormat(I4:2)",
     "undefined"},
    {"FontFillWriteRefused", nullptr, "void (script.Shape.TextFrame2.TextRange.Font.Fill = 1)",
     "script.get_Shape() officeShape.get_TextFrame2() officeFrame2.get_TextRange() range2.get_Font()", "refused"},
    {"SharedBulletCharacterAsInt", nullptr,
     "void (script.Shape.TextFrame2.TextRange.ParagraphFormat.Bullet.Character = '42')",
     "script.get_Shape() officeShape.get_TextFrame2() officeFrame2.get_TextRange() range2.get_ParagraphFormat() "
     "paragraph2.get_Bullet() bullet2.put_Character(INT:42)",
     "undefined"},
    {"SubRangeWithoutArgumentsPassesMinusOnes", nullptr, "range2.Paragraphs()", "range2.Paragraphs(INT:-1,INT:-1)",
     "object"},
    {"SubRangeWithOneArgument", nullptr, "range2.Paragraphs(2)", "range2.Paragraphs(INT:2,INT:-1)", "object"},
    {"SubRangeWithTwoArguments", nullptr, "range2.Words(1, '3')", "range2.Words(INT:1,INT:3)", "object"},
    {"SubRangeWithThreeRefused", nullptr, "range2.Characters(1, 2, 3)", "", "refused"},
    {"MathZonesWithoutArgumentsPassMinusOnes", nullptr, "range2.MathZones()", "range2.MathZones(INT:-1,INT:-1)",
     "object"},
    // The omitted text is a real empty string, not a null one.
    {"InsertAfterWithoutTextPassesAnEmptyString", nullptr, "range2.InsertAfter()", "range2.InsertAfter(BSTR:'')",
     "object"},
    {"InsertAfterWithTwoRefused", nullptr, "range2.InsertAfter('a', 'b')", "", "refused"},
    {"InsertSymbolWithoutItsCodeRefused", nullptr, "range2.InsertSymbol('Symbol')", "", "refused"},
    {"InsertSymbolPassesZeroLast", nullptr, "range2.InsertSymbol('Symbol', 183)",
     "range2.InsertSymbol(BSTR:'Symbol',INT:183,I4:0)", "object"},
    {"InsertChartFieldDefaults", nullptr, "range2.InsertChartField(1)", "range2.InsertChartField(I4:1,BSTR:'',INT:-1)",
     "object"},
    {"FindPassesZeros", nullptr, "range2.Find('x')", "range2.Find(BSTR:'x',INT:0,I4:0,I4:0)", "object"},
    {"FindWithAllFour", nullptr, "range2.Find('x', 2, 1, -1)", "range2.Find(BSTR:'x',INT:2,I4:1,I4:-1)", "object"},
    {"FindWithoutTextRefused", nullptr, "range2.Find()", "", "refused"},
    {"ReplaceWithOneTextRefused", nullptr, "range2.Replace('x')", "", "refused"},
    {"ReplacePassesZeros", nullptr, "range2.Replace('x', 'y')", "range2.Replace(BSTR:'x',BSTR:'y',INT:0,I4:0,I4:0)",
     "object"},
    {"SharedTabStopAddWithOneRefused", nullptr, "script.Shape.TextFrame2.TextRange.ParagraphFormat.TabStops.Add(1)",
     "script.get_Shape() officeShape.get_TextFrame2() officeFrame2.get_TextRange() range2.get_ParagraphFormat() "
     "paragraph2.get_TabStops()",
     "refused"},
};

// Argument counts are checked before any host call, so a refused call on range2 leaves an empty
// record. Defaults vary by member: Paragraphs(2) is filled up with INT:-1, but Find('x') with
// INT:0,I4:0,I4:0. Member names are case-sensitive: WordArtformat reaches the host, while
// WordArtFormat gives undefined after get_TextFrame2() with no further call.
INSTANTIATE_TEST_SUITE_P(SharedText, DrawingChainTest, ::testing::ValuesIn(kSharedText), CaseName());

// The shared-office shape, shape range, collections, nodes, builders and
// diagrams.
const ChainCase kSharedShapes[] = {
    {"RtfReadMakesNoHostCall", nullptr, "script.Shape.RTF", "script.get_Shape()", "null"},
    {"RtfWritten", nullptr, "void (script.Shape.RTF = 'x')", "script.get_Shape() officeShape.put_RTF(BSTR:'x')",
     "undefined"},
    {"SelectWithoutArgumentPassesMissing", nullptr, "script.Shape.Select()",
     "script.get_Shape() officeShape.Select(ERROR:80020004)", "null"},
    {"ScaleHeightWithTwo", nullptr, "script.Shape.ScaleHeight(2, 1)",
     "script.get_Shape() officeShape.ScaleHeight(R4:2,I4:1,I4:0)", "null"},
    {"ConvertTextToSmartArtWithoutALayoutPassesNull", nullptr, "script.Shape.ConvertTextToSmartArt(script)",
     "script.get_Shape() officeShape.ConvertTextToSmartArt(null)", "null"},
    {"MergeShapesWithOne", nullptr, "script.Shape.Ungroup().MergeShapes(1)",
     "script.get_Shape() officeShape.Ungroup() officeRange.MergeShapes(I4:1,null)", "null"},
    {"MergeShapesWithAShape", nullptr, "(window.os = script.Shape).Ungroup().MergeShapes(1, os)",
     "script.get_Shape() officeShape.Ungroup() officeRange.MergeShapes(I4:1,officeShape)", "null"},
    {"MergeShapesWithANumberRefused", nullptr, "script.Shape.Ungroup().MergeShapes(1, 2)",
     "script.get_Shape() officeShape.Ungroup()", "refused"},
    {"FreeformNodesAdded", nullptr, "script.Shape.CanvasItems.BuildFreeform(1, 2, 3).AddNodes(0, 1, 2, 3)",
     "script.get_Shape() officeShape.get_CanvasItems() canvas.BuildFreeform(I4:1,R4:2,R4:3) "
     "builder.AddNodes(I4:0,I4:1,R4:2,R4:3,R4:0,R4:0,R4:0,R4:0)",
     "null"},
    {"FreeformNodesWithThreeRefused", nullptr, "script.Shape.CanvasItems.BuildFreeform(1, 2, 3).AddNodes(0, 1, 2)",
     "script.get_Shape() officeShape.get_CanvasItems() canvas.BuildFreeform(I4:1,R4:2,R4:3)", "refused"},
    {"FreeformConvertedToAShape", [](Drawing& d) { d.model.office_shape->SetLong("get_Id", 9); },
     "script.Shape.CanvasItems.BuildFreeform(1, 2, 3).ConvertToShape().Id",
     "script.get_Shape() officeShape.get_CanvasItems() officeShape.get_Id() canvas.BuildFreeform(I4:1,R4:2,R4:3) "
     "builder.ConvertToShape()",
     "number:9"},
    {"AdjustmentItemMakesNoHostCall", nullptr, "script.Shape.Adjustments.Item(1)",
     "script.get_Shape() officeShape.get_Adjustments()", "null"},
    {"NodePointsAsGiven", [](Drawing& d) { d.shape_node->SetLong("get_Points", 7); },
     "script.Shape.Nodes.Item(1).Points",
     "script.get_Shape() officeShape.get_Nodes() shapeNodes.Item(I4:1) shapeNode.get_Points()", "number:7"},
    {"SharedChildNodeAddedWithItsDefaults", nullptr, "script.Shape.Diagram.Nodes.Item(1).Children.AddNode()",
     "script.get_Shape() officeShape.get_Diagram() msoDiagram.get_Nodes() officeNodes.Item(I4:1) "
     "officeNode.get_Children() officeChildren.AddNode(I4:-1,I4:1)",
     "object"},
    {"SharedNodeMovedOntoAShapePassesNull", nullptr, "(window.os = script.Shape).Diagram.Nodes.Item(1).MoveNode(os, 2)",
     "script.get_Shape() officeShape.get_Diagram() msoDiagram.get_Nodes() officeNodes.Item(I4:1) "
     "officeNode.MoveNode(null,I4:2)",
     "null"},
    {"SharedNodeAddedWithItsDefaults", nullptr, "officeNode.AddNode()", "officeNode.AddNode(I4:2,I4:1)", "object"},
    {"SharedNodeAddedWithOne", nullptr, "officeNode.AddNode(1)", "officeNode.AddNode(I4:1,I4:1)", "object"},
    {"SharedNodeSwappedWithTrue", nullptr, "officeNode.SwapNode(officeNode)", "officeNode.SwapNode(officeNode,BOOL:-1)",
     "null"},
    {"SharedNodeSwappedWithFalse", nullptr, "officeNode.SwapNode(officeNode, false)",
     "officeNode.SwapNode(officeNode,BOOL:0)", "null"},
    {"SharedNodeSwapWithThreeRefused", nullptr, "officeNode.SwapNode(officeNode, true, 1)", "", "refused"},
    {"SharedNodeClonedWithItsDefault", nullptr, "officeNode.CloneNode(true, officeNode)",
     "officeNode.CloneNode(BOOL:-1,officeNode,I4:2)", "object"},
    {"SharedNodeClonedWithAllThree", nullptr, "officeNode.CloneNode(0, officeNode, '1')",
     "officeNode.CloneNode(BOOL:0,officeNode,I4:1)", "object"},
    {"SharedNodeCloneWithOneRefused", nullptr, "officeNode.CloneNode(true)", "", "refused"},
    {"SharedDiagramTypeWriteRefused", nullptr, "void (script.Shape.Diagram.Type = 1)",
     "script.get_Shape() officeShape.get_Diagram()", "refused"},
};

// Object arguments have three outcomes. For MergeShapes, an omitted shape goes as null, a real one
// as officeShape, and the number 2 is refused; an object of another kind, such as script for a
// layout or a shape for a node, goes as null. Select without an argument sends ERROR:80020004, the
// automation code for a missing optional parameter. AddNodes(0, 1, 2, 3) is filled up with four
// values of R4:0, while three arguments are too few.
INSTANTIATE_TEST_SUITE_P(SharedShapes, DrawingChainTest, ::testing::ValuesIn(kSharedShapes), CaseName());

// The shared shape collection of a chart adds charts and SmartArt graphics
// with the defaults of its omitted positions.
const ChainCase kSharedCollections[] = {
    {"ChartAddedWithItsDefaults", nullptr, "officeShapes.AddChart2()",
     "officeShapes.AddChart2(INT:-1,I4:-1,R4:-1,R4:-1,R4:-1,R4:-1,BOOL:-1)", "object"},
    {"ChartAddedWithStyleAndType", nullptr, "officeShapes.AddChart2(201, 51)",
     "officeShapes.AddChart2(INT:201,I4:51,R4:-1,R4:-1,R4:-1,R4:-1,BOOL:-1)", "object"},
    {"ChartAddedWithAllSeven", nullptr, "officeShapes.AddChart2(-1, 51, 1, 2, 3, 4, false)",
     "officeShapes.AddChart2(INT:-1,I4:51,R4:1,R4:2,R4:3,R4:4,BOOL:0)", "object"},
    {"ChartWithEightRefused", nullptr, "officeShapes.AddChart2(-1, 51, 1, 2, 3, 4, false, 1)", "", "refused"},
    {"ChartAddedIsASharedShape", [](Drawing& d) { d.model.office_shape->SetLong("get_Id", 5); },
     "officeShapes.AddChart2().Id",
     "officeShape.get_Id() officeShapes.AddChart2(INT:-1,I4:-1,R4:-1,R4:-1,R4:-1,R4:-1,BOOL:-1)", "number:5"},
    {"SmartArtAddedWithAGalleryLayout", nullptr, "officeShapes.AddSmartArt(app.SmartArtLayouts.Item(1))",
     "app.get_SmartArtLayouts() officeShapes.AddSmartArt(smartArtLayout,R4:-1,R4:-1,R4:-1,R4:-1) "
     "smartArtLayouts.Item(I4:1)",
     "object"},
    {"SmartArtAddedWithTwoPositions", nullptr, "officeShapes.AddSmartArt(app.SmartArtLayouts.Item(1), 10, '20')",
     "app.get_SmartArtLayouts() officeShapes.AddSmartArt(smartArtLayout,R4:10,R4:20,R4:-1,R4:-1) "
     "smartArtLayouts.Item(I4:1)",
     "object"},
    {"SmartArtWithAShapeForALayoutPassesNull", nullptr, "officeShapes.AddSmartArt(shape)",
     "officeShapes.AddSmartArt(null,R4:-1,R4:-1,R4:-1,R4:-1)", "object"},
    {"SmartArtWithoutALayoutRefused", nullptr, "officeShapes.AddSmartArt()", "", "refused"},
    {"SmartArtFromANumberRefused", nullptr, "officeShapes.AddSmartArt(1)", "", "refused"},
};

// AddChart2 accepts zero to seven arguments: AddChart2(201, 51) keeps both values, then sends
// R4:-1 four times and BOOL:-1 for the last flag. AddSmartArt must have a layout: any object is
// accepted, though one that is not a layout arrives as null, and a number is refused. In the
// gallery rows smartArtLayouts.Item(I4:1) runs before AddSmartArt but is listed after it, because
// officeShapes is registered earlier.
INSTANTIATE_TEST_SUITE_P(SharedCollections, DrawingChainTest, ::testing::ValuesIn(kSharedCollections), CaseName());

}  // namespace
}  // namespace objects_e2e
