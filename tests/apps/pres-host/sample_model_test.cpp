// The sample host's in-memory presentation model, through the host
// interfaces the bridge calls.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>

#include "apps/pres-host/model/application.h"
#include "platform/com/bstr_qstring.h"
#include "platform/com/variant_holder.h"

namespace presmodel {
namespace {

// Records the events the model raises and answers the cancellable ones
// with a veto the test sets.
class RecordingEvents : public ModelEvents {
 public:
  // Each handler appends its own name, so the list keeps the order in which the model raised the
  // events.
  void NewPresentation(IDispatch*) override { raised << "NewPresentation"; }
  void PresentationOpen(IDispatch*) override { raised << "PresentationOpen"; }
  void PresentationSave(IDispatch*) override { raised << "PresentationSave"; }
  void WindowActivate(IDispatch*, IDispatch*) override { raised << "WindowActivate"; }
  bool PresentationBeforeClose(IDispatch*) override {
    // Recorded before the answer is given, so a vetoed attempt appears in the list as well.
    raised << "PresentationBeforeClose";
    return veto;
  }
  bool PresentationBeforeSave(IDispatch*) override {
    raised << "PresentationBeforeSave";
    return veto;
  }
  void Note(const QString&) override {}

  // Tests clear this after their set-up when the expected list should hold just the events of the
  // step under test.
  QStringList raised;
  // True makes the model refuse the close or save with E_FAIL; false lets it go on.
  bool veto = false;
};

// Owns one reference of an interface pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  // Takes over the reference the caller already holds, without an AddRef; the destructor gives it
  // back.
  explicit Ref(T* p) : p_(p) {}
  // A copy would release the same reference a second time.
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p_) p_->Release();
  }
  // For out-parameters that hand over a reference. It does not release a pointer already held, so
  // pass it once, from an empty Ref.
  T** out() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};

// The getter hands over a BSTR that the caller must free, so the text is put into a QString first.
// The range must not be null.
QString TextOf(hostom::pres::TextRange* range) {
  BSTR text = nullptr;
  range->get_Text(&text);
  const QString result = QStringFromBstr(text);
  SysFreeString(text);
  return result;
}

// The setter does not take the BSTR over; it is freed here after the call.
void SetText(hostom::pres::TextRange* range, const QString& text) {
  BSTR value = BstrFromQString(text);
  range->put_Text(value);
  SysFreeString(value);
}

class SampleModelTest : public ::testing::Test {
 protected:
  SampleModelTest() : application_(new ModelApplication(events_, nullptr)) {}
  ~SampleModelTest() override {
    // The Refs local to a test body are gone by now, because the fixture is destroyed after the
    // body returns. What is left is to empty the application and drop the reference from new.
    application_->Clear();
    application_->Release();
  }

  // A new presentation with a window; the test holds a reference.
  hostom::pres::Presentation* NewPresentation() {
    hostom::pres::Presentation* presentation = nullptr;
    // The -1 is COM's true and asks for a window, which makes the model raise WindowActivate after
    // NewPresentation.
    application_->presentations()->Add(-1, &presentation);
    return presentation;
  }

  // The text range of the first shape of a new blank slide's text box.
  hostom::pres::TextRange* NewTextRange(const QString& text) {
    // The Refs on the way to the range let go on return, so the caller gets one reference, to the
    // range, and has to release it. The presentation itself stays open in the application.
    Ref<hostom::pres::Presentation> presentation(NewPresentation());
    Ref<hostom::pres::Slides> slides;
    presentation->get_Slides(slides.out());
    Ref<hostom::pres::Slide> slide;
    // A new presentation already has one slide, so index 2 appends the blank one.
    slides->Add(2, kLayoutBlank, slide.out());
    Ref<hostom::pres::Shapes> shapes;
    slide->get_Shapes(shapes.out());
    Ref<hostom::pres::Shape> box;
    shapes->AddTextbox(1, 0, 0, 100, 50, box.out());
    Ref<hostom::pres::TextFrame> frame;
    box->get_TextFrame(frame.out());
    hostom::pres::TextRange* range = nullptr;
    frame->get_TextRange(&range);
    SetText(range, text);
    return range;
  }

