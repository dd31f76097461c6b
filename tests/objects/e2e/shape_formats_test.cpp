// The formats, actions, links and tags of a shape, end to end: page scripts
// reach them from the model's shape and its shared-office shape (and the
// shared-office formats that no described member hands out yet from wrappers
// put on the page), and each case states what reached the host doubles and
// what the script saw.
#include <gtest/gtest.h>

#include "objects/families/office_factories.h"
#include "tests/objects/e2e/object_model_page.h"

namespace objects_e2e {
namespace {

namespace pres = hostom::pres;
namespace office = hostom::office;

// The format doubles, wired below the model's shape as a host hands them out
// and named in the model's calls after its own doubles.
struct FormatDoubles {
  // The model is used only while this constructor runs and is not stored. The double members below
  // are all built before the body starts, so the body can name and wire them at once without a
  // creation step.
  explicit FormatDoubles(ObjectModel& model);

  DoubleRef<pres::FillFormatDouble> fill;
  DoubleRef<pres::LineFormatDouble> line;
  // Shared by the fill's ForeColor, the line's ForeColor and the 3-D format's ExtrusionColor. A
  // logged color.get_RGB() therefore does not say which format gave the colour; the getter logged
  // on the format does, as in shape.get_Fill() fill.get_ForeColor() color.get_RGB().
  DoubleRef<pres::ColorFormatDouble> color;
  DoubleRef<pres::ThreeDFormatDouble> three_d;
  DoubleRef<pres::ConnectorFormatDouble> connector;
  DoubleRef<pres::TextEffectFormatDouble> text_effect;
  DoubleRef<pres::PictureFormatDouble> picture;
  DoubleRef<pres::ActionSettingsDouble> action_settings;
  // Returned for whatever index the script asks for. Item(1) and Item('2') both yield this double,
  // and only the logged argument, I4:1 or I4:2, tells the two requests apart.
  DoubleRef<pres::ActionSettingDouble> action_setting;
  DoubleRef<pres::HyperlinkDouble> hyperlink;
  DoubleRef<pres::OLEFormatDouble> ole;
  DoubleRef<pres::ObjectVerbsDouble> verbs;
  DoubleRef<pres::PlaceholderFormatDouble> placeholder;
  DoubleRef<pres::TagsDouble> tags;
  DoubleRef<pres::CustomerDataDouble> customer_data;
  // A shared-office object handed out by a presentation one: customer_data returns it from both
  // Item and Add, so a row that reads its Id crosses from one object model into the other.
  DoubleRef<office::CustomXMLPartDouble> xml_part;
  DoubleRef<office::GradientStopsDouble> stops;
  DoubleRef<office::GradientStopDouble> stop;
  // A different type from the presentation colour above. Gradient stops, the office fill, the
  // office line and the office shadow hand out this one double, so officeColor in a logged
  // argument list shows that the colour itself, and not null, reached the host.
  DoubleRef<office::ColorFormatDouble> office_color;
  DoubleRef<office::CropDouble> crop;
  DoubleRef<office::LineFormatDouble> office_line;
  DoubleRef<office::ShadowFormatDouble> office_shadow;
  // Put on the page as wrappers of their own (see the fixture).
  DoubleRef<office::FillFormatDouble> office_fill;
  DoubleRef<office::ThreeDFormatDouble> office_three_d;
  DoubleRef<office::ConnectorFormatDouble> office_connector;
  DoubleRef<office::TextEffectFormatDouble> office_text_effect;
  DoubleRef<office::CalloutFormatDouble> office_callout;
};

FormatDoubles::FormatDoubles(ObjectModel& model) {
  // Each name becomes the prefix of its double's calls in the expected strings. The order of
  // registration matters too: calls are listed double by double in this order, not by time across
  // doubles. For shape.Fill.ForeColor = shape.Line.ForeColor the script must read the line's
  // colour before it can write the fill's, yet the row expects fill.put_ForeColor(color) before
  // line.get_ForeColor(), because fill is added before line. Moving an Add call therefore changes
  // expected strings even when behaviour stays the same.
  model.Add("fill", fill);
  model.Add("line", line);
  model.Add("color", color);
  model.Add("threeD", three_d);
  model.Add("connector", connector);
  model.Add("textEffect", text_effect);
  model.Add("picture", picture);
  model.Add("actionSettings", action_settings);
  model.Add("actionSetting", action_setting);
  model.Add("hyperlink", hyperlink);
  model.Add("ole", ole);
  model.Add("verbs", verbs);
  model.Add("placeholder", placeholder);
  model.Add("tags", tags);
  model.Add("customerData", customer_data);
  model.Add("xmlPart", xml_part);
  model.Add("stops", stops);
  model.Add("stop", stop);
  model.Add("officeColor", office_color);
  model.Add("crop", crop);
  model.Add("officeLine", office_line);
  model.Add("officeShadow", office_shadow);
  model.Add("officeFill", office_fill);
  model.Add("officeThreeD", office_three_d);
  model.Add("officeConnector", office_connector);
  model.Add("officeTextEffect", office_text_effect);
  model.Add("officeCallout", office_callout);
  // The key is the host method as it appears in the log: get_ and the name for a property read,
  // the bare name for a method such as Item. The value is the object that call hands back, which
  // lets a script walk on to the next double.
  model.shape->SetObject("get_Fill", fill.unknown());
  model.shape->SetObject("get_Line", line.unknown());
  model.shape->SetObject("get_ThreeD", three_d.unknown());
  model.shape->SetObject("get_ConnectorFormat", connector.unknown());
  model.shape->SetObject("get_TextEffect", text_effect.unknown());
  model.shape->SetObject("get_PictureFormat", picture.unknown());
  model.shape->SetObject("get_ActionSettings", action_settings.unknown());
  model.shape->SetObject("get_OLEFormat", ole.unknown());
  model.shape->SetObject("get_PlaceholderFormat", placeholder.unknown());
  model.shape->SetObject("get_Tags", tags.unknown());
  model.shape->SetObject("get_CustomerData", customer_data.unknown());
  // Only ForeColor is wired for reading here. The rows write the fill's BackColor but do not read
  // it, so a row that reads it needs its own entry first.
  fill->SetObject("get_ForeColor", color.unknown());
  fill->SetObject("get_GradientStops", stops.unknown());
  line->SetObject("get_ForeColor", color.unknown());
  three_d->SetObject("get_ExtrusionColor", color.unknown());
  picture->SetObject("get_Crop", crop.unknown());
  action_settings->SetObject("Item", action_setting.unknown());
  action_setting->SetObject("get_Hyperlink", hyperlink.unknown());
  ole->SetObject("get_ObjectVerbs", verbs.unknown());
  customer_data->SetObject("Item", xml_part.unknown());
  customer_data->SetObject("Add", xml_part.unknown());
  stops->SetObject("Item", stop.unknown());
  stop->SetObject("get_Color", office_color.unknown());
  // BackColor is the readable colour of this fill and serves as the source value when rows write
  // colours to the office fill, line and shadow.
  office_fill->SetObject("get_BackColor", office_color.unknown());
  // Points back to the model's own shared-office shape, so reading BeginConnectedShape gives the
  // script an object without a further double.
  office_connector->SetObject("get_BeginConnectedShape", model.office_shape.unknown());
  // The line and shadow getters have to be in place before SetUp runs, because SetUp reads
  // script.Shape.Line and script.Shape.Shadow once and keeps the results as page globals.
  model.office_shape->SetObject("get_Line", office_line.unknown());
  model.office_shape->SetObject("get_Shadow", office_shadow.unknown());
  office_line->SetObject("get_ForeColor", office_color.unknown());
  office_shadow->SetObject("get_ForeColor", office_color.unknown());
}

using FormatCase = ModelCase<FormatDoubles>;

// Serves both the table rows and the two plain tests at the end. Only the TEST_P body may call
// GetParam(), since a TEST_F on this fixture has no parameter.
class ShapeFormatTest : public ObjectModelTest, public ::testing::WithParamInterface<FormatCase> {
 protected:
  // The base class is constructed first, so model_ exists when the doubles are named and wired
  // into it. All of this is finished before SetUp touches the page.
  ShapeFormatTest() : formats_(model_) {}

