/*
 * Answers scripts about the window of a presentation and passes activation on to the application
 * and closing on to the presentation. The window holds a reference to its presentation, so the
 * caption and the presentation can still be read after Detach has cleared the application, while
 * Activate and Close then fail.
 */
#include "apps/pres-host/model/windows.h"

#include "apps/pres-host/model/application.h"
#include "platform/com/bstr_qstring.h"

namespace presmodel {

ModelDocumentWindow::ModelDocumentWindow(ModelApplication* application, ModelPresentation* presentation)
    : application_(application), presentation_(presentation) {}

ModelDocumentWindow::~ModelDocumentWindow() = default;

STDMETHODIMP ModelDocumentWindow::get_Presentation(hostom::pres::Presentation** presentation) {
  return HandOut(presentation_, presentation);
}

STDMETHODIMP ModelDocumentWindow::get_Caption(BSTR* caption) {
  if (caption == nullptr) return E_POINTER;
  *caption = BstrFromQString(presentation_->name());
  return S_OK;
}

// A closed window simply reports that it is not active, without an error.
STDMETHODIMP ModelDocumentWindow::get_Active(LONG* active) {
  if (active == nullptr) return E_POINTER;
  *active = application_ && application_->IsActive(this) ? -1 : 0;
  return S_OK;
}

STDMETHODIMP ModelDocumentWindow::Activate() {
  if (application_ == nullptr) return E_FAIL;
  application_->ActivateWindow(this);
  return S_OK;
}

// A presentation has one window here: closing it closes the presentation.
STDMETHODIMP ModelDocumentWindow::Close() {
  if (application_ == nullptr) return E_FAIL;
  return presentation_->CloseAsHost() ? S_OK : E_FAIL;
}

ModelDocumentWindows::ModelDocumentWindows(std::vector<ComRef<ModelDocumentWindow>> windows)
    : windows_(std::move(windows)) {}

ModelDocumentWindows::~ModelDocumentWindows() = default;

STDMETHODIMP ModelDocumentWindows::Item(INT index, hostom::pres::DocumentWindow** window) {
  if (window == nullptr) return E_POINTER;
  *window = nullptr;
  // Scripts count from 1: index 1 is windows_[0], and 0 is refused like an index past the end.
  if (index < 1 || index > static_cast<INT>(windows_.size())) return DISP_E_BADINDEX;
  return HandOut(windows_[index - 1], window);
}

}  // namespace presmodel