  // Declared ahead of application_, whose constructor call takes it, because members are
  // initialized in the order of their declaration.
  RecordingEvents events_;
  ModelApplication* application_;
};

TEST_F(SampleModelTest, NewPresentationRaisesItsEventsAndBecomesActive) {
  Ref<hostom::pres::Presentation> presentation(NewPresentation());
  EXPECT_EQ(events_.raised, (QStringList{"NewPresentation", "WindowActivate"}));
  Ref<hostom::pres::Presentation> active;
  ASSERT_EQ(application_->get_ActivePresentation(active.out()), S_OK);
  // Compares pointers: the active presentation has to be the very object that Add returned.
  EXPECT_EQ(active.get(), presentation.get());
  BSTR name = nullptr;
  presentation->get_Name(&name);
  // The number is 1 in whatever order the tests run, since each test has an application of its
  // own.
  EXPECT_EQ(QStringFromBstr(name), "Presentation1");
  SysFreeString(name);
}

// A layout and the names of the shapes a new slide with it should have, in order.
struct LayoutCase {
  LONG layout;
  QStringList shapes;
};

TEST_F(SampleModelTest, NewSlidesGetThePlaceholdersOfTheirLayout) {
  const LayoutCase cases[] = {
      {kLayoutTitle, {"Title 1", "Subtitle 2"}},
      {kLayoutText, {"Title 1", "Text Placeholder 2"}},
      {kLayoutTitleOnly, {"Title 1"}},
      {kLayoutBlank, {}},
  };
  Ref<hostom::pres::Presentation> presentation(NewPresentation());
  Ref<hostom::pres::Slides> slides;
  presentation->get_Slides(slides.out());
  for (const LayoutCase& c : cases) {
    Ref<hostom::pres::Slide> slide;
    // Every slide goes in at the front; the check uses the slide Add returned, so the ones left by
    // earlier cases do not matter.
    ASSERT_EQ(slides->Add(1, c.layout, slide.out()), S_OK);
    // The cast leaves the COM interface for the model's own class, which offers the shapes without
    // out-parameters. It holds because the model made this slide.
    const ModelShapes& shapes = *static_cast<ModelSlide*>(slide.get())->shapes();
    QStringList names;
    for (int i = 0; i < shapes.count(); ++i) names << shapes.at(i)->name();
    EXPECT_EQ(names, c.shapes) << "layout " << c.layout;
  }
}

TEST_F(SampleModelTest, SlidesAreFoundByIndexAndKeepTheirOrder) {
  Ref<hostom::pres::Presentation> presentation(NewPresentation());  // one slide
  Ref<hostom::pres::Slides> slides;
  presentation->get_Slides(slides.out());
  Ref<hostom::pres::Slide> added;
  ASSERT_EQ(slides->Add(1, kLayoutBlank, added.out()), S_OK);
  Ref<hostom::pres::Slide> past_end;
  // There are two slides now, so 3 would be the place to append. Index 4 would leave a gap; it is
  // refused and the out-pointer stays null.
  EXPECT_EQ(slides->Add(4, kLayoutBlank, past_end.out()), E_INVALIDARG);
  EXPECT_EQ(past_end.get(), nullptr);

  Ref<hostom::pres::Slide> first;
  ASSERT_EQ(slides->Item(*make_variant::I4(1), first.out()), S_OK);
  // The insertion at 1 pushed the original slide to 2. Item has to return the same object as Add,
  // not merely an equal one.
  EXPECT_EQ(first.get(), added.get());
  LONG index = 0;
  Ref<hostom::pres::Slide> second;
  ASSERT_EQ(slides->Item(*make_variant::I4(2), second.out()), S_OK);
  second->get_SlideIndex(&index);
  EXPECT_EQ(index, 2);
  Ref<hostom::pres::Slide> missing;
  // Item takes only indexes of existing slides, so 3 fails here, though Add would accept it.
  EXPECT_EQ(slides->Item(*make_variant::I4(3), missing.out()), DISP_E_BADINDEX);
}

