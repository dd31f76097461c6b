// SmartArt graphics, their galleries and the document theme of the shared
// office model, end to end: page scripts reach a graphic from a slide's
// shape, the layout, quick-style and colour galleries from the application,
// and the theme from the slide master, over host doubles on the real engine
// and host threads. Each case states what reached the doubles and what the
// script saw.
#include <gtest/gtest.h>

#include "objects/all_classes.h"
#include "tests/objects/e2e/object_model_page.h"

namespace objects_e2e {
namespace {

namespace pres = hostom::pres;
namespace office = hostom::office;

// The SmartArt and theme doubles, wired below the model's application,
// presentation, slide and shape as a host hands them out, and named in the
// model's calls after its own doubles.
struct GraphicDoubles {
  // The body runs after all members are built, including the doubles declared further down, so it
  // may use them freely. From here on the page's model is reached through the model member.
  explicit GraphicDoubles(ObjectModel& the_model) : model(the_model) {
    // Registration order decides the order of the expected calls, which are grouped by double and
    // not sorted by time. As nodes is added before node, the script node.Nodes.Count is expected
    // as nodes.get_Count() node.get_Nodes(), although the collection has to be fetched before it
    // can be counted. A new double is best added at the end, where it leaves the relative order of
    // the existing ones alone.
    model.Add("smartArt", smart_art);
    model.Add("nodes", nodes);
    model.Add("node", node);
    model.Add("nodeShapes", node_shapes);
    model.Add("nodeFrame", node_frame);
    model.Add("layouts", layouts);
    model.Add("layout", layout);
    model.Add("quickStyles", quick_styles);
    model.Add("quickStyle", quick_style);
    model.Add("colors", colors);
    model.Add("color", color);
    model.Add("master", master);
    model.Add("theme", theme);
    model.Add("colorScheme", color_scheme);
    model.Add("themeColor", theme_color);
    model.Add("fontScheme", font_scheme);
    model.Add("fonts", fonts);
    model.Add("themeFont", theme_font);
    model.Add("effectScheme", effect_scheme);
    model.shape->SetObject("get_SmartArt", smart_art.unknown());
    // AllNodes and Nodes hand out the same collection, so a row tells them apart only by the
    // getter logged on smartArt.
    smart_art->SetObject("get_AllNodes", nodes.unknown());
    smart_art->SetObject("get_Nodes", nodes.unknown());
    smart_art->SetObject("get_Layout", layout.unknown());
    smart_art->SetObject("get_QuickStyle", quick_style.unknown());
    smart_art->SetObject("get_Color", color.unknown());
    // Item and Add both return the single node double. NodesAddGivesTheNewNode therefore proves
    // that the result of Add is wrapped and usable, not that it differs from a node already there.
    nodes->SetObject("Item", node.unknown());
    nodes->SetObject("Add", node.unknown());
    // The node is its own new neighbour and its own parent. In node.ParentNode.Level both calls
    // are logged on node, and the level read is the one set on this same double.
    node->SetObject("AddNode", node.unknown());
    node->SetObject("get_ParentNode", node.unknown());
    node->SetObject("get_Nodes", nodes.unknown());
    // A node's shapes and text frame are shared-office types, and their rows read one property of
    // each to show that the wrapper handed out really reaches that double.
    node->SetObject("get_Shapes", node_shapes.unknown());
    node->SetObject("get_TextFrame2", node_frame.unknown());
    model.app->SetObject("get_SmartArtLayouts", layouts.unknown());
    model.app->SetObject("get_SmartArtQuickStyles", quick_styles.unknown());
    model.app->SetObject("get_SmartArtColors", colors.unknown());
    // A gallery hands out the same layout, quick style or colour double that the graphic itself
    // returns. An entry written to the graphic is thus logged under the same name wherever it came
    // from, as in smartArt.put_Layout(layout).
    layouts->SetObject("Item", layout.unknown());
    quick_styles->SetObject("Item", quick_style.unknown());
    colors->SetObject("Item", color.unknown());

    // The theme is reached through the presentation's slide master, a presentation object whose
    // get_Theme crosses into the shared-office model.
    model.pres->SetObject("get_SlideMaster", master.unknown());
    master->SetObject("get_Theme", theme.unknown());
    // The slide and the theme share one colour scheme double, so values set on it are seen by both
    // paths and only the getter before it differs.
    model.slide->SetObject("get_ThemeColorScheme", color_scheme.unknown());
    theme->SetObject("get_ThemeColorScheme", color_scheme.unknown());
    theme->SetObject("get_ThemeFontScheme", font_scheme.unknown());
    theme->SetObject("get_ThemeEffectScheme", effect_scheme.unknown());
    // Colors has no get_ prefix because it is a method that takes an index. The same theme_color
    // comes back for every index, so Colors(5) and Colors(1) differ only in the logged I4
    // argument.
    color_scheme->SetObject("Colors", theme_color.unknown());
    // Major and minor fonts share one collection double. A row shows which was asked for by
    // get_MajorFont() or get_MinorFont() on fontScheme, since the calls on fonts look the same for
    // both.
    font_scheme->SetObject("get_MajorFont", fonts.unknown());
    font_scheme->SetObject("get_MinorFont", fonts.unknown());
    fonts->SetObject("Item", theme_font.unknown());
  }

