// The design, animation, slide-show, window and service classes of a
// presentation end to end: page scripts walk from the application to them
// over host doubles on the real engine and host threads; each case states
// what reached the host and what the script saw.
#include <gtest/gtest.h>

#include "platform/com/safearray.h"
#include "platform/com/variant_holder.h"
#include "tests/objects/e2e/object_model_page.h"

namespace objects_e2e {
namespace {

using namespace hostom::pres;  // the doubles

// The doubles these cases reach beyond the shared model, each handed out by
// the one before it in a chain.
struct DocumentDoubles {
  DoubleRef<MasterDouble> master;
  // The class offers scripts no Count, so a row that reads it expects undefined and no call beyond
  // the walk to this double.
  DoubleRef<CustomLayoutsDouble> layouts;
  DoubleRef<CustomLayoutDouble> layout;
  DoubleRef<TimeLineDouble> time_line;
  // Its AddEffect is where a script object is turned into a Shape pointer for the host and where
  // omitted positions get their defaults.
  DoubleRef<SequenceDouble> sequence;
  DoubleRef<EffectDouble> effect;
  // Two chains part here: Run leads to the window, view and player of a running show, and
  // get_NamedSlideShows leads to the named shows.
  DoubleRef<SlideShowSettingsDouble> settings;
  DoubleRef<SlideShowWindowDouble> show_window;
  DoubleRef<SlideShowViewDouble> show_view;
  DoubleRef<PlayerDouble> player;
  DoubleRef<MediaFormatDouble> media;
  DoubleRef<NamedSlideShowsDouble> named_shows;
  DoubleRef<NamedSlideShowDouble> named_show;
  DoubleRef<ResampleMediaTasksDouble> resample_tasks;
  DoubleRef<ResampleMediaTaskDouble> resample_task;
  DoubleRef<DocumentWindowsDouble> windows;
  DoubleRef<DocumentWindowDouble> window;
  DoubleRef<ViewDouble> view;
  // Nothing hangs below it, because its Item gives a number and not an object; the row sets 255
  // with SetLong.
  DoubleRef<ExtraColorsDouble> extra_colors;
  DoubleRef<AddInsDouble> add_ins;
  DoubleRef<AddInDouble> add_in;
  // Also used as the object that a converter's get_Creator replies with, where the row checks only
  // that the script receives an object.
  DoubleRef<FileConvertersDouble> converters;
  DoubleRef<FileConverterDouble> converter;
  DoubleRef<ResearchDouble> research;