TEST_F(SampleModelTest, ShapesCountAddAndDelete) {
  Ref<hostom::pres::Presentation> presentation(NewPresentation());
  Ref<hostom::pres::Slides> slides;
  presentation->get_Slides(slides.out());
  Ref<hostom::pres::Slide> slide;
  slides->Item(*make_variant::I4(1), slide.out());
  Ref<hostom::pres::Shapes> shapes;
  slide->get_Shapes(shapes.out());
  Ref<hostom::pres::Shape> box;
  ASSERT_EQ(shapes->AddTextbox(1, 10, 20, 30, 40, box.out()), S_OK);
  LONG count = 0;
  shapes->get_Count(&count);
  // The first slide's title and subtitle, plus the text box.
  EXPECT_EQ(count, 3);
  float left = 0;
  box->get_Left(&left);
  EXPECT_EQ(left, 10.0f);

  Ref<hostom::pres::Shape> title;
  ASSERT_EQ(shapes->get_Title(title.out()), S_OK);
  Ref<hostom::pres::Shape> second_title;
  // The slide has its title already and takes no second one.
  EXPECT_EQ(shapes->AddTitle(second_title.out()), E_FAIL);

  ASSERT_EQ(box->Delete(), S_OK);
  shapes->get_Count(&count);
  EXPECT_EQ(count, 2);
  // A deleted shape that a script still holds no longer reaches the slide.
  EXPECT_EQ(box->Delete(), E_FAIL);
}

TEST_F(SampleModelTest, TextRangeWritesAndInsertsIntoTheFramesText) {
  Ref<hostom::pres::TextRange> range(NewTextRange("middle"));
  Ref<hostom::pres::TextRange> before;
  BSTR head = BstrFromQString("start ");
  // The returned range covers just the inserted text, while the range it was called on grows to
  // include it.
  range->InsertBefore(head, before.out());
  SysFreeString(head);
  Ref<hostom::pres::TextRange> after;
  BSTR tail = BstrFromQString(" end");
  range->InsertAfter(tail, after.out());
  SysFreeString(tail);
  EXPECT_EQ(TextOf(range.get()), "start middle end");
  EXPECT_EQ(TextOf(before.get()), "start ");
  EXPECT_EQ(TextOf(after.get()), " end");
  LONG start = 0;
  after->get_Start(&start);
  // Positions count from 1: "start " and "middle" fill 1 to 12, so " end" starts at 13.
  EXPECT_EQ(start, 13);

  // Writing a part range changes only that part.
  SetText(after.get(), "!");
  // The range follows the edit made through the part: " end" became "!", so it now ends three
  // characters earlier.
  EXPECT_EQ(TextOf(range.get()), "start middle!");
}

// Arguments for Paragraphs, the expected result code and, where that is S_OK, the expected text.
struct ParagraphCase {
  INT start;
  INT length;
  HRESULT hr;
  QString text;
};

TEST_F(SampleModelTest, ParagraphsSelectByStartAndCount) {
  // A start of -1 selects the whole text, and a length of -1 after a real start selects one
  // paragraph. A paragraph keeps the carriage return that ends it, so "three", the last, has none.
  // Too large a count is cut at the end: 2 with 9 gives the two paragraphs left. Starts of 0 and 4
  // lie outside 1 to 3 and are refused.
  const ParagraphCase cases[] = {
      {-1, -1, S_OK, "one\rtwo\rthree"},
      {1, -1, S_OK, "one\r"},
      {2, -1, S_OK, "two\r"},
      {3, -1, S_OK, "three"},
      {2, 2, S_OK, "two\rthree"},
      {2, 9, S_OK, "two\rthree"},
      {4, -1, E_INVALIDARG, ""},
      {0, 1, E_INVALIDARG, ""},
  };
  Ref<hostom::pres::TextRange> range(NewTextRange("one\rtwo\rthree"));
  for (const ParagraphCase& c : cases) {
    Ref<hostom::pres::TextRange> part;
    EXPECT_EQ(range->Paragraphs(c.start, c.length, part.out()), c.hr) << c.start << "," << c.length;
    // TextOf calls through its pointer unchecked, so the text is read only after a call that
    // succeeded.
    if (c.hr == S_OK) {
      EXPECT_EQ(TextOf(part.get()), c.text) << c.start << "," << c.length;
    }
  }
}