  ObjectModel& model;  // the page's model, which hands out the first of these
  DoubleRef<office::SmartArtDouble> smart_art;
  DoubleRef<office::SmartArtNodesDouble> nodes;
  DoubleRef<office::SmartArtNodeDouble> node;
  DoubleRef<office::ShapeRangeDouble> node_shapes;
  DoubleRef<office::TextFrame2Double> node_frame;
  DoubleRef<office::SmartArtLayoutsDouble> layouts;
  DoubleRef<office::SmartArtLayoutDouble> layout;
  DoubleRef<office::SmartArtQuickStylesDouble> quick_styles;
  DoubleRef<office::SmartArtQuickStyleDouble> quick_style;
  DoubleRef<office::SmartArtColorsDouble> colors;
  DoubleRef<office::SmartArtColorDouble> color;
  DoubleRef<pres::MasterDouble> master;
  DoubleRef<office::OfficeThemeDouble> theme;
  DoubleRef<office::ThemeColorSchemeDouble> color_scheme;
  DoubleRef<office::ThemeColorDouble> theme_color;
  DoubleRef<office::ThemeFontSchemeDouble> font_scheme;
  DoubleRef<office::ThemeFontsDouble> fonts;
  DoubleRef<office::ThemeFontDouble> theme_font;
  DoubleRef<office::ThemeEffectSchemeDouble> effect_scheme;
};

using GraphicCase = ModelCase<GraphicDoubles>;

// The rows run through TEST_P and the two tests at the end through TEST_F; the latter have no
// parameter and must not call GetParam().
class SmartArtThemeTest : public ObjectModelTest, public ::testing::WithParamInterface<GraphicCase> {
 protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    // The statements depend on one another: node is read from smartArt, and the three schemes from
    // theme, so their order has to stay. Keeping the wrappers as globals lets a row start at node
    // or colorScheme without the path leading there. The galleries are not kept, which is why
    // their rows begin with a getter on app such as app.get_SmartArtLayouts().
    Run(page_,
        "window.smartArt = shape.SmartArt; window.node = smartArt.AllNodes.Item(1);"
        "window.theme = pres.SlideMaster.Theme; window.colorScheme = theme.ThemeColorScheme;"
        "window.fontScheme = theme.ThemeFontScheme; window.effectScheme = theme.ThemeEffectScheme;");
    // Forgets the getters run by the script above, so that a row's log holds only its own calls
    // and a refused call on a global can expect an empty string.
    model_.ClearCalls();
  }