  // Joins the doubles into chains below the model's app, pres, slide and shape, then names them in
  // the model. Both the model and this struct must be constructed already, and a script can walk
  // the chains only after this has run.
  void WireInto(ObjectModel& model) {
    model.pres->SetObject("get_SlideMaster", master.unknown());
    master->SetObject("get_CustomLayouts", layouts.unknown());
    layouts->SetObject("Item", layout.unknown());
    model.slide->SetObject("get_TimeLine", time_line.unknown());
    time_line->SetObject("get_MainSequence", sequence.unknown());
    // The reply does not depend on the arguments, so the script gets an effect back even in the
    // row where the host is passed null in place of a shape.
    sequence->SetObject("AddEffect", effect.unknown());
    model.pres->SetObject("get_SlideShowSettings", settings.unknown());
    // The window is reached only through Run, so rows about the view, the player or the tracker
    // have settings.Run() among their expected calls.
    settings->SetObject("Run", show_window.unknown());
    show_window->SetObject("get_View", show_view.unknown());
    show_view->SetObject("Player", player.unknown());
    model.shape->SetObject("get_MediaFormat", media.unknown());
    settings->SetObject("get_NamedSlideShows", named_shows.unknown());
    named_shows->SetObject("Item", named_show.unknown());
    model.app->SetObject("get_ResampleMediaTasks", resample_tasks.unknown());
    resample_tasks->SetObject("Item", resample_task.unknown());
    model.pres->SetObject("get_Windows", windows.unknown());
    windows->SetObject("Item", window.unknown());
    window->SetObject("get_View", view.unknown());
    model.pres->SetObject("get_ExtraColors", extra_colors.unknown());
    model.app->SetObject("get_AddIns", add_ins.unknown());
    add_ins->SetObject("Item", add_in.unknown());
    model.app->SetObject("get_FileConverters", converters.unknown());
    converters->SetObject("Item", converter.unknown());
    model.pres->SetObject("get_Research", research.unknown());
    // An entry gives the name used in the expected calls, the double and its COM pointer. Names
    // follow the script style, so named_show is expected as namedShow. A double added to this
    // struct needs an entry here besides its wiring above.
    model.Add({{"master", master.get(), master.unknown()},
               {"layouts", layouts.get(), layouts.unknown()},
               {"layout", layout.get(), layout.unknown()},
               {"timeLine", time_line.get(), time_line.unknown()},
               {"sequence", sequence.get(), sequence.unknown()},
               {"effect", effect.get(), effect.unknown()},
               {"settings", settings.get(), settings.unknown()},
               {"showWindow", show_window.get(), show_window.unknown()},
               {"showView", show_view.get(), show_view.unknown()},
               {"player", player.get(), player.unknown()},
               {"media", media.get(), media.unknown()},
               {"namedShows", named_shows.get(), named_shows.unknown()},
               {"namedShow", named_show.get(), named_show.unknown()},
               {"resampleTasks", resample_tasks.get(), resample_tasks.unknown()},
               {"resampleTask", resample_task.get(), resample_task.unknown()},
               {"windows", windows.get(), windows.unknown()},
               {"window", window.get(), window.unknown()},
               {"view", view.get(), view.unknown()},
               {"extraColors", extra_colors.get(), extra_colors.unknown()},
               {"addIns", add_ins.get(), add_ins.unknown()},
               {"addIn", add_in.get(), add_in.unknown()},
               {"converters", converters.get(), converters.unknown()},
               {"converter", converter.get(), converter.unknown()},
               {"research", research.get(), research.unknown()}});
  }
};

using DocumentCase = ModelCase<ObjectModel, DocumentDoubles>;

// Rows work on two sets of doubles, the shared model and the ones above, because some setups
// change the shared shape: one makes it answer a further IID, another uses it as a view's reply of
// the wrong kind.
class PresentationDocumentsTest : public ObjectModelTest, public ::testing::WithParamInterface<DocumentCase> {
 protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    // No script runs here and no page variables are added, so there are no calls to clear. Rows
    // therefore expect the whole walk, starting from app.get_ActivePresentation(),
    // pres.get_SlideMaster() and the like.
    docs_.WireInto(model_);
  }

