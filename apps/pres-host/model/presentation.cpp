/*
 * Implements a presentation, its ordered slides and the placeholders a new slide gets. The
 * presentation, its slide collection, the slides and their shapes share one saved state, so a
 * change to a slide shows in the presentation's Saved value. Saving and closing first ask
 * listeners through the application's events and go on when there is no veto. A slide points back
 * to its collection and a presentation to its application without owning them; those pointers are
 * nulled on removal or close, and calls that need them then fail.
 */
#include "apps/pres-host/model/presentation.h"

#include <QFileInfo>

#include <algorithm>

#include "apps/pres-host/model/application.h"
#include "apps/pres-host/model/collection_index.h"
#include "host/doubles/presentation/documents/presentation.h"
#include "platform/com/bstr_qstring.h"

namespace presmodel {
namespace {

// The placeholders of a new slide, on a 720 x 540 page.
void LayOut(ModelShapes& shapes, LONG layout) {
  if (layout == kLayoutBlank) return;
  ModelShape* title = shapes.Add(kShapePlaceholder, QStringLiteral("Title"), 36, 20, 648, 90);
  title->set_is_title(true);
  if (layout == kLayoutTitleOnly) return;
  if (layout == kLayoutTitle) {
    shapes.Add(kShapePlaceholder, QStringLiteral("Subtitle"), 108, 300, 504, 120);
  } else {
    // Taken for kLayoutText and for any number without a case of its own. The box runs from 126 to
    // 506, below the title, which ends at 110; both keep margins of 36 on the left and right, as
    // 36 + 648 + 36 = 720.
    shapes.Add(kShapePlaceholder, QStringLiteral("Text Placeholder"), 36, 126, 648, 380);
  }
}

}  // namespace

// saved_ takes a copy before shapes_ moves the parameter away. This relies on saved_ being
// declared before shapes_; the other way round saved_ would be left empty and put_Name would
// dereference null.
ModelSlide::ModelSlide(ModelSlides* owner, SharedSavedState saved, LONG id, LONG layout)
    : owner_(owner),
      saved_(saved),
      id_(id),
      layout_(layout),
      name_(QStringLiteral("Slide%1").arg(id)),
      shapes_(ComRef<ModelShapes>::Adopt(new ModelShapes(std::move(saved)))) {
  LayOut(*shapes_, layout);
}

ModelSlide::~ModelSlide() = default;

STDMETHODIMP ModelSlide::get_Shapes(hostom::pres::Shapes** shapes) { return HandOut(shapes_, shapes); }

STDMETHODIMP ModelSlide::get_Name(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = BstrFromQString(name_);
  return S_OK;
}

STDMETHODIMP ModelSlide::put_Name(BSTR name) {
  name_ = QStringFromBstr(name);
  saved_->Changed();
  return S_OK;
}

STDMETHODIMP ModelSlide::get_SlideID(LONG* id) {
  if (id == nullptr) return E_POINTER;
  *id = id_;
  return S_OK;
}

// The index is looked up by position at each call, so it shifts as slides are added or removed,
// while the id stays. A slide that was taken out has no owner and fails.
STDMETHODIMP ModelSlide::get_SlideIndex(LONG* index) {
  if (index == nullptr) return E_POINTER;
  if (owner_ == nullptr) return E_FAIL;
  *index = owner_->IndexOf(this);
  return S_OK;
}

STDMETHODIMP ModelSlide::get_SlideNumber(LONG* number) { return get_SlideIndex(number); }

STDMETHODIMP ModelSlide::get_Layout(LONG* layout) {
  if (layout == nullptr) return E_POINTER;
  *layout = layout_;
  return S_OK;
}

STDMETHODIMP ModelSlide::put_Layout(LONG layout) {
  // Only the number changes here; the placeholders laid out by the constructor stay as they are.
  layout_ = layout;
  saved_->Changed();
  return S_OK;
}

STDMETHODIMP ModelSlide::Delete() {
  if (owner_ == nullptr) return E_FAIL;
  // Remove drops the collection's reference, so nothing may touch this slide's members afterwards.
  owner_->Remove(this);
  return S_OK;
}

ModelSlides::~ModelSlides() {
  // Clients may hold slides longer than the collection lives; once detached, their index and
  // Delete calls return E_FAIL.
  for (const ComRef<ModelSlide>& slide : slides_) slide->Detach();
}

int ModelSlides::IndexOf(const ModelSlide* slide) const {
  auto found = std::find(slides_.begin(), slides_.end(), slide);
  return found == slides_.end() ? 0 : static_cast<int>(found - slides_.begin()) + 1;
}

ModelSlide* ModelSlides::Insert(int index, LONG layout) {
  // Ids count up from 256 and are not reused after a removal, so the first slide is named
  // Slide256. Insert does not call Changed itself; Add does that.
  auto* slide = new ModelSlide(this, saved_, next_id_++, layout);
  // Brings any index into range: with three slides, 9 gives position 3, the end, and 0 gives
  // position 0.
  const int at = std::clamp(index - 1, 0, count());
  slides_.insert(slides_.begin() + at, ComRef<ModelSlide>::Adopt(slide));
  return slide;
}

void ModelSlides::Remove(ModelSlide* slide) {
  auto found = std::find(slides_.begin(), slides_.end(), slide);
  if (found == slides_.end()) return;
  // Detach comes before the erase, which may destroy the slide.
  slide->Detach();
  slides_.erase(found);
  saved_->Changed();
}

STDMETHODIMP ModelSlides::Item(VARIANT index, hostom::pres::Slide** slide) {
  if (slide == nullptr) return E_POINTER;
  *slide = nullptr;
  const CollectionIndex wanted = ReadCollectionIndex(index);
  for (int i = 0; i < count(); ++i) {
    if ((wanted.number && *wanted.number == i + 1) || (!wanted.number && slides_[i]->name() == wanted.name)) {
      return HandOut(slides_[i], slide);
    }
  }
  return DISP_E_BADINDEX;
}

STDMETHODIMP ModelSlides::FindBySlideID(LONG id, hostom::pres::Slide** slide) {
  if (slide == nullptr) return E_POINTER;
  *slide = nullptr;
  for (const ComRef<ModelSlide>& candidate : slides_) {
    LONG candidate_id = 0;
    candidate->get_SlideID(&candidate_id);
    if (candidate_id == id) return HandOut(candidate, slide);
  }
  return E_INVALIDARG;
}

// The host accepts an index from 1 to one past the last slide.
STDMETHODIMP ModelSlides::Add(INT index, LONG layout, hostom::pres::Slide** slide) {
  if (slide == nullptr) return E_POINTER;
  *slide = nullptr;
  // Stricter than Insert, which clamps: with two slides, 1 to 3 are accepted and 4 is refused
  // before anything changes.
  if (index < 1 || index > count() + 1) return E_INVALIDARG;
  saved_->Changed();
  return HandOut(Insert(index, layout), slide);
}

// saved_ is declared before slides_, so the state exists when the slide collection takes its
// share. The name is the last part of the path: "/a/b.pptx" gives "b.pptx", and "Presentation1"
// stays as it is.
ModelPresentation::ModelPresentation(ModelApplication* application, const QString& full_name, bool saved)
    : application_(application),
      full_name_(full_name),
      name_(QFileInfo(full_name).fileName()),
      saved_(std::make_shared<SavedState>(saved)),
      slides_(ComRef<ModelSlides>::Adopt(new ModelSlides(saved_))) {}

ModelPresentation::~ModelPresentation() = default;

bool ModelPresentation::SaveAsHost() {
  if (closed()) return false;
  ModelEvents& events = application_->events();
  if (events.PresentationBeforeSave(this)) {
    events.Note(QStringLiteral("saving \"%1\" was vetoed").arg(name_));
    return false;
  }
  // Set before PresentationSave goes out, so a listener reading Saved gets -1.
  saved_->set_saved(true);
  events.Note(QStringLiteral("saved \"%1\" in memory; no file is written").arg(full_name_));
  events.PresentationSave(this);
  return true;
}

bool ModelPresentation::CloseAsHost() {
  if (closed()) return false;
  // Kept in a local because application_ is nulled below while the application is still needed.
  ModelApplication* application = application_;
  if (application->events().PresentationBeforeClose(this)) {
    application->events().Note(QStringLiteral("closing \"%1\" was vetoed").arg(name_));
    return false;
  }
  application->events().Note(QStringLiteral("closed \"%1\"").arg(name_));
  // Nulled first to mark the presentation closed: closing its windows may activate another one and
  // run listeners, and a Close or Save they call on this presentation then fails at once.
  application_ = nullptr;
  application->CloseWindowsOf(this);
  application->presentations()->Remove(this);  // may drop the last reference
  return true;
}

STDMETHODIMP ModelPresentation::get_Slides(hostom::pres::Slides** slides) { return HandOut(slides_, slides); }

STDMETHODIMP ModelPresentation::get_Name(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = BstrFromQString(name_);
  return S_OK;
}

STDMETHODIMP ModelPresentation::get_FullName(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = BstrFromQString(full_name_);
  return S_OK;
}

STDMETHODIMP ModelPresentation::get_Path(BSTR* path) {
  if (path == nullptr) return E_POINTER;
  const QFileInfo file(full_name_);
  *path = BstrFromQString(file.isAbsolute() ? file.path() : QString());
  return S_OK;
}

STDMETHODIMP ModelPresentation::get_ReadOnly(LONG* read_only) {
  if (read_only == nullptr) return E_POINTER;
  *read_only = 0;
  return S_OK;
}

STDMETHODIMP ModelPresentation::get_Saved(LONG* saved) {
  if (saved == nullptr) return E_POINTER;
  *saved = saved_->saved() ? -1 : 0;
  return S_OK;
}

STDMETHODIMP ModelPresentation::put_Saved(LONG saved) {
  saved_->set_saved(saved != 0);
  return S_OK;
}

STDMETHODIMP ModelPresentation::get_Windows(hostom::pres::DocumentWindows** windows) {
  if (windows == nullptr) return E_POINTER;
  // A closed presentation has no application to ask for its windows.
  if (closed()) return E_FAIL;
  *windows = new ModelDocumentWindows(application_->WindowsOf(this));
  return S_OK;
}

// The model keeps no page set-up of its own: a test double answers with the
// default page of 720 x 540 points.
STDMETHODIMP ModelPresentation::get_PageSetup(hostom::pres::PageSetup** page_setup) {
  if (page_setup == nullptr) return E_POINTER;
  auto* double_ = new hostom::pres::PageSetupDouble;
  // The same page size that LayOut places its boxes on.
  double_->SetDouble("get_SlideWidth", 720);
  double_->SetDouble("get_SlideHeight", 540);
  *page_setup = double_;
  return S_OK;
}

STDMETHODIMP ModelPresentation::Save() { return SaveAsHost() ? S_OK : E_FAIL; }

// The model writes no file: saving under a new name renames the
// presentation.
STDMETHODIMP ModelPresentation::SaveAs(BSTR file_name, LONG, LONG) {
  const QString previous = full_name_;
  // Renamed before saving, so that listeners and the notes see the new name. If the save is vetoed
  // or the presentation is closed, both names are put back.
  full_name_ = QStringFromBstr(file_name);
  name_ = QFileInfo(full_name_).fileName();
  if (SaveAsHost()) return S_OK;
  full_name_ = previous;
  name_ = QFileInfo(previous).fileName();
  return E_FAIL;
}

// A veto and an already closed presentation give the same E_FAIL. Unsaved changes do not hold up a
// close, as the saved state is not consulted.
STDMETHODIMP ModelPresentation::Close() { return CloseAsHost() ? S_OK : E_FAIL; }

}  // namespace presmodel