  // Initialised after the base class has built model_ and before SetUp runs, so the getters that
  // SetUp's script calls are already wired. Being a member of the derived class it is also
  // destroyed before model_, which keeps its stored reference valid for its whole life.
  GraphicDoubles doubles_{model_};
};

// A row's preparation step is not run by SetUp, so the page globals already exist when it changes
// a double. ThemeOfAFailedReadIsUndefined relies on this: it makes master's get_Theme fail only
// after the theme global has been read, then reads the property afresh.
TEST_P(SmartArtThemeTest, ReachesTheHostAsItsRowSays) { ExpectCase(GetParam(), doubles_); }

// A graphic, its nodes and the objects a node hands out.
const GraphicCase kSmartArt[] = {
    {"ChainFromTheApplicationToANode", [](GraphicDoubles& d) { d.node->SetLong("get_Level", 2); },
     "PresApplication().ActivePresentation.Slides.Item(1).Shapes.Item(1).SmartArt.AllNodes.Item(1).Level",
     "app.get_ActivePresentation() pres.get_Slides() slides.Item(I4:1) slide.get_Shapes() shapes.Item(I4:1) "
     "shape.get_SmartArt() smartArt.get_AllNodes() nodes.Item(I4:1) node.get_Level()",
     "number:2"},
    {"NodeItemByName", nullptr, "smartArt.Nodes.Item('first')", "smartArt.get_Nodes() nodes.Item(BSTR:'first')",
     "object"},
    {"NodeItemWithoutArgumentRefused", nullptr, "smartArt.Nodes.Item()", "smartArt.get_Nodes()", "refused"},
    {"NodeCount", [](GraphicDoubles& d) { d.nodes->SetLong("get_Count", 4); }, "smartArt.Nodes.Count",
     "smartArt.get_Nodes() nodes.get_Count()", "number:4"},
    {"NodesAddGivesTheNewNode", [](GraphicDoubles& d) { d.node->SetLong("get_Type", 1); }, "smartArt.Nodes.Add().Type",
     "smartArt.get_Nodes() nodes.Add() node.get_Type()", "number:1"},
    {"NodesAddWithAnArgumentRefused", nullptr, "smartArt.Nodes.Add(1)", "smartArt.get_Nodes()", "refused"},
    {"ReverseWrittenAsALong", nullptr, "void (smartArt.Reverse = '1')", "smartArt.put_Reverse(I4:1)", "undefined"},
    {"ResetTakesNothing", nullptr, "smartArt.Reset()", "smartArt.Reset()", "null"},
    {"ResetWithAnArgumentRefused", nullptr, "smartArt.Reset(1)", "", "refused"},
    {"AddNodeWithoutArgumentsPassesOnes", nullptr, "node.AddNode()", "node.AddNode(I4:1,I4:1)", "object"},
    {"AddNodeWithOnePassesOneSecond", nullptr, "node.AddNode(2)", "node.AddNode(I4:2,I4:1)", "object"},
    {"AddNodeWithTwo", nullptr, "node.AddNode('3', 4)", "node.AddNode(I4:3,I4:4)", "object"},
    {"AddNodeWithThreeRefused", nullptr, "node.AddNode(1, 1, 1)", "", "refused"},
    {"NodeMethodsInTheirSlots", nullptr,
     "(node.Delete(), node.Promote(), node.Demote(), node.Larger(), node.Smaller(), node.ReorderUp(), "
     "node.ReorderDown())",
     "node.Delete() node.Promote() node.Demote() node.Larger() node.Smaller() node.ReorderUp() node.ReorderDown()",
     "null"},
    {"NodeMethodWithAnArgumentRefused", nullptr, "node.Promote(1)", "", "refused"},
    {"OrgChartLayoutWritten", nullptr, "void (node.OrgChartLayout = 2)", "node.put_OrgChartLayout(I4:2)", "undefined"},
    {"OrgChartLayoutRead", [](GraphicDoubles& d) { d.node->SetLong("get_OrgChartLayout", 3); }, "node.OrgChartLayout",
     "node.get_OrgChartLayout()", "number:3"},
    {"HiddenIsANumber", [](GraphicDoubles& d) { d.node->SetLong("get_Hidden", -1); }, "node.Hidden",
     "node.get_Hidden()", "number:-1"},
    {"LevelWriteRefused", nullptr, "void (node.Level = 1)", "", "refused"},
    {"ParentNodeIsANode", [](GraphicDoubles& d) { d.node->SetLong("get_Level", 1); }, "node.ParentNode.Level",
     "node.get_ParentNode() node.get_Level()", "number:1"},
    {"ChildNodesOfANode", nullptr, "node.Nodes.Count", "nodes.get_Count() node.get_Nodes()", "number:0"},
    {"NodeShapesAreASharedRange", [](GraphicDoubles& d) { d.node_shapes->SetLong("get_Count", 2); },
     "node.Shapes.Count", "node.get_Shapes() nodeShapes.get_Count()", "number:2"},
    {"NodeTextFrameIsTheSharedFrame", [](GraphicDoubles& d) { d.node_frame->SetLong("get_HasText", -1); },
     "node.TextFrame2.HasText", "node.get_TextFrame2() nodeFrame.get_HasText()", "number:-1"},
};

// Item passes a number as I4 and a string as BSTR, so 'first' is left for the host to look up,
// whereas AddNode converts '3' to I4:3. AddNode fills missing arguments with 1, making AddNode(2)
// arrive as (I4:2,I4:1), and refuses a third. The comma expression in NodeMethodsInTheirSlots runs
// seven methods but yields only the last result, hence one null. ChildNodesOfANode prepares
// nothing and expects 0, the count of a double with no value set.
INSTANTIATE_TEST_SUITE_P(SmartArt, SmartArtThemeTest, ::testing::ValuesIn(kSmartArt), CaseName());

// The three galleries and a graphic's layout, quick style and colour, whose
// writes query the value for the entry's own interface.
const GraphicCase kGalleries[] = {
    {"LayoutNameFromTheApplication", [](GraphicDoubles& d) { d.layout->SetString("get_Name", u"Basic Block List"); },
     "PresApplication().SmartArtLayouts.Item(1).Name", "app.get_SmartArtLayouts() layouts.Item(I4:1) layout.get_Name()",
     "string:Basic Block List"},
    {"LayoutItemByIdString", nullptr, "app.SmartArtLayouts.Item('urn:list')",
     "app.get_SmartArtLayouts() layouts.Item(BSTR:'urn:list')", "object"},
    {"LayoutItemWithoutArgumentRefused", nullptr, "app.SmartArtLayouts.Item()", "app.get_SmartArtLayouts()", "refused"},
    {"LayoutItemWithTwoRefused", nullptr, "app.SmartArtLayouts.Item(1, 2)", "app.get_SmartArtLayouts()", "refused"},
    {"LayoutCount", [](GraphicDoubles& d) { d.layouts->SetLong("get_Count", 134); }, "app.SmartArtLayouts.Count",
     "app.get_SmartArtLayouts() layouts.get_Count()", "number:134"},
    {"LayoutIdAndCategory",
     [](GraphicDoubles& d) {
       // Both values are needed because this row reads two properties in one script. The script
       // stores the layout in window.l, so get_Layout() is expected once, and joins the two
       // strings into urn:list/list.
       d.layout->SetString("get_Id", u"urn:list");
       d.layout->SetString("get_Category", u"list");
     },
     "(window.l = smartArt.Layout).Id + '/' + l.Category",
     "smartArt.get_Layout() layout.get_Id() layout.get_Category()", "string:urn:list/list"},
    {"QuickStyleDescriptionFromTheGallery",
     [](GraphicDoubles& d) { d.quick_style->SetString("get_Description", u"flat"); },
     "app.SmartArtQuickStyles.Item(2).Description",
     "app.get_SmartArtQuickStyles() quickStyles.Item(I4:2) quickStyle.get_Description()", "string:flat"},
    {"QuickStyleCount", [](GraphicDoubles& d) { d.quick_styles->SetLong("get_Count", 14); },
     "app.SmartArtQuickStyles.Count", "app.get_SmartArtQuickStyles() quickStyles.get_Count()", "number:14"},
    {"ColorIdFromTheGallery", [](GraphicDoubles& d) { d.color->SetString("get_Id", u"urn:accent1"); },
     "app.SmartArtColors.Item('urn:accent1').Id",
     "app.get_SmartArtColors() colors.Item(BSTR:'urn:accent1') color.get_Id()", "string:urn:accent1"},
    {"ColorCount", [](GraphicDoubles& d) { d.colors->SetLong("get_Count", 8); }, "app.SmartArtColors.Count",
     "app.get_SmartArtColors() colors.get_Count()", "number:8"},
    {"ColorNameWriteRefused", nullptr, "void (app.SmartArtColors.Item(1).Name = 'x')",
     "app.get_SmartArtColors() colors.Item(I4:1)", "refused"},
    {"LayoutWrittenWithAGalleryEntry", nullptr, "void (smartArt.Layout = app.SmartArtLayouts.Item(1))",
     "app.get_SmartArtLayouts() smartArt.put_Layout(layout) layouts.Item(I4:1)", "undefined"},
    {"QuickStyleWrittenWithAnotherGraphicsStyle", nullptr, "void (smartArt.QuickStyle = smartArt.QuickStyle)",
     "smartArt.get_QuickStyle() smartArt.put_QuickStyle(quickStyle)", "undefined"},
    {"ColorWrittenWithAGalleryEntry", nullptr, "void (smartArt.Color = app.SmartArtColors.Item(1))",
     "app.get_SmartArtColors() smartArt.put_Color(color) colors.Item(I4:1)", "undefined"},
    {"ColorOfTheWrongInterfacePassesNull", nullptr, "void (smartArt.Color = smartArt.Layout)",
     "smartArt.get_Layout() smartArt.put_Color(null)", "undefined"},
    {"LayoutWrittenWithAShapePassesNull", nullptr, "void (smartArt.Layout = shape)", "smartArt.put_Layout(null)",
     "undefined"},
    {"QuickStyleFromAStringRefused", nullptr, "void (smartArt.QuickStyle = 'x')", "", "refused"},
    {"LayoutFromANumberRefused", nullptr, "void (smartArt.Layout = 1)", "", "refused"},
};

// Item needs exactly one argument in the layout gallery; none and two are both refused once the
// gallery has been fetched. The write rows keep two failures apart: an object of another class,
// such as a layout written to Color, is accepted and reaches the host as null, while a string or
// number is refused with no put call. LayoutWrittenWithAGalleryEntry lists put_Layout before
// layouts.Item only because smartArt is registered first; the entry is fetched before it is
// written.
INSTANTIATE_TEST_SUITE_P(Galleries, SmartArtThemeTest, ::testing::ValuesIn(kGalleries), CaseName());

// The theme of a master, its colour, font and effect schemes.
const GraphicCase kThemes[] = {
    {"ChainFromTheApplicationToAThemeColor", [](GraphicDoubles& d) { d.theme_color->SetLong("get_RGB", 0x00FF00); },
     "PresApplication().ActivePresentation.SlideMaster.Theme.ThemeColorScheme.Colors(5).RGB",
     "app.get_ActivePresentation() pres.get_SlideMaster() master.get_Theme() theme.get_ThemeColorScheme() "
     "colorScheme.Colors(I4:5) themeColor.get_RGB()",
     "number:65280"},
    {"ColorSchemeOfASlide", [](GraphicDoubles& d) { d.color_scheme->SetLong("get_Count", 12); },
     "slide.ThemeColorScheme.Count", "slide.get_ThemeColorScheme() colorScheme.get_Count()", "number:12"},
    {"ColorsFromANumericString", nullptr, "colorScheme.Colors('2')", "colorScheme.Colors(I4:2)", "object"},
    {"ColorsWithoutArgumentRefused", nullptr, "colorScheme.Colors()", "", "refused"},
    {"ThemeColorRgbWritten", nullptr, "void (colorScheme.Colors(1).RGB = 255)",
     "colorScheme.Colors(I4:1) themeColor.put_RGB(I4:255)", "undefined"},
    {"ThemeColorIndexRead", [](GraphicDoubles& d) { d.theme_color->SetLong("get_ThemeColorSchemeIndex", 5); },
     "colorScheme.Colors(5).ThemeColorSchemeIndex", "colorScheme.Colors(I4:5) themeColor.get_ThemeColorSchemeIndex()",
     "number:5"},
    {"ThemeColorIndexWriteRefused", nullptr, "void (colorScheme.Colors(1).ThemeColorSchemeIndex = 2)",
     "colorScheme.Colors(I4:1)", "refused"},
    {"CustomColorIsTheHostsValue", [](GraphicDoubles& d) { d.color_scheme->SetLong("GetCustomColor", 0x123456); },
     "colorScheme.GetCustomColor('Brand')", "colorScheme.GetCustomColor(BSTR:'Brand')", "number:1193046"},
    {"CustomColorOfAFailedCallIsNull", [](GraphicDoubles& d) { d.color_scheme->SetLong("GetCustomColor", 7, E_FAIL); },
     "colorScheme.GetCustomColor('Brand')", "colorScheme.GetCustomColor(BSTR:'Brand')", "null"},
    {"ColorSchemeLoaded", nullptr, "colorScheme.Load('c:/themes/colors.xml')",
     "colorScheme.Load(BSTR:'c:/themes/colors.xml')", "null"},
    {"ColorSchemeSavedUnderANumber", nullptr, "colorScheme.Save(5)", "colorScheme.Save(BSTR:'5')", "null"},
    {"ColorSchemeSaveWithTwoRefused", nullptr, "colorScheme.Save('a', 'b')", "", "refused"},
    {"ThemeFontName", [](GraphicDoubles& d) { d.theme_font->SetString("get_Name", u"Calibri Light"); },
     "fontScheme.MajorFont.Item(1).Name", "fontScheme.get_MajorFont() fonts.Item(I4:1) themeFont.get_Name()",
     "string:Calibri Light"},
    {"ThemeFontNameWritten", nullptr, "void (fontScheme.MinorFont.Item('2').Name = 'Arial')",
     "fontScheme.get_MinorFont() fonts.Item(I4:2) themeFont.put_Name(BSTR:'Arial')", "undefined"},
    {"ThemeFontsCount", [](GraphicDoubles& d) { d.fonts->SetLong("get_Count", 3); }, "fontScheme.MinorFont.Count",
     "fontScheme.get_MinorFont() fonts.get_Count()", "number:3"},
    {"ThemeFontsItemByNameRefused", nullptr, "fontScheme.MajorFont.Item('Latin')", "fontScheme.get_MajorFont()",
     "refused"},
    {"ThemeFontsItemWithTwoRefused", nullptr, "fontScheme.MajorFont.Item(1, 2)", "fontScheme.get_MajorFont()",
     "refused"},
    {"FontSchemeLoadedAndSaved", nullptr, "(fontScheme.Load('f.xml'), fontScheme.Save('g.xml'))",
     "fontScheme.Load(BSTR:'f.xml') fontScheme.Save(BSTR:'g.xml')", "null"},
    {"FontSchemeLoadWithoutArgumentRefused", nullptr, "fontScheme.Load()", "", "refused"},
    {"EffectSchemeLoaded", nullptr, "effectScheme.Load('e.xml')", "effectScheme.Load(BSTR:'e.xml')", "null"},
    {"EffectSchemeHasOnlyLoad", nullptr, "Object.keys(effectScheme).join()", "", "string:InnerJSApiBase,Load"},
    {"ThemeSchemeWriteRefused", nullptr, "void (theme.ThemeColorScheme = colorScheme)", "", "refused"},
    {"ThemeFontSchemeOfTheMaster", nullptr, "pres.SlideMaster.Theme.ThemeFontScheme",
     "pres.get_SlideMaster() master.get_Theme() theme.get_ThemeFontScheme()", "object"},
    {"ThemeOfAFailedReadIsUndefined", [](GraphicDoubles& d) { d.master->SetObject("get_Theme", nullptr, E_FAIL); },
     "pres.SlideMaster.Theme", "pres.get_SlideMaster() master.get_Theme()", "undefined"},
};

// Failures look different to the script by kind of member: a failed method call gives null, even
// though GetCustomColor is set up with the value 7 beside E_FAIL, while a failed property read
// gives undefined. A successful custom colour is passed through as a plain number, 0x123456
// reading as 1193046. Theme fonts take numeric strings but refuse names, unlike the SmartArt
// nodes. EffectSchemeHasOnlyLoad compares the full list of keys in order, so adding an enumerable
// member to that wrapper breaks the row.
INSTANTIATE_TEST_SUITE_P(Themes, SmartArtThemeTest, ::testing::ValuesIn(kThemes), CaseName());

// The master's theme is made by the shared-office factory: its wrapper is
// the shared theme class, whose three members its page's table holds.
TEST_F(SmartArtThemeTest, TheMastersThemeIsTheSharedOfficeTheme) {
  // The global theme was read through the master in SetUp, so this looks at the wrapper the normal
  // path produces. The cast gives null for a wrapper of another class, and the failed expectation
  // is then recorded without ending the test, so the count below is still checked.
  InspectWrapper(page_, "theme",
                 [](ZJSApiBase* wrapper) { EXPECT_NE(dynamic_cast<ZjVelOfficeTheme*>(wrapper), nullptr); });
  // The count covers the colour, font and effect schemes that SetUp reads from the theme. It is
  // exact, so adding or dropping a member of the class means changing this number as well.
  EXPECT_EQ(MemberCountInPage(page_, "ZjVelOfficeTheme"), 3);
}

// A gallery entry written to a graphic is queried, handed to the host and
// released: the wrapper keeps no reference to it.
TEST_F(SmartArtThemeTest, ALayoutWrittenIsNotKept) {
  // The gallery's Item is wired to return the layout double given here as the first argument, so
  // the object examined is the very one that the assignment passes to put_Layout.
  ExpectWrittenValueNotKept(*doubles_.layout.get(), "smartArt.Layout = app.SmartArtLayouts.Item(1);");
}

}  // namespace
}  // namespace objects_e2e