TEST_F(SampleModelTest, SaveRaisesItsEventsUnlessVetoed) {
  Ref<hostom::pres::Presentation> presentation(NewPresentation());
  events_.raised.clear();
  events_.veto = true;
  EXPECT_EQ(presentation->Save(), E_FAIL);
  // Starts as 1, which is neither of the expected answers 0 and -1, so a getter that wrote nothing
  // would be noticed.
  LONG saved = 1;
  presentation->get_Saved(&saved);
  EXPECT_EQ(saved, 0);
  events_.veto = false;
  EXPECT_EQ(presentation->Save(), S_OK);
  presentation->get_Saved(&saved);
  EXPECT_EQ(saved, -1);
  // The vetoed attempt leaves one PresentationBeforeSave; the second attempt adds the pair.
  EXPECT_EQ(events_.raised, (QStringList{"PresentationBeforeSave", "PresentationBeforeSave", "PresentationSave"}));
}

// The parts of a presentation a script changes, each with a reference.
struct PresentationParts {
  // Members are destroyed in reverse order, so the range is released first and the slides last.
  Ref<hostom::pres::Slides> slides;
  Ref<hostom::pres::Slide> slide;
  Ref<hostom::pres::Shapes> shapes;
  Ref<hostom::pres::Shape> shape;  // the first slide's title
  Ref<hostom::pres::TextFrame> frame;
  Ref<hostom::pres::TextRange> range;
  Ref<hostom::pres::Shapes> untitled_shapes;  // a blank second slide's
};

// One operation on the parts, and whether it should clear the saved state; the name labels a
// failure.
struct SavedStateCase {
  const char* what;
  bool changes;
  std::function<void(PresentationParts&)> act;
};

// Calls |method| with a new BSTR of |text|, then frees it.
template <class Call>
void WithText(const char* text, Call method) {
  BSTR value = BstrFromQString(QString::fromUtf8(text));
  method(value);
  SysFreeString(value);
}

// Releases the object an operation handed out through its out-parameter.
template <class T, class Call>
void AndRelease(Call operation) {
  T* object = nullptr;
  operation(&object);
  // An operation that failed may have left the pointer null.
  if (object) object->Release();
}

using hostom::pres::Shape;
using hostom::pres::Slide;
using hostom::pres::TextRange;
using Parts = PresentationParts;

