// The member rules of the generated wrapper classes, end to end: a page
// script reads, writes and calls members of wrappers over host doubles on
// the real engine and host threads; each case states what reached the host
// and what the script saw. The cases sample classes of both object models so
// that every notation of the descriptions is exercised at least once.
#include <gtest/gtest.h>

#include "tests/objects/e2e/object_model_page.h"

namespace objects_e2e {
namespace {

using MemberCase = ModelCase<ObjectModel>;

// One fixture serves six tables, and each INSTANTIATE_TEST_SUITE_P call below turns one table into
// its own group of tests under its own prefix. CaseName() supplies the suffix of each test's name,
// which gtest requires to be unique within a table but not across tables: LongFromTrue stands in
// both kWrites and kCalls, and the prefixes Writes and Calls keep the two apart. A new row
// therefore needs only a name not yet used in its own table, while a new table needs an
// instantiation of its own or its rows never run.
class MemberRuleTest : public ObjectModelTest, public ::testing::WithParamInterface<MemberCase> {};

// All rows share this body, so a rule is stated entirely by its row. From left to right a row
// holds its name, a step that prepares the host doubles (nullptr where none is needed), the script
// expression, the host calls expected in order, and the outcome the script sees. Calls are
// separated by a space and carry typed arguments, as in slides.Item(I4:1); an empty text means
// that nothing may reach the host. The outcome is a type with its value such as number:3, a bare
// word such as null or undefined, refused, or throws: with the message.
TEST_P(MemberRuleTest, ReachesTheHostAsItsRowSays) { ExpectCase(GetParam(), model_); }

// Reads: scalar results by type, in both models.
const MemberCase kReads[] = {
    {"LongResult", [](ObjectModel& m) { m.shapes->SetLong("get_Count", 3); }, "shapes.Count", "shapes.get_Count()",
     "number:3"},
    {"StringResult", [](ObjectModel& m) { m.slide->SetString("get_Name", u"Title"); }, "slide.Name", "slide.get_Name()",
     "string:Title"},
    {"FloatResultWidened", [](ObjectModel& m) { m.shape->SetDouble("get_Left", 2.5); }, "shape.Left",
     "shape.get_Left()", "number:2.5"},
    {"BoolResult", [](ObjectModel& m) { m.app->SetBool("get_IsSandboxed", true); }, "app.IsSandboxed",
     "app.get_IsSandboxed()", "boolean:true"},
    {"VariantResult", [](ObjectModel& m) { m.shape->SetLong("get_Vertices", 7); }, "shape.Vertices",
     "shape.get_Vertices()", "number:7"},
    {"OfficeSlotResult", [](ObjectModel& m) { m.script->SetLong("get_Location", 4); }, "script.Location",
     "script.get_Location()", "number:4"},
    {"ObjectResultChain", [](ObjectModel& m) { m.shapes->SetLong("get_Count", 3); },
     "app.ActivePresentation.Slides.Item(1).Shapes.Count",
     "app.get_ActivePresentation() pres.get_Slides() slides.Item(I4:1) slide.get_Shapes() shapes.get_Count()",
     "number:3"},
    {"CrossModelResult",
     [](ObjectModel& m) {
       // The pres double has to hand out the properties double here, or the second step of the
       // chain would not land on the object whose count is set next. The expected log shows the
       // hand-over: one call on pres, then one on properties.
       m.pres->SetObject("get_CustomDocumentProperties", m.properties.unknown());
       // Other count rows reply with 3 from the shapes double; the 5 here shows that the number
       // came from the properties double at the end of this chain.
       m.properties->SetLong("get_Count", 5);
     },
     "pres.CustomDocumentProperties.Count", "pres.get_CustomDocumentProperties() properties.get_Count()", "number:5"},
    {"StringUpToItsFirstNul", [](ObjectModel& m) { m.slide->SetString("get_Name", std::u16string(u"ab\0cd", 5)); },
     "slide.Name", "slide.get_Name()", "string:ab"},
    {"OfficeHostOnlyParameterOfAGet", [](ObjectModel& m) { m.property->SetString("get_Name", u"Author"); },
     "properties.Item(1).Name", "properties.Item(I4:1,I4:0) property.get_Name(I4:0)", "string:Author"},
    {"UnknownBasedOfficeClass", [](ObjectModel& m) { m.inspector->SetLong("Inspect", 2); },
     "pres.DocumentInspectors.Item(1).Inspect(pres, slide, '', '')",
     "pres.get_DocumentInspectors() inspectors.Item(INT:1) inspector.Inspect(pres)", "number:2"},
    {"OfficeVariantWithoutLocale", [](ObjectModel& m) { m.meta_property->SetLong("get_Value", 7); },
     "pres.ContentTypeProperties.Item(1).Value",
     "pres.get_ContentTypeProperties() metaProperties.Item(I4:1) metaProperty.get_Value()", "number:7"},
    {"ReadWithoutHostCase", nullptr, "shape.RTF", "", "null"},
    {"UnregisteredProperty", nullptr, "presentations.Count", "", "undefined"},
    {"UnregisteredCollectionCount", nullptr, "slides.Count", "", "undefined"},
};

// Two kinds of silence are kept apart in this table: shape.RTF gives null and slides.Count gives
// undefined, and neither makes a host call. In StringUpToItsFirstNul the explicit length 5 is
// essential, since a u16string built from the bare literal would stop at the NUL and hold only
// "ab"; the row would then pass without testing the cut. With the length the host replies with all
// five units and the script still sees "ab". The I4:0 in the rows on properties is passed to the
// host although the script never gives it.
INSTANTIATE_TEST_SUITE_P(Reads, MemberRuleTest, ::testing::ValuesIn(kReads), CaseName());

// Writes: the value is coerced to the row's type, or refused.
const MemberCase kWrites[] = {
    {"StringFromNumber", nullptr, "void (slide.Name = 5)", "slide.put_Name(BSTR:'5')", "undefined"},
    {"LongFromTrue", nullptr, "void (slide.Layout = true)", "slide.put_Layout(I4:-1)", "undefined"},
    {"LongFromNumericString", nullptr, "void (slide.Layout = '12')", "slide.put_Layout(I4:12)", "undefined"},
    {"LongFromOtherStringRefused", nullptr, "void (slide.Layout = 'twelve')", "", "refused"},
    {"LongFromGroupedString", nullptr, "void (slide.Layout = '1,000')", "slide.put_Layout(I4:1000)", "undefined"},
    {"LongFromHexadecimalString", nullptr, "void (slide.Layout = '&H10')", "slide.put_Layout(I4:16)", "undefined"},
    {"LongFromParenthesisedString", nullptr, "void (slide.Layout = '(12)')", "slide.put_Layout(I4:-12)", "undefined"},
    {"StringFromASmallNumberInPlainNotation", nullptr, "void (slide.Name = 0.000056789)",
     "slide.put_Name(BSTR:'0.000056789')", "undefined"},
    {"FloatOutOfRangeRefused", nullptr, "void (shape.Left = 1e300)", "", "refused"},
    {"ReadOnlyPropertyRefused", nullptr, "void (slide.SlideID = 5)", "", "refused"},
    {"ReadOnlyCountRefused", nullptr, "void (shapes.Count = 9)", "", "refused"},
    {"ReadOnlyPropertyRefusedInStrictCode", nullptr, "(function () { 'use strict'; slide.SlideID = 5; })()", "",
     "refused"},
    {"OfficeHostOnlyParameterOfASet", nullptr, "void (properties.Item(1).Name = 'Author')",
     "properties.Item(I4:1,I4:0) property.put_Name(I4:0,BSTR:'Author')", "undefined"},
    {"OfficeVariantUnchanged", nullptr, "void (properties.Item(1).Value = true)",
     "properties.Item(I4:1,I4:0) property.put_Value(I4:0,BOOL:-1)", "undefined"},
    {"OfficeVariantUnchangedWithoutLocale", nullptr, "void (pres.ContentTypeProperties.Item(1).Value = true)",
     "pres.get_ContentTypeProperties() metaProperties.Item(I4:1) metaProperty.put_Value(BOOL:-1)", "undefined"},
    {"FloatFromString", nullptr, "void (shape.Left = '2.5')", "shape.put_Left(R4:2.5)", "undefined"},
    {"BoolFromNumber", nullptr, "void (app.DisplayDocumentInformationPanel = 1)",
     "app.put_DisplayDocumentInformationPanel(BOOL:-1)", "undefined"},
    {"QueriedObjectOfItsInterface", nullptr, "void (slide.Design = design)", "slide.put_Design(design)", "undefined"},
    {"QueriedObjectOfAnotherClass", nullptr, "void (slide.Design = slide)", "slide.put_Design(null)", "undefined"},
    {"ObjectFromNumberRefused", nullptr, "void (slide.Design = 5)", "", "refused"},
    {"ObjectFromNullIsANullObject", nullptr, "void (slide.Design = null)", "slide.put_Design(null)", "undefined"},
    {"ObjectFromUndefinedIsANullObject", nullptr, "void (slide.Design = undefined)", "slide.put_Design(null)",
     "undefined"},
    {"WriteWithoutGetCase", nullptr, "void (shape.RTF = 'x')", "shape.put_RTF(BSTR:'x')", "undefined"},
    {"OfficeSlotWrite", nullptr, "void (script.Id = 7)", "script.put_Id(BSTR:'7')", "undefined"},
};

// An assignment evaluates to its right-hand side, so each plain write is wrapped in void: the
// outcome is then undefined when the write was accepted and refused when it was not. Coercion
// follows Automation rather than JavaScript: true becomes -1, '(12)' becomes -12 and '&H10'
// becomes 16. A VARIANT position keeps the script's type, so true arrives there as BOOL:-1 and not
// I4:-1. 1e300 is refused because it exceeds the range of a four-byte float. An object of the
// wrong class is not refused but arrives as null, while the number 5 in the same place is refused.
INSTANTIATE_TEST_SUITE_P(Writes, MemberRuleTest, ::testing::ValuesIn(kWrites), CaseName());

// Calls: count rules, coercion of the positions, and what reaches the host.
const MemberCase kCalls[] = {
    {"BelowTheRangeRefused", nullptr, "slides.InsertFromFile('f')", "", "refused"},
    {"AboveTheRangeRefused", nullptr, "slides.InsertFromFile('f', 1, 2, 3, 4)", "", "refused"},
    {"WithinTheRange", nullptr, "slides.InsertFromFile('f', 2)", "slides.InsertFromFile(BSTR:'f',INT:2,INT:1,INT:-1)",
     "number:0"},
    {"NoArgumentsGivenOneRefused", nullptr, "shapes.SelectAll(1)", "", "refused"},
    {"NoArgumentsNoResult", nullptr, "shapes.SelectAll()", "shapes.SelectAll()", "null"},
    {"LongFromNumericString", nullptr, "slides.FindBySlideID('42')", "slides.FindBySlideID(I4:42)", "null"},
    {"LongFromOtherStringRefused", nullptr, "slides.FindBySlideID('abc')", "", "refused"},
    {"LongFromTrue", nullptr, "slides.FindBySlideID(true)", "slides.FindBySlideID(I4:-1)", "null"},
    {"IntFromString", nullptr, "slides.Add('2', 1)", "slides.Add(INT:2,I4:1)", "null"},
    {"BoolFromTrue", nullptr, "app.SetOptionFlag(1, true)", "app.SetOptionFlag(I4:1,BOOL:-1,BOOL:0)", "null"},
    {"VariantUnchanged", nullptr, "slides.Item('2')", "slides.Item(BSTR:'2')", "object"},
    {"VariantByAddress", nullptr, "app.LaunchSendToPPTDialog(5)", "app.LaunchSendToPPTDialog(&I4:5)", "null"},
    {"SafeArrayNeverFromScript", nullptr, "app.Run('macro', 1)", "", "refused"},
    {"QueriedArgumentOfItsInterface", nullptr, "app.LaunchSpelling(docWindow)", "app.LaunchSpelling(docWindow)",
     "null"},
    {"QueriedArgumentOfAnotherClass", nullptr, "app.LaunchSpelling(slide)", "app.LaunchSpelling(null)", "null"},
    {"OptionalObjectOmitted", nullptr, "range.MergeShapes(1)", "range.MergeShapes(I4:1,null)", "null"},
    {"OptionalObjectGiven", nullptr, "range.MergeShapes(1, shape)", "range.MergeShapes(I4:1,shape)", "null"},
    {"OptionalObjectGivenAsNull", nullptr, "range.MergeShapes(1, null)", "range.MergeShapes(I4:1,null)", "null"},
    {"UncheckedPositionNotPassed", [](ObjectModel& m) { m.pres->SetLong("NewSectionAfter", 4); },
     "pres.NewSectionAfter(1, true, 'a', 9)", "pres.NewSectionAfter(INT:1,BOOL:-1,BSTR:'a')", "number:4"},
    {"UncheckedPositionStillCounted", nullptr, "pres.NewSectionAfter(1, true, 'a')", "", "refused"},
    {"UnsignedResult", [](ObjectModel& m) { m.range->SetLong("GetPolygonalRepresentation", 3); },
     "range.GetPolygonalRepresentation(4, 1.5, 0, shape)", "range.GetPolygonalRepresentation(UI4:4,&R4:1.5)",
     "number:3"},
    // -1 is the largest UI4, which the buffer's bound then caps.
    {"UnsignedFromNegativeKeepsTheBits", nullptr, "range.GetPolygonalRepresentation(-1, 1.5, 0, shape)",
     "range.GetPolygonalRepresentation(UI4:65536,&R4:1.5)", "number:0"},
    {"MethodWithoutHostCase", nullptr, "adjustments.Item(1)", "", "null"},
    {"MethodWithoutHostCaseStillChecked", nullptr, "adjustments.Item()", "", "refused"},
    {"OfficeHostOnlyParameter", nullptr, "properties.Item(1)", "properties.Item(I4:1,I4:0)", "object"},
    {"OfficeVariantByAddress", nullptr, "comAddIns.Item(2)", "comAddIns.Item(&I4:2)", "null"},
    {"OfficeOutParameterAsResult", [](ObjectModel& m) { m.command_bars->SetString("IdsString", u"name"); },
     "commandBars.IdsString(1, 'x')", "commandBars.IdsString(INT:1)", "string:name"},
    {"OfficeOutParameterStillCounted", nullptr, "commandBars.IdsString(1)", "", "refused"},
    {"OfficeObjectWithoutFactory", [](ObjectModel& m) { m.command_bars->SetObject("GetImageMso", m.shape.unknown()); },
     "commandBars.GetImageMso('x', 16, 16)", "commandBars.GetImageMso(BSTR:'x',INT:16,INT:16)", "null"},
    {"OfficeObjectWithoutQuery", nullptr, "scripts.Add(slide)", "scripts.Add(slide,I4:2,I4:2,BSTR:'',BSTR:'',BSTR:'')",
     "null"},
    {"SharedOfficeInterfaceQueried", nullptr, "shapes.AddSmartArt(script)",
     "shapes.AddSmartArt(null,R4:-1,R4:-1,R4:-1,R4:-1)", "null"},
    {"EveryPositionOptionalNoneGiven", nullptr, "shapes.AddOLEObject()",
     "shapes.AddOLEObject(R4:0,R4:0,R4:-1,R4:-1,BSTR:'',BSTR:'',I4:0,BSTR:'',INT:0,BSTR:'',I4:0)", "null"},
    {"EveryPositionOptionalAllGiven", nullptr, "shapes.AddOLEObject(1, 2, 3, 4, 'a', 'b', 5, 'c', 6, 'd', 7)",
     "shapes.AddOLEObject(R4:1,R4:2,R4:3,R4:4,BSTR:'a',BSTR:'b',I4:5,BSTR:'c',INT:6,BSTR:'d',I4:7)", "null"},
    {"EveryPositionOptionalOneTooMany", nullptr, "shapes.AddOLEObject(1, 2, 3, 4, 'a', 'b', 5, 'c', 6, 'd', 7, 8)", "",
     "refused"},
};

// The argument count is checked even where no host call would follow: adjustments.Item(1) gives
// null silently, yet adjustments.Item() is refused. Positions that never reach the host still
// count, so pres.NewSectionAfter needs four arguments although three are passed on, and
// commandBars.IdsString needs its second although the host's string comes back as the result. For
// UI4 the bits of -1 read as 4294967295, which is then capped to 65536. Whether an object is
// queried depends on the member: shapes.AddSmartArt(script) sends null, while scripts.Add(slide)
// sends the slide as it is.
INSTANTIATE_TEST_SUITE_P(Calls, MemberRuleTest, ::testing::ValuesIn(kCalls), CaseName());

// Omitted optional positions reach the host as the row's literals, and an
// omitted VARIANT as the missing-argument VARIANT.
const MemberCase kOmitted[] = {
    {"StringAndIntLiterals", nullptr, "app.Help()", "app.Help(BSTR:'vbapp10.chm',INT:0)", "null"},
    {"LaterLiteralAfterAGivenPosition", nullptr, "app.Help('my.chm')", "app.Help(BSTR:'my.chm',INT:0)", "null"},
    {"EveryPositionGiven", nullptr, "app.Help('my.chm', 4)", "app.Help(BSTR:'my.chm',INT:4)", "null"},
    {"TooManyRefused", nullptr, "app.Help('my.chm', 4, 5)", "", "refused"},
    {"BoolLiteral", [](ObjectModel& m) { m.app->SetBool("GetOptionFlag", true); }, "app.GetOptionFlag(3)",
     "app.GetOptionFlag(I4:3,BOOL:0)", "boolean:true"},
    {"MixedLiterals", nullptr, "pres.PrintOut()", "pres.PrintOut(INT:-1,INT:-1,BSTR:'',INT:0,I4:-99)", "null"},
    {"FloatLiterals", nullptr, "shapes.AddComment()", "shapes.AddComment(R4:1.25,R4:1.25,R4:145.25,R4:145.25)", "null"},
    {"MissingVariant", nullptr, "slides.Range()", "slides.Range(ERROR:80020004)", "null"},
    {"GivenVariant", nullptr, "slides.Range(1)", "slides.Range(I4:1)", "null"},
    {"TrueLiteralAndMissingVariants", nullptr, "pres.CheckIn()", "pres.CheckIn(BOOL:-1,ERROR:80020004,ERROR:80020004)",
     "null"},
    {"OptionalObjectInTheMiddle", nullptr, "pres.ExportAsFixedFormat('out.pdf', 2)",
     "pres.ExportAsFixedFormat(BSTR:'out.pdf',I4:2,I4:1,I4:0,I4:1,I4:1,I4:0,null,I4:1,BSTR:'',BOOL:0,BOOL:-1,"
     "BOOL:-1,BOOL:-1,BOOL:0,ERROR:80020004)",
     "null"},
    {"OptionalObjectOfAnotherClass", nullptr, "pres.ExportAsFixedFormat('out.pdf', 2, 1, 0, 1, 1, 0, slide)",
     "pres.ExportAsFixedFormat(BSTR:'out.pdf',I4:2,I4:1,I4:0,I4:1,I4:1,I4:0,null,I4:1,BSTR:'',BOOL:0,BOOL:-1,"
     "BOOL:-1,BOOL:-1,BOOL:0,ERROR:80020004)",
     "null"},
    {"OfficeLiterals", nullptr, "scripts.Add()", "scripts.Add(null,I4:2,I4:2,BSTR:'',BSTR:'',BSTR:'')", "null"},
    {"OfficeMissingVariants", nullptr, "properties.Add('n', true)",
     "properties.Add(BSTR:'n',BOOL:-1,ERROR:80020004,ERROR:80020004,ERROR:80020004,I4:0)", "null"},
};

// The host receives a full parameter list however few arguments the script gives.
// pres.ExportAsFixedFormat('out.pdf', 2) supplies two positions and the remaining fourteen are
// filled in, including a null object in the eighth. The row after it gives the first eight
// explicitly, repeating the literals for positions three to seven and putting a slide in the
// eighth; the slide has the wrong class and becomes null, so both rows expect the same call. The
// type tags are part of the expectation: an omitted INT and an omitted I4 both read 0 but are
// written INT:0 and I4:0.
INSTANTIATE_TEST_SUITE_P(Omitted, MemberRuleTest, ::testing::ValuesIn(kOmitted), CaseName());

// Results of host calls that did not succeed, and of null objects.
const MemberCase kOutcomes[] = {
    {"FalseLeavesAScalarEmpty", [](ObjectModel& m) { m.shapes->SetLong("get_Count", 3, S_FALSE); }, "shapes.Count",
     "shapes.get_Count()", "null"},
    // The string the host wrote is freed all the same (the sanitizer build
    // reports it otherwise).
    {"FalseLeavesAStringEmpty", [](ObjectModel& m) { m.slide->SetString("get_Name", u"lost", S_FALSE); }, "slide.Name",
     "slide.get_Name()", "null"},
    {"FalseLeavesAnObjectUndefined",
     [](ObjectModel& m) { m.slide->SetObject("get_Shapes", m.shapes.unknown(), S_FALSE); }, "slide.Shapes",
     "slide.get_Shapes()", "undefined"},
    {"FailureGivesNullForAScalar", [](ObjectModel& m) { m.shapes->SetLong("get_Count", 3, E_FAIL); }, "shapes.Count",
     "shapes.get_Count()", "null"},
    {"FailureGivesUndefinedForAnObject", [](ObjectModel& m) { m.slide->SetReply("get_Shapes", E_FAIL); },
     "slide.Shapes", "slide.get_Shapes()", "undefined"},
    {"NullObjectGivesNull", [](ObjectModel& m) { m.slide->SetObject("get_Shapes", nullptr); }, "slide.Shapes",
     "slide.get_Shapes()", "null"},
    {"UnwrappedObjectGivesNull", [](ObjectModel& m) { m.app->SetObject("get_Dialogs", m.shape.unknown()); },
     "app.Dialogs", "app.get_Dialogs()", "null"},
    {"UnwrappedObjectOfAMethodGivesNull", [](ObjectModel& m) { m.app->SetObject("PPFileDialog", m.shape.unknown()); },
     "app.PPFileDialog(1)", "app.PPFileDialog(I4:1)", "null"},
    {"UnwrappedObjectOfAFailureGivesUndefined",
     [](ObjectModel& m) { m.app->SetObject("get_Dialogs", m.shape.unknown(), E_FAIL); }, "app.Dialogs",
     "app.get_Dialogs()", "undefined"},
    // A factory that does not query trusts the member's declared class; a
    // wrapper whose object lacks its interface makes no host call.
    {"ScalarOfAnObjectLackingItsInterface", [](ObjectModel& m) { m.shape->AnswerOwnInterface(false); },
     "shapes.Item(1).Name", "shapes.Item(I4:1)", "null"},
    {"ObjectOfAnObjectLackingItsInterface", [](ObjectModel& m) { m.shape->AnswerOwnInterface(false); },
     "shapes.Item(1).Fill", "shapes.Item(I4:1)", "undefined"},
    {"WriteToAnObjectLackingItsInterface", [](ObjectModel& m) { m.shape->AnswerOwnInterface(false); },
     "void (shapes.Item(1).Left = 1)", "shapes.Item(I4:1)", "undefined"},
    {"QueryFirstOfItsInterface", nullptr, "docWindow.RangeFromPoint(1, 2)", "docWindow.RangeFromPoint(INT:1,INT:2)",
     "object"},
    {"QueryFirstOfAnotherInterface", [](ObjectModel& m) { m.shape->AnswerOwnInterface(false); },
     "docWindow.RangeFromPoint(1, 2)", "docWindow.RangeFromPoint(INT:1,INT:2)", "null"},
    {"OfficeQueryFirstOfItsInterface", nullptr, "script.Shape", "script.get_Shape()", "object"},
    {"OfficeQueryFirstOfAnotherInterface", [](ObjectModel& m) { m.office_shape->AnswerOwnInterface(false); },
     "script.Shape", "script.get_Shape()", "null"},
};

// S_FALSE counts as success in COM, yet here it yields no value: the count of 3 is set on the
// double and the script still sees null. No row here expects an exception, so a script can tell
// outcomes apart only by value. A failed call gives null for a scalar and undefined for an object,
// whereas a call that succeeds with a null or unwrapped object gives null. Where shape does not
// answer its own interface, shapes.Item(1) still returns a wrapper and only that call is logged;
// reading Name gives null, reading Fill gives undefined, and writing Left passes silently.
INSTANTIATE_TEST_SUITE_P(Outcomes, MemberRuleTest, ::testing::ValuesIn(kOutcomes), CaseName());

// Page code that converting a value runs (a getter of "InnerJSApiBase", a
// proxy's trap) and that throws: the member throws that exception itself,
// and nothing reaches the host.
const MemberCase kThrowingConversions[] = {
    {"WrittenValueWhoseTokenGetterThrows", nullptr,
     "void (shape.Name = {get InnerJSApiBase() { throw new Error('boom'); }})", "", "throws:boom"},
    {"ArgumentWhoseProxyTrapThrows", nullptr, "shapes.Range(new Proxy({}, {has() { throw new Error('boom'); }}))", "",
     "throws:boom"},
    {"ArgumentWhoseProxyGetThrows", nullptr,
     "shapes.Range(new Proxy({}, {has() { return true; }, get() { throw new Error('boom'); }}))", "", "throws:boom"},
    // The arguments converted before it are freed (the sanitizer build
    // reports the text otherwise).
    {"LastArgumentThrowsAfterAText", nullptr,
     "shapes.AddTextbox('1', 2, 3, 4, {get InnerJSApiBase() { throw new Error('boom'); }})", "", "throws:boom"},
    {"ThisLookedUpThroughAProxyThatThrows", nullptr,
     "shapes.Range.call(new Proxy(shapes, {has() { throw new Error('boom'); }}))", "", "throws:boom"},
    {"TheScriptCatchesWhatItThrew", nullptr,
     "(function () { var mine = {reason: 'mine'}; try { shape.Name = {get InnerJSApiBase() { throw mine; }}; }"
     " catch (e) { return e === mine; } })()",
     "", "boolean:true"},
    // A getter that does not throw is only read.
    {"TokenGetterThatReturnsIsRead", nullptr,
     "(function () { var read = 0; shape.Name = {get InnerJSApiBase() { ++read; return 0; }}; return read; })()",
     "shape.put_Name(BSTR:'')", "number:1"},
};

// Conversion of the whole argument list has to finish before the host is called, which is why
// shapes.AddTextbox logs nothing although only its fifth argument throws. The throws:boom rows
// compare the message alone; TheScriptCatchesWhatItThrew goes further and checks with === that the
// very object thrown by the getter comes back, not a copy or a wrapped error. The proxy whose get
// trap throws answers has with true, so that the lookup goes on to get. In the last row the getter
// returns 0 and the counter must end at 1: a second read during conversion would give number:2.
INSTANTIATE_TEST_SUITE_P(ThrowingConversions, MemberRuleTest, ::testing::ValuesIn(kThrowingConversions), CaseName());

}  // namespace
}  // namespace objects_e2e
