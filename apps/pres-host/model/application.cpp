/*
 * Keeps the presentations and document windows of the model and decides which window is active.
 * Create is the shared path behind Add and Open: it builds the presentation, stores it, raises its
 * event and then may open and activate a window through the application. Closing runs the other
 * way: a presentation asks the application to drop its windows and then asks the collection to
 * drop it. The two lists hold the references, while the active window and the links back to the
 * application are plain pointers that have to be cleared before their targets go.
 */
#include "apps/pres-host/model/application.h"

#include <QFileInfo>

#include <algorithm>

#include "apps/pres-host/model/collection_index.h"
#include "platform/com/bstr_qstring.h"

namespace presmodel {

ModelPresentations::~ModelPresentations() = default;

// Returns a pointer without a reference for the caller; presentations_ holds the reference, and
// Add and Open take another through HandOut. The presentation is stored before its event goes out,
// so a listener already finds it in the collection.
ModelPresentation* ModelPresentations::Create(const QString& full_name, bool opened, bool with_window) {
  if (application_ == nullptr) return nullptr;
  auto* presentation = new ModelPresentation(application_, full_name, opened);
  // Every presentation starts with one slide, as the host makes it.
  presentation->slides()->Insert(1, opened ? kLayoutText : kLayoutTitle);
  presentations_.push_back(ComRef<ModelPresentation>::Adopt(presentation));
  ModelEvents& events = application_->events();
  events.Note(
      opened
          ? QStringLiteral("opened \"%1\" as a new presentation in memory; no file is read").arg(presentation->name())
          : QStringLiteral("created \"%1\"").arg(presentation->name()));
  if (opened) {
    events.PresentationOpen(presentation);
  } else {
    events.NewPresentation(presentation);
  }
  // The event above runs listeners, so application_ is tested again: Detach may have nulled it in
  // the meantime.
  if (with_window && application_) application_->ActivateWindow(application_->OpenWindow(presentation));
  return presentation;
}

void ModelPresentations::Remove(ModelPresentation* presentation) {
  auto found = std::find(presentations_.begin(), presentations_.end(), presentation);
  if (found == presentations_.end()) return;
  presentations_.erase(found);
}

// A number matches by position, so 2 finds presentations_[1]. A string is compared as a name even
// when it holds digits, with case respected, and the first of several equal names wins.
STDMETHODIMP ModelPresentations::Item(VARIANT index, hostom::pres::Presentation** presentation) {
  if (presentation == nullptr) return E_POINTER;
  *presentation = nullptr;
  const CollectionIndex wanted = ReadCollectionIndex(index);
  for (int i = 0; i < count(); ++i) {
    if ((wanted.number && *wanted.number == i + 1) || (!wanted.number && presentations_[i]->name() == wanted.name)) {
      return HandOut(presentations_[i], presentation);
    }
  }
  return DISP_E_BADINDEX;
}

STDMETHODIMP ModelPresentations::Add(LONG with_window, hostom::pres::Presentation** presentation) {
  // The counter is raised before use and is not lowered on a close, so after Presentation1 is
  // closed the next one is Presentation2.
  const QString name = QStringLiteral("Presentation%1").arg(++untitled_);
  return HandOut(Create(name, false, with_window != 0), presentation);
}

// The model reads no file: an opened presentation is named after the file
// and starts with one empty slide.
STDMETHODIMP ModelPresentations::Open(BSTR file_name, LONG, LONG, LONG with_window,
                                      hostom::pres::Presentation** presentation) {
  const QString name = QStringFromBstr(file_name);
  if (name.isEmpty()) {
    if (presentation) *presentation = nullptr;
    return E_INVALIDARG;
  }
  // After Detach, Create returns null, which HandOut turns into E_FAIL with a null result.
  return HandOut(Create(name, true, with_window != 0), presentation);
}

ModelApplication::ModelApplication(ModelEvents& events, IConnectionPointContainer* events_container)
    : events_(events),
      events_container_(events_container),
      presentations_(ComRef<ModelPresentations>::Adopt(new ModelPresentations(this))) {}

ModelApplication::~ModelApplication() { Clear(); }

// Windows are detached before the list lets go of them because a client may still hold references
// to them. Detaching the collection makes later Add and Open calls fail instead of reaching this
// object.
void ModelApplication::Clear() {
  for (const ComRef<ModelDocumentWindow>& window : windows_) window->Detach();
  windows_.clear();
  active_window_ = nullptr;
  presentations_->Detach();
}

ModelPresentation* ModelApplication::active_presentation() const {
  if (active_window_) return active_window_->presentation();
  // With no active window the presentation added last counts as active: of three, at(2).
  return presentations_->count() > 0 ? presentations_->at(presentations_->count() - 1) : nullptr;
}

// Adds the window without activating it or raising an event; the caller does that with
// ActivateWindow. windows_ owns the window, and the returned pointer carries no reference.
ModelDocumentWindow* ModelApplication::OpenWindow(ModelPresentation* presentation) {
  auto* window = new ModelDocumentWindow(this, presentation);
  windows_.push_back(ComRef<ModelDocumentWindow>::Adopt(window));
  return window;
}

void ModelApplication::ActivateWindow(ModelDocumentWindow* window) {
  // Activating the active window again raises no second event.
  if (window == active_window_) return;
  // Set before the event, so that a listener asking for the active window gets the new one.
  active_window_ = window;
  events_.WindowActivate(window->presentation(), window);
}

void ModelApplication::CloseWindowsOf(ModelPresentation* presentation) {
  std::vector<ComRef<ModelDocumentWindow>> kept;
  for (ComRef<ModelDocumentWindow>& window : windows_) {
    if (window->presentation() == presentation) {
      // active_window_ holds no reference, so it is cleared before the window can be destroyed.
      if (window == active_window_) active_window_ = nullptr;
      window->Detach();
    } else {
      kept.push_back(std::move(window));
    }
  }
  // The list is replaced before another window is activated, so listeners to that event no longer
  // see the closed windows. With windows A, B1 and B2 and B2 active, closing B leaves A, which
  // becomes active. Had A been active, it would stay so without an event.
  windows_ = std::move(kept);
  if (active_window_ == nullptr && !windows_.empty()) ActivateWindow(windows_.back().get());
}

// The result holds its own references, so these windows outlive a later change of windows_.
std::vector<ComRef<ModelDocumentWindow>> ModelApplication::WindowsOf(const ModelPresentation* presentation) const {
  std::vector<ComRef<ModelDocumentWindow>> windows;
  for (const ComRef<ModelDocumentWindow>& window : windows_) {
    if (window->presentation() == presentation) windows.push_back(window);
  }
  return windows;
}

STDMETHODIMP ModelApplication::QueryInterface(REFIID iid, void** out) {
  // The connection point container is a separate object, so the request is passed on to it; with
  // no container the base class answers.
  if (out != nullptr && iid == IID_IConnectionPointContainer && events_container_ != nullptr) {
    return events_container_->QueryInterface(iid, out);
  }
  return ModelObject::QueryInterface(iid, out);
}

STDMETHODIMP ModelApplication::get_Presentations(hostom::pres::Presentations** presentations) {
  return HandOut(presentations_, presentations);
}

STDMETHODIMP ModelApplication::get_Windows(hostom::pres::DocumentWindows** windows) {
  if (windows == nullptr) return E_POINTER;
  *windows = new ModelDocumentWindows(windows_);
  return S_OK;
}

STDMETHODIMP ModelApplication::get_ActiveWindow(hostom::pres::DocumentWindow** window) {
  if (window == nullptr) return E_POINTER;
  *window = nullptr;
  return active_window_ ? HandOut(active_window_, window) : E_FAIL;
}

// Can succeed where get_ActiveWindow fails, since a presentation may be open without a window.
STDMETHODIMP ModelApplication::get_ActivePresentation(hostom::pres::Presentation** presentation) {
  if (presentation == nullptr) return E_POINTER;
  *presentation = nullptr;
  ModelPresentation* active = active_presentation();
  return active ? HandOut(active, presentation) : E_FAIL;
}

STDMETHODIMP ModelApplication::get_Name(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = BstrFromQString(QStringLiteral("Presentation Host"));
  return S_OK;
}

STDMETHODIMP ModelApplication::get_Caption(BSTR* caption) {
  if (caption == nullptr) return E_POINTER;
  *caption = BstrFromQString(caption_);
  return S_OK;
}

STDMETHODIMP ModelApplication::put_Caption(BSTR caption) {
  caption_ = QStringFromBstr(caption);
  return S_OK;
}

STDMETHODIMP ModelApplication::get_Version(BSTR* version) {
  if (version == nullptr) return E_POINTER;
  *version = BstrFromQString(QStringLiteral("1.0"));
  return S_OK;
}

}  // namespace presmodel