  // Constructed without the model, which is why the wiring is a separate call in SetUp. As a
  // member it lives through the test body, so the doubles outlast the script that calls them.
  DocumentDoubles docs_;
};

// The arguments after the row follow the order of the setup's parameters, the model first and then
// the documents' doubles. A setup that needs just one of them leaves the other unnamed.
TEST_P(PresentationDocumentsTest, ReachesTheHostAsItsRowSays) { ExpectCase(GetParam(), model_, docs_); }

// Masters and layouts, reached from the application.
const DocumentCase kMasters[] = {
    {"LayoutNameOfTheSlideMaster",
     [](ObjectModel&, DocumentDoubles& d) { d.layout->SetString("get_Name", u"Title Only"); },
     "app.ActivePresentation.SlideMaster.CustomLayouts.Item(1).Name",
     "app.get_ActivePresentation() pres.get_SlideMaster() master.get_CustomLayouts() layouts.Item(I4:1) "
     "layout.get_Name()",
     "string:Title Only"},
    {"LayoutsHaveNoCount", nullptr, "pres.SlideMaster.CustomLayouts.Count",
     "pres.get_SlideMaster() master.get_CustomLayouts()", "undefined"},
    {"ExtraColorIsANumber", [](ObjectModel&, DocumentDoubles& d) { d.extra_colors->SetLong("Item", 255); },
     "pres.ExtraColors.Item(1)", "pres.get_ExtraColors() extraColors.Item(INT:1)", "number:255"},
};

// Reading a property the class does not have gives undefined and is not passed on to the host:
// CustomLayouts.Count leaves only the two calls that led to the layouts. It differs from a refused
// write, which the script sees as refused.
INSTANTIATE_TEST_SUITE_P(Masters, PresentationDocumentsTest, ::testing::ValuesIn(kMasters), CaseName());

// The main sequence of a slide's timeline; shapes are queried for Shape.
const DocumentCase kAnimation[] = {
    {"AddEffectGetsTheQueriedShapeAndTheDefaults", nullptr,
     "app.ActivePresentation.Slides.Item(1).TimeLine.MainSequence.AddEffect(shape, 10)",
     "app.get_ActivePresentation() pres.get_Slides() slides.Item(I4:1) slide.get_TimeLine() "
     "timeLine.get_MainSequence() sequence.AddEffect(shape,I4:10,I4:0,I4:1,INT:-1)",
     "object"},
    {"AddEffectGivenNoShapeGetsNull", nullptr, "slide.TimeLine.MainSequence.AddEffect(slide, 10, 2, 3, 4)",
     "slide.get_TimeLine() timeLine.get_MainSequence() sequence.AddEffect(null,I4:10,I4:2,I4:3,INT:4)", "object"},
    {"AddEffectWithOnePositionRefused", nullptr, "slide.TimeLine.MainSequence.AddEffect(shape)",
     "slide.get_TimeLine() timeLine.get_MainSequence()", "refused"},
};

// AddEffect(shape, 10) gives two of five positions, and the host receives I4:0, I4:1 and INT:-1
// for the others; the last is an INT where those before it are I4. The slide is an object but does
// not answer for Shape, so it arrives as null and the call still goes ahead. With one argument the
// call is refused after the walk.
INSTANTIATE_TEST_SUITE_P(Animation, PresentationDocumentsTest, ::testing::ValuesIn(kAnimation), CaseName());

// A running show: its window, view, player and tracker; a shape's media.
const DocumentCase kSlideShow[] = {
    {"RunTheShowAndGoToTheNextSlide", nullptr, "app.ActivePresentation.SlideShowSettings.Run().View.Next()",
     "app.get_ActivePresentation() pres.get_SlideShowSettings() settings.Run() showWindow.get_View() showView.Next()",
     "null"},
    {"GotoSlideDefault", nullptr, "pres.SlideShowSettings.Run().View.GotoSlide(3)",
     "pres.get_SlideShowSettings() settings.Run() showWindow.get_View() showView.GotoSlide(INT:3,I4:-1)", "null"},
    // A method named like the interface it returns.
    {"PlayerOfTheShowView", nullptr, "pres.SlideShowSettings.Run().View.Player('5').Play()",
     "pres.get_SlideShowSettings() settings.Run() showWindow.get_View() showView.Player(BSTR:'5') player.Play()",
     "null"},
    // The tracker position is queried by the IID of an interface no class wraps.
    {"TrackerOfAnObjectAnsweringItsIid",
     [](ObjectModel& m, DocumentDoubles&) { m.shape->AlsoAnswer(SlideShowTracker::kIID); },
     "pres.SlideShowSettings.Run().View.InstallTracker(shape, -1)",
     "pres.get_SlideShowSettings() settings.Run() showWindow.get_View() showView.InstallTracker(shape,I4:-1)", "null"},
    {"TrackerOfAScriptObjectIsNull", nullptr, "pres.SlideShowSettings.Run().View.InstallTracker(shape, -1)",
     "pres.get_SlideShowSettings() settings.Run() showWindow.get_View() showView.InstallTracker(null,I4:-1)", "null"},
    {"TrackerWithOnePositionRefused", nullptr, "pres.SlideShowSettings.Run().View.InstallTracker(shape)",
     "pres.get_SlideShowSettings() settings.Run() showWindow.get_View()", "refused"},
    {"NamedShowRegistersCount", [](ObjectModel&, DocumentDoubles& d) { d.named_show->SetLong("get_Count", 3); },
     "pres.SlideShowSettings.NamedSlideShows.Item('Short').Count",
     "pres.get_SlideShowSettings() settings.get_NamedSlideShows() namedShows.Item(BSTR:'Short') "
     "namedShow.get_Count()",
     "number:3"},
    {"NamedShowsHaveNoCount", nullptr, "pres.SlideShowSettings.NamedSlideShows.Count",
     "pres.get_SlideShowSettings() settings.get_NamedSlideShows()", "undefined"},
    {"SlideIdsArrayIsNull",
     [](ObjectModel&, DocumentDoubles& d) {
       VariantHolder ids;
       // The element type in the tag has to match the one given to SafeArrayCreateVector below,
       // since readers of the VARIANT go by vt.
       ids->vt = VT_ARRAY | VT_I4;
       // The last two arguments are the lower bound and the number of elements, so this makes two
       // longs at indexes 0 and 1. Their values do not matter, as the script is expected to see
       // null for the array as a whole.
       ids->parray = SafeArrayCreateVector(VT_I4, 0, 2);
       // Replying with S_OK keeps the read successful, so the null has to come from the array type
       // and not from a host error.
       d.named_show->SetReply("get_SlideIDs", S_OK, *ids);
     },
     "pres.SlideShowSettings.NamedSlideShows.Item(1).SlideIDs",
     "pres.get_SlideShowSettings() settings.get_NamedSlideShows() namedShows.Item(I4:1) namedShow.get_SlideIDs()",
     "null"},
    {"LowerCaseProfile", [](ObjectModel&, DocumentDoubles& d) { d.resample_task->SetLong("get_profile", 2); },
     "app.ResampleMediaTasks.Item(1).profile",
     "app.get_ResampleMediaTasks() resampleTasks.Item(INT:1) resampleTask.get_profile()", "number:2"},
    {"UpperCaseProfileUnregistered", nullptr, "app.ResampleMediaTasks.Item(1).Profile",
     "app.get_ResampleMediaTasks() resampleTasks.Item(INT:1)", "undefined"},
    {"ResampleWithoutArgumentsPassesItsLiterals", nullptr,
     "app.ActivePresentation.Slides.Item(1).Shapes.Item(1).MediaFormat.Resample()",
     "app.get_ActivePresentation() pres.get_Slides() slides.Item(I4:1) slide.get_Shapes() shapes.Item(I4:1) "
     "shape.get_MediaFormat() media.Resample(BOOL:0,INT:768,INT:1280,I4:24,I4:48000,I4:7000000)",
     "null"},
    {"ResampleKeepsTheLaterLiterals", nullptr, "shape.MediaFormat.Resample(true, '480')",
     "shape.get_MediaFormat() media.Resample(BOOL:-1,INT:480,INT:1280,I4:24,I4:48000,I4:7000000)", "null"},
    {"ResampleWithEveryPosition", nullptr, "shape.MediaFormat.Resample(false, 1, 2, 3, 4, 5)",
     "shape.get_MediaFormat() media.Resample(BOOL:0,INT:1,INT:2,I4:3,I4:4,I4:5)", "null"},
    {"ResampleWithSevenRefused", nullptr, "shape.MediaFormat.Resample(false, 1, 2, 3, 4, 5, 6)",
     "shape.get_MediaFormat()", "refused"},
    {"ResampleFromProfileLiteral", nullptr, "shape.MediaFormat.ResampleFromProfile()",
     "shape.get_MediaFormat() media.ResampleFromProfile(I4:2)", "null"},
};

// Defaults fill in by position: Resample(true, '480') replaces the first two with BOOL:-1 and
// INT:480 and keeps INT:1280 and the three after it, while a seventh argument is refused.
// InstallTracker passes the shape only when the setup has made it answer the tracker's IID;
// otherwise the same script sends null. Names are case-sensitive, so profile reads 2 from the
// host, and Profile is undefined without a call to get_profile.
INSTANTIATE_TEST_SUITE_P(SlideShow, PresentationDocumentsTest, ::testing::ValuesIn(kSlideShow), CaseName());

// A document window's view; its Slide is queried for Slide when set.
const DocumentCase kWindows[] = {
    {"ViewSlideSetToASlide", nullptr, "void (app.ActivePresentation.Windows.Item(1).View.Slide = slide)",
     "app.get_ActivePresentation() pres.get_Windows() windows.Item(INT:1) window.get_View() view.put_Slide(slide)",
     "undefined"},
    {"ViewSlideSetToAShapeGetsNull", nullptr, "void (pres.Windows.Item(1).View.Slide = shape)",
     "pres.get_Windows() windows.Item(INT:1) window.get_View() view.put_Slide(null)", "undefined"},
    {"ViewSlideSetToANumberRefused", nullptr, "void (pres.Windows.Item(1).View.Slide = 5)",
     "pres.get_Windows() windows.Item(INT:1) window.get_View()", "refused"},
    {"ViewSlideReadOfAnotherObjectIsNull",
     [](ObjectModel& m, DocumentDoubles& d) { d.view->SetObject("get_Slide", m.shape.unknown()); },
     "pres.Windows.Item(1).View.Slide", "pres.get_Windows() windows.Item(INT:1) window.get_View() view.get_Slide()",
     "null"},
    {"ViewPrintOutDefaults", nullptr, "pres.Windows.Item(1).View.PrintOut()",
     "pres.get_Windows() windows.Item(INT:1) window.get_View() view.PrintOut(INT:-1,INT:-1,BSTR:'',INT:0,I4:-99)",
     "null"},
};

// Setting View.Slide has three outcomes: the slide is passed on, a shape is an object that does
// not answer for Slide and is written as null, and the number 5 is no object and is refused before
// the host is called. Reading follows the same query, so a get_Slide that replies with a shape
// gives null. PrintOut() sends five defaults, with I4:-99 last.
INSTANTIATE_TEST_SUITE_P(Windows, PresentationDocumentsTest, ::testing::ValuesIn(kWindows), CaseName());

// Application and presentation services.
const DocumentCase kServices[] = {
    {"AddInByTheAddressOfACopy", nullptr, "app.AddIns.Item('x')", "app.get_AddIns() addIns.Item(&BSTR:'x')", "object"},
    {"RemoveAddInByTheAddressOfACopy", nullptr, "app.AddIns.Remove(2)", "app.get_AddIns() addIns.Remove(&I4:2)",
     "null"},
    {"AddInsHaveNoProperties", nullptr, "app.AddIns.Count", "app.get_AddIns()", "undefined"},
    {"ResearchQueryOmittedVariantsByAddress", nullptr, "pres.Research.Query('q')",
     "pres.get_Research() research.Query(BSTR:'q',&ERROR:80020004,&ERROR:80020004,BOOL:0,BOOL:-1)", "null"},
    {"ResearchQueryGivenVariantsByAddress", nullptr, "pres.Research.Query('q', 'a', 7, true)",
     "pres.get_Research() research.Query(BSTR:'q',&BSTR:'a',&I4:7,BOOL:-1,BOOL:-1)", "null"},
    {"LanguagePairByAddress", nullptr, "pres.Research.SetLanguagePair(1033, 'de')",
     "pres.get_Research() research.SetLanguagePair(&I4:1033,&BSTR:'de')", "null"},
    // A member named ClassName beside the class's own constant.
    {"ConverterClassName", [](ObjectModel&, DocumentDoubles& d) { d.converter->SetString("get_ClassName", u"rtf"); },
     "app.FileConverters.Item(1).ClassName", "app.get_FileConverters() converters.Item(I4:1) converter.get_ClassName()",
     "string:rtf"},
    {"ConverterCreatorIsAnObject",
     [](ObjectModel&, DocumentDoubles& d) { d.converter->SetObject("get_Creator", d.converters.unknown()); },
     "app.FileConverters.Item(1).Creator", "app.get_FileConverters() converters.Item(I4:1) converter.get_Creator()",
     "object"},
    // Read-only: the page's property takes no write, so no host is called.
    {"ConverterWriteRefused", nullptr, "void (app.FileConverters.Item(1).Name = 'x')",
     "app.get_FileConverters() converters.Item(I4:1)", "refused"},
};

// The & in an expected call marks an argument passed by address, so AddIns.Item('x') shows
// &BSTR:'x'. In Query, omitted VARIANT positions arrive as &ERROR:80020004 and omitted booleans as
// plain values, BOOL:0 and BOOL:-1. Query('q', 'a', 7, true) fills four positions and leaves only
// the last boolean at its default.
INSTANTIATE_TEST_SUITE_P(Services, PresentationDocumentsTest, ::testing::ValuesIn(kServices), CaseName());

}  // namespace
}  // namespace objects_e2e
