// Document windows of the sample model: one per presentation opened with a
// window. Activating one raises the application's WindowActivate event.
#pragma once

#include <vector>

#include "apps/pres-host/model/model_bases.h"
#include "apps/pres-host/model/model_object.h"

namespace presmodel {

class ModelApplication;
class ModelPresentation;

class ModelDocumentWindow : public ModelObject<hostom::pres::model_bases::DocumentWindowBase> {
 public:
  ModelDocumentWindow(ModelApplication* application, ModelPresentation* presentation);

  ModelPresentation* presentation() const { return presentation_.get(); }
  void Detach() { application_ = nullptr; }

  STDMETHOD(get_Presentation)(hostom::pres::Presentation** presentation) override;
  STDMETHOD(get_Caption)(BSTR* caption) override;
  STDMETHOD(get_Active)(LONG* active) override;
  STDMETHOD(Activate)() override;
  STDMETHOD(Close)() override;

 private:
  ~ModelDocumentWindow() override;

  ModelApplication* application_;  // null once the window is closed
  const ComRef<ModelPresentation> presentation_;
};

// A snapshot of windows, as a script gets it.
class ModelDocumentWindows : public ModelObject<hostom::pres::model_bases::DocumentWindowsBase> {
 public:
  explicit ModelDocumentWindows(std::vector<ComRef<ModelDocumentWindow>> windows);

  STDMETHOD(Item)(INT index, hostom::pres::DocumentWindow** window) override;

 private:
  ~ModelDocumentWindows() override;

  const std::vector<ComRef<ModelDocumentWindow>> windows_;
};

}  // namespace presmodel