TEST_F(SampleModelTest, EveryChangeClearsTheSavedStateAndReadsKeepIt) {
  const SavedStateCase cases[] = {
      {"Slides.Add", true, [](Parts& p) { AndRelease<Slide>([&](Slide** s) { p.slides->Add(1, kLayoutBlank, s); }); }},
      {"Slide.Delete", true, [](Parts& p) { p.slide->Delete(); }},
      {"Slide.Name", true, [](Parts& p) { WithText("Cover", [&](BSTR v) { p.slide->put_Name(v); }); }},
      {"Slide.Layout", true, [](Parts& p) { p.slide->put_Layout(kLayoutBlank); }},
      {"Shapes.AddTextbox", true,
       [](Parts& p) { AndRelease<Shape>([&](Shape** s) { p.shapes->AddTextbox(1, 0, 0, 10, 10, s); }); }},
      {"Shapes.AddShape", true,
       [](Parts& p) { AndRelease<Shape>([&](Shape** s) { p.shapes->AddShape(1, 0, 0, 10, 10, s); }); }},
      {"Shapes.AddTitle", true,
       [](Parts& p) { AndRelease<Shape>([&](Shape** s) { p.untitled_shapes->AddTitle(s); }); }},
      {"Shape.Delete", true, [](Parts& p) { p.shape->Delete(); }},
      {"Shape.Name", true, [](Parts& p) { WithText("Heading", [&](BSTR v) { p.shape->put_Name(v); }); }},
      {"Shape.Left", true, [](Parts& p) { p.shape->put_Left(5); }},
      {"Shape.Height", true, [](Parts& p) { p.shape->put_Height(5); }},
      {"TextFrame.DeleteText", true, [](Parts& p) { p.frame->DeleteText(); }},
      {"TextFrame.WordWrap", true, [](Parts& p) { p.frame->put_WordWrap(0); }},
      {"TextRange.Text", true, [](Parts& p) { SetText(p.range.get(), "new"); }},
      {"TextRange.InsertAfter", true,
       [](Parts& p) {
         // The inner helper releases the range InsertAfter returns, and the outer one then frees
         // the text, so the case leaves nothing behind.
         WithText("!", [&](BSTR v) { AndRelease<TextRange>([&](TextRange** r) { p.range->InsertAfter(v, r); }); });
       }},
      {"TextRange.Delete", true, [](Parts& p) { p.range->Delete(); }},
      {"reads", false,
       [](Parts& p) {
         // The result is dropped on purpose: the case is about reading text, a count and an item
         // without clearing the saved state.
         TextOf(p.range.get());
         LONG count = 0;
         p.shapes->get_Count(&count);
         AndRelease<Slide>([&](Slide** s) { p.slides->Item(*make_variant::I4(1), s); });
       }},
  };
  for (const SavedStateCase& c : cases) {
    // A presentation for each case, since an act may delete the slide or shape that the next case
    // needs.
    Ref<hostom::pres::Presentation> presentation(NewPresentation());
    Parts parts;
    presentation->get_Slides(parts.slides.out());
    parts.slides->Item(*make_variant::I4(1), parts.slide.out());
    parts.slide->get_Shapes(parts.shapes.out());
    parts.shapes->get_Title(parts.shape.out());
    parts.shape->get_TextFrame(parts.frame.out());
    parts.frame->get_TextRange(parts.range.out());
    Ref<hostom::pres::Slide> blank;
    // AddTitle fails on a slide that has a title, so its case needs this blank one. It is added
    // before the Save because adding a slide clears the saved state itself.
    parts.slides->Add(2, kLayoutBlank, blank.out());
    blank->get_Shapes(parts.untitled_shapes.out());
    // Sets the saved state to -1, so a 0 after the act can only come from the act.
    ASSERT_EQ(presentation->Save(), S_OK) << c.what;
    c.act(parts);
    LONG saved = 0;
    presentation->get_Saved(&saved);
    EXPECT_EQ(saved, c.changes ? 0 : -1) << c.what;
  }
}

TEST_F(SampleModelTest, AnOpenedPresentationStartsSaved) {
  Ref<hostom::pres::Presentation> presentation;
  BSTR file = BstrFromQString("/tmp/deck.pptx");
  // The test writes no such file beforehand; the model is expected to open the name all the same.
  ASSERT_EQ(application_->presentations()->Open(file, 0, 0, -1, presentation.out()), S_OK);
  SysFreeString(file);
  LONG saved = 0;
  presentation->get_Saved(&saved);
  EXPECT_EQ(saved, -1);
}

TEST_F(SampleModelTest, CloseRemovesThePresentationAndItsWindowUnlessVetoed) {
  Ref<hostom::pres::Presentation> first(NewPresentation());
  Ref<hostom::pres::Presentation> second(NewPresentation());
  events_.raised.clear();
  events_.veto = true;
  EXPECT_EQ(second->Close(), E_FAIL);
  // The vetoed close has left both presentations in place.
  EXPECT_EQ(application_->presentations()->count(), 2);
  events_.veto = false;
  EXPECT_EQ(second->Close(), S_OK);
  EXPECT_EQ(application_->presentations()->count(), 1);
  // The other presentation's window becomes the active one.
  EXPECT_EQ(events_.raised, (QStringList{"PresentationBeforeClose", "PresentationBeforeClose", "WindowActivate"}));
  // The interface pointer is cast to the model's class so that both sides have one type; this
  // compares identity.
  EXPECT_EQ(application_->active_presentation(), static_cast<ModelPresentation*>(first.get()));
  Ref<hostom::pres::DocumentWindows> windows;
  // The Ref keeps the closed presentation's object alive, but calls that need its place in the
  // application now fail.
  EXPECT_EQ(second->get_Windows(windows.out()), E_FAIL);
}

}  // namespace
}  // namespace presmodel