  void SetUp() override {
    ObjectModelTest::SetUp();
    // Each wrapper goes on the page under the same name its double has in the log, so a script's
    // officeFill.BackColor reads like the expected officeFill.get_BackColor(). As these objects do
    // not come from a getter chain, their rows expect no calls leading up to them.
    WrapInPage(page_, "officeFill", &WrapFactory<ZjVelFillFormat>, formats_.office_fill.unknown());
    WrapInPage(page_, "officeThreeD", &WrapFactory<ZjVelThreeDFormat>, formats_.office_three_d.unknown());
    WrapInPage(page_, "officeConnector", &WrapFactory<ZjVelConnectorFormat>, formats_.office_connector.unknown());
    WrapInPage(page_, "officeTextEffect", &WrapFactory<ZjVelTextEffectFormat>, formats_.office_text_effect.unknown());
    WrapInPage(page_, "officeCallout", &WrapFactory<ZjVelCalloutFormat>, formats_.office_callout.unknown());
    // These two are taken from the shared shape instead of being wrapped directly. Rows that start
    // at officeLine or officeShadow skip the path to them, while OfficeLineColorFromTheSharedShape
    // spells it out and so also expects script.get_Shape() and officeShape.get_Line().
    Run(page_, "window.officeLine = script.Shape.Line; window.officeShadow = script.Shape.Shadow;");
    // Drops the getter calls that the line above has just caused. Without this they would show up
    // in every row's log, and rows that expect an empty string, such as
    // OfficeLineColorFromAStringRefused, could not pass.
    model_.ClearCalls();
  }

  FormatDoubles formats_;
};

// A row holds a name, an optional step that prepares the doubles, the script, the expected calls
// and the expected result. Arguments are logged with their host type, so I4:1 and INT:1 are
// different expectations. Results read as type and value, as in number:7, or as object, null,
// undefined or refused. Writes are wrapped in void (...) because a JavaScript assignment otherwise
// yields its right-hand side. In a refused row the log stops at the objects reached on the way and
// lacks the refused member.
TEST_P(ShapeFormatTest, ReachesTheHostAsItsRowSays) { ExpectCase(GetParam(), formats_); }

// Fill, line, colour, 3-D, connector and text-effect formats of a shape.
const FormatCase kShapeFormats[] = {
    {"ForeColorRgbFromTheApplication", nullptr,
     "void (PresApplication().ActivePresentation.Slides.Item(1).Shapes.Item(1).Fill.ForeColor.RGB = 255)",
     "app.get_ActivePresentation() pres.get_Slides() slides.Item(I4:1) slide.get_Shapes() shapes.Item(I4:1) "
     "shape.get_Fill() fill.get_ForeColor() color.put_RGB(I4:255)",
     "undefined"},
    {"RgbRead", [](FormatDoubles& f) { f.color->SetLong("get_RGB", 0xFF00); }, "shape.Fill.ForeColor.RGB",
     "shape.get_Fill() fill.get_ForeColor() color.get_RGB()", "number:65280"},
    {"TintAndShadeWrittenAsAFloat", nullptr, "void (shape.Fill.ForeColor.TintAndShade = '0.5')",
     "shape.get_Fill() fill.get_ForeColor() color.put_TintAndShade(R4:0.5)", "undefined"},
    {"BrightnessReadWidened", [](FormatDoubles& f) { f.color->SetDouble("get_Brightness", 0.25); },
     "shape.Fill.ForeColor.Brightness", "shape.get_Fill() fill.get_ForeColor() color.get_Brightness()", "number:0.25"},
    {"ColorOfAnotherFormatQueried", nullptr, "void (shape.Fill.ForeColor = shape.Line.ForeColor)",
     "shape.get_Fill() shape.get_Line() fill.put_ForeColor(color) line.get_ForeColor()", "undefined"},
    {"ColorOfTheWrongInterfacePassesNull", nullptr, "void (shape.Fill.BackColor = shape)",
     "shape.get_Fill() fill.put_BackColor(null)", "undefined"},
    {"NullColorPassesNull", nullptr, "void (shape.Fill.ForeColor = null)", "shape.get_Fill() fill.put_ForeColor(null)",
     "undefined"},
    {"ColorFromANumberRefused", nullptr, "void (shape.Line.ForeColor = 5)", "shape.get_Line()", "refused"},
    {"ExtrusionDirectionSet", nullptr, "shape.ThreeD.SetExtrusionDirection('3')",
     "shape.get_ThreeD() threeD.SetExtrusionDirection(I4:3)", "null"},
    {"ExtrusionColorRead", nullptr, "shape.ThreeD.ExtrusionColor", "shape.get_ThreeD() threeD.get_ExtrusionColor()",
     "object"},
    {"ExtrusionColorWriteRefused", nullptr, "void (shape.ThreeD.ExtrusionColor = shape.Line.ForeColor)",
     "shape.get_ThreeD() shape.get_Line() line.get_ForeColor()", "refused"},
    {"ConnectQueriesTheShape", nullptr, "shape.ConnectorFormat.BeginConnect(shapes.Item(1), 1)",
     "shapes.Item(I4:1) shape.get_ConnectorFormat() connector.BeginConnect(shape,INT:1)", "null"},
    {"ConnectToAnotherClassPassesNull", nullptr, "shape.ConnectorFormat.EndConnect(slide, 2)",
     "shape.get_ConnectorFormat() connector.EndConnect(null,INT:2)", "null"},
    {"ConnectWithoutTheSiteRefused", nullptr, "shape.ConnectorFormat.BeginConnect(shape)",
     "shape.get_ConnectorFormat()", "refused"},
    {"TextEffectBoldIsANumber", nullptr, "void (shape.TextEffect.FontBold = true)",
     "shape.get_TextEffect() textEffect.put_FontBold(I4:-1)", "undefined"},
};

// The colour rows separate three outcomes of a write. An object with the right interface is passed
// on as color; null, or an object of another class such as shape, still reaches the host as null;
// a number is refused before any put call. A refused write does not stop the right-hand side from
// being evaluated, which is why ExtrusionColorWriteRefused still lists line.get_ForeColor().
// Booleans written to numeric properties become -1 for true, and 0xFF00 reads back as 65280.
INSTANTIATE_TEST_SUITE_P(ShapeFormats, ShapeFormatTest, ::testing::ValuesIn(kShapeFormats), CaseName());

// Actions, hyperlinks, OLE objects, placeholders, tags and customer data.
const FormatCase kActionsAndTags[] = {
    {"HyperlinkAddressOfAnAction", [](FormatDoubles& f) { f.hyperlink->SetString("get_Address", u"https://a.test/"); },
     "shape.ActionSettings.Item(1).Hyperlink.Address",
     "shape.get_ActionSettings() actionSettings.Item(I4:1) actionSetting.get_Hyperlink() hyperlink.get_Address()",
     "string:https://a.test/"},
    {"ActionFromANumericString", nullptr, "shape.ActionSettings.Item('2')",
     "shape.get_ActionSettings() actionSettings.Item(I4:2)", "object"},
    {"ActionFromAnotherStringRefused", nullptr, "shape.ActionSettings.Item('two')", "shape.get_ActionSettings()",
     "refused"},
    {"HyperlinkTypeWriteRefused", nullptr, "void (shape.ActionSettings.Item(1).Hyperlink.Type = 1)",
     "shape.get_ActionSettings() actionSettings.Item(I4:1) actionSetting.get_Hyperlink()", "refused"},
    {"NewDocumentTakesThreePositions", nullptr, "shape.ActionSettings.Item(1).Hyperlink.CreateNewDocument('f', 1)",
     "shape.get_ActionSettings() actionSettings.Item(I4:1) actionSetting.get_Hyperlink()", "refused"},
    {"TagAdded", nullptr, "shape.Tags.Add('k', 'v')", "shape.get_Tags() tags.Add(BSTR:'k',BSTR:'v')", "null"},
    {"TagAddWithOneStringRefused", nullptr, "shape.Tags.Add('k')", "shape.get_Tags()", "refused"},
    {"TagValueByNumber", [](FormatDoubles& f) { f.tags->SetString("Value", u"v"); }, "shape.Tags.Value(1)",
     "shape.get_Tags() tags.Value(INT:1)", "string:v"},
    {"TagNameByNumber", [](FormatDoubles& f) { f.tags->SetString("Name", u"K"); }, "shape.Tags.Name('1')",
     "shape.get_Tags() tags.Name(INT:1)", "string:K"},
    {"OleObjectIsNull", [](FormatDoubles& f) { f.ole->SetObject("get_Object", f.fill.unknown()); },
     "shape.OLEFormat.Object", "shape.get_OLEFormat() ole.get_Object()", "null"},
    {"DoVerbOmittedPassesZero", nullptr, "shape.OLEFormat.DoVerb()", "shape.get_OLEFormat() ole.DoVerb(INT:0)", "null"},
    {"DoVerbWithTwoRefused", nullptr, "shape.OLEFormat.DoVerb(1, 2)", "shape.get_OLEFormat()", "refused"},
    {"ObjectVerbIsAString", [](FormatDoubles& f) { f.verbs->SetString("Item", u"Edit"); },
     "shape.OLEFormat.ObjectVerbs.Item(1)", "shape.get_OLEFormat() ole.get_ObjectVerbs() verbs.Item(INT:1)",
     "string:Edit"},
    {"ObjectVerbWithoutItsNumberRefused", nullptr, "shape.OLEFormat.ObjectVerbs.Item()",
     "shape.get_OLEFormat() ole.get_ObjectVerbs()", "refused"},
    {"PlaceholderTypeWriteRefused", nullptr, "void (shape.PlaceholderFormat.Type = 1)", "shape.get_PlaceholderFormat()",
     "refused"},
    {"PlaceholderNameWritable", nullptr, "void (shape.PlaceholderFormat.Name = 'Title')",
     "shape.get_PlaceholderFormat() placeholder.put_Name(BSTR:'Title')", "undefined"},
    {"CustomerDataPartOfTheOtherModel", [](FormatDoubles& f) { f.xml_part->SetString("get_Id", u"{1}"); },
     "shape.CustomerData.Item('{1}').Id", "shape.get_CustomerData() customerData.Item(BSTR:'{1}') xmlPart.get_Id()",
     "string:{1}"},
    {"CustomerDataAddTakesNothing", nullptr, "shape.CustomerData.Add(1)", "shape.get_CustomerData()", "refused"},
};

// Numeric strings are converted while other strings are refused: ActionSettings.Item('2') passes
// I4:2, but Item('two') stops after get_ActionSettings(). Argument counts are checked too, so
// Tags.Add needs both strings and CustomerData.Add accepts none. DoVerb may be called without its
// argument and then passes INT:0, but not with two. OleObjectIsNull gives the host double a real
// object to return, which shows that the null seen by the script comes from the wrapper and not
// from the host.
INSTANTIATE_TEST_SUITE_P(ActionsAndTags, ShapeFormatTest, ::testing::ValuesIn(kActionsAndTags), CaseName());

// The shared-office fill, colour and formats, at their host slots.
const FormatCase kOfficeFormats[] = {
    {"GradientStopColorFromTheShape", [](FormatDoubles& f) { f.office_color->SetLong("get_RGB", 7); },
     "shape.Fill.GradientStops.Item(1).Color.RGB",
     "shape.get_Fill() fill.get_GradientStops() stops.Item(INT:1) stop.get_Color() officeColor.get_RGB()", "number:7"},
    {"SchemeColorWrittenAsInt", nullptr, "void (shape.Fill.GradientStops.Item(1).Color.SchemeColor = '3')",
     "shape.get_Fill() fill.get_GradientStops() stops.Item(INT:1) stop.get_Color() "
     "officeColor.put_SchemeColor(INT:3)",
     "undefined"},
    {"OfficeColorTypeWriteRefused", nullptr, "void (shape.Fill.GradientStops.Item(1).Color.Type = 1)",
     "shape.get_Fill() fill.get_GradientStops() stops.Item(INT:1) stop.get_Color()", "refused"},
    {"OfficeFillColorQueried", nullptr, "void (officeFill.ForeColor = officeFill.BackColor)",
     "officeFill.get_BackColor() officeFill.put_ForeColor(officeColor)", "undefined"},
    {"OfficeFillColorOfTheWrongInterfacePassesNull", nullptr, "void (officeFill.BackColor = shape)",
     "officeFill.put_BackColor(null)", "undefined"},
    {"OfficeGradientWithTwoRefused", nullptr, "officeFill.OneColorGradient(1, 2)", "", "refused"},
    {"OfficeGradientSecondPositionAsInt", nullptr, "officeFill.OneColorGradient(1, '2', 0.5)",
     "officeFill.OneColorGradient(I4:1,INT:2,R4:0.5)", "null"},
    {"GradientStopInsertedWithItsDefaults", nullptr, "shape.Fill.GradientStops.Insert(255, 0.5)",
     "shape.get_Fill() fill.get_GradientStops() stops.Insert(I4:255,R4:0.5,R4:0,INT:-1)", "null"},
    {"GradientStopInsertedWithAllFour", nullptr, "shape.Fill.GradientStops.Insert(255, 0.5, 0.25, '2')",
     "shape.get_Fill() fill.get_GradientStops() stops.Insert(I4:255,R4:0.5,R4:0.25,INT:2)", "null"},
    {"GradientStopInsertWithOneRefused", nullptr, "shape.Fill.GradientStops.Insert(255)",
     "shape.get_Fill() fill.get_GradientStops()", "refused"},
    {"GradientStopInsertWithFiveRefused", nullptr, "shape.Fill.GradientStops.Insert(255, 0.5, 0, 1, 0)",
     "shape.get_Fill() fill.get_GradientStops()", "refused"},
    {"GradientStopInserted2WithItsDefaults", nullptr, "shape.Fill.GradientStops.Insert2(255, 0.5)",
     "shape.get_Fill() fill.get_GradientStops() stops.Insert2(I4:255,R4:0.5,R4:0,INT:-1,R4:0)", "null"},
    {"GradientStopInsert2WithSixRefused", nullptr, "shape.Fill.GradientStops.Insert2(255, 0.5, 0, 1, 0, 0)",
     "shape.get_Fill() fill.get_GradientStops()", "refused"},
    {"GradientStopDeletedLast", nullptr, "shape.Fill.GradientStops.Delete()",
     "shape.get_Fill() fill.get_GradientStops() stops.Delete(INT:-1)", "null"},
    {"GradientStopDeletedByIndex", nullptr, "shape.Fill.GradientStops.Delete('2')",
     "shape.get_Fill() fill.get_GradientStops() stops.Delete(INT:2)", "null"},
    {"CropOfThePresentationPicture", nullptr, "void (shape.PictureFormat.Crop.ShapeLeft = 2.5)",
     "shape.get_PictureFormat() picture.get_Crop() crop.put_ShapeLeft(R4:2.5)", "undefined"},
    {"OfficeExtrusionDirection", nullptr, "officeThreeD.SetExtrusionDirection(2)",
     "officeThreeD.SetExtrusionDirection(I4:2)", "null"},
    {"OfficeContourColorWriteRefused", nullptr, "void (officeThreeD.ContourColor = officeFill.BackColor)",
     "officeFill.get_BackColor()", "refused"},
    {"OfficeConnectQueriesTheSharedShape", nullptr, "officeConnector.BeginConnect(script.Shape, 1)",
     "script.get_Shape() officeConnector.BeginConnect(officeShape,INT:1)", "null"},
    {"OfficeConnectToAnotherClassPassesNull", nullptr, "officeConnector.EndConnect(shape, 2)",
     "officeConnector.EndConnect(null,INT:2)", "null"},
    {"OfficeConnectWithoutTheSiteRefused", nullptr, "officeConnector.BeginConnect(script.Shape)", "script.get_Shape()",
     "refused"},
    {"OfficeConnectedShape", nullptr, "officeConnector.BeginConnectedShape",
     "officeConnector.get_BeginConnectedShape()", "object"},
    {"OfficeTextEffectTextFromANumber", nullptr, "void (officeTextEffect.Text = 5)",
     "officeTextEffect.put_Text(BSTR:'5')", "undefined"},
    {"OfficeTextEffectItalicIsANumber", [](FormatDoubles& f) { f.office_text_effect->SetLong("get_FontItalic", -1); },
     "officeTextEffect.FontItalic", "officeTextEffect.get_FontItalic()", "number:-1"},
    {"OfficeLineColorFromTheSharedShape", nullptr, "void (script.Shape.Line.BackColor = officeFill.BackColor)",
     "script.get_Shape() officeShape.get_Line() officeLine.put_BackColor(officeColor) officeFill.get_BackColor()",
     "undefined"},
    {"OfficeLineForeColorQueried", nullptr, "void (officeLine.ForeColor = officeShadow.ForeColor)",
     "officeLine.put_ForeColor(officeColor) officeShadow.get_ForeColor()", "undefined"},
    {"OfficeLineColorOfTheWrongInterfacePassesNull", nullptr, "void (officeLine.BackColor = shape)",
     "officeLine.put_BackColor(null)", "undefined"},
    {"OfficeLineNullColorPassesNull", nullptr, "void (officeLine.ForeColor = null)", "officeLine.put_ForeColor(null)",
     "undefined"},
    {"OfficeLineColorFromAStringRefused", nullptr, "void (officeLine.ForeColor = 'red')", "", "refused"},
    {"OfficeShadowColorQueried", nullptr, "void (officeShadow.ForeColor = officeLine.ForeColor)",
     "officeLine.get_ForeColor() officeShadow.put_ForeColor(officeColor)", "undefined"},
    {"OfficeShadowColorOfTheWrongInterfacePassesNull", nullptr, "void (officeShadow.ForeColor = slide)",
     "officeShadow.put_ForeColor(null)", "undefined"},
    {"OfficeShadowColorFromANumberRefused", nullptr, "void (officeShadow.ForeColor = 5)", "", "refused"},
    {"OfficeShadowOffsetIncremented", nullptr, "officeShadow.IncrementOffsetX('1.5')",
     "officeShadow.IncrementOffsetX(R4:1.5)", "null"},
    {"OfficeShadowOffsetWithoutArgumentRefused", nullptr, "officeShadow.IncrementOffsetY()", "", "refused"},
    {"OfficeCalloutLengthTakesNothing", nullptr, "officeCallout.AutomaticLength(1)", "", "refused"},
    {"OfficeCalloutDropWidened", [](FormatDoubles& f) { f.office_callout->SetDouble("get_Drop", 1.5); },
     "officeCallout.Drop", "officeCallout.get_Drop()", "number:1.5"},
};

// Insert takes two to four arguments and fills the missing ones with R4:0 and INT:-1, so
// Insert(255, 0.5) arrives as (I4:255,R4:0.5,R4:0,INT:-1). Insert2 appends one more value, R4:0 by
// default, and Delete() without an index passes INT:-1. The fractions used, such as 0.5 and 0.25,
// are exact in a float, so narrowing changes no digit; 0.1 would not be. The two connector rows
// show that the shared connector accepts script.Shape but turns the presentation shape into null.
INSTANTIATE_TEST_SUITE_P(OfficeFormats, ShapeFormatTest, ::testing::ValuesIn(kOfficeFormats), CaseName());

// A colour written is queried, handed to the host and released: the wrapper
// keeps no reference to it.
TEST_F(ShapeFormatTest, AColourWrittenIsNotKept) {
  // The line hands out the same color double that is passed to the helper, so the object examined
  // is the one the script writes. If the line were wired to another colour, the check would look
  // at an object the statement never touches.
  ExpectWrittenValueNotKept(*formats_.color.get(), "shape.Fill.ForeColor = shape.Line.ForeColor;");
}

// The same for the colours of a shared line and shadow.
TEST_F(ShapeFormatTest, AnOfficeLineOrShadowColourWrittenIsNotKept) {
  // All three members are tried on one page with the same colour double as the written value. The
  // trace adds the member's name to a failure, which would otherwise not show which pass it came
  // from.
  for (const char* member : {"officeLine.ForeColor", "officeLine.BackColor", "officeShadow.ForeColor"}) {
    SCOPED_TRACE(member);
    // The conversion to std::string is needed because two C strings cannot be joined with +. The
    // first pass runs officeLine.ForeColor = officeFill.BackColor; and the fill's BackColor is
    // wired to the office_color double given as the first argument.
    ExpectWrittenValueNotKept(*formats_.office_color.get(), std::string(member) + " = officeFill.BackColor;");
  }
}

}  // namespace
}  // namespace objects_e2e
