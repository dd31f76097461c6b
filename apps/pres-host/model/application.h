// The application object of the sample model: its presentations, its
// document windows and the connection point of its events. It is what the
// host object hands to the bridge.
#pragma once

#include <QString>

#include <vector>

#include "apps/pres-host/model/model_bases.h"
#include "apps/pres-host/model/model_events.h"
#include "apps/pres-host/model/model_object.h"
#include "apps/pres-host/model/presentation.h"
#include "apps/pres-host/model/windows.h"
#include "platform/com/connection_point.h"

namespace presmodel {

class ModelApplication;

class ModelPresentations : public ModelObject<hostom::pres::model_bases::PresentationsBase> {
 public:
  explicit ModelPresentations(ModelApplication* application) : application_(application) {}

  int count() const { return static_cast<int>(presentations_.size()); }
  ModelPresentation* at(int index) const { return presentations_[index].get(); }
  // A new presentation, as Add (a new, untitled one) or Open (one read from
  // |full_name|) makes it, with its event and, with a window, the window's.
  ModelPresentation* Create(const QString& full_name, bool opened, bool with_window);
  void Remove(ModelPresentation* presentation);
  void Detach() { application_ = nullptr; }

  STDMETHOD(Item)(VARIANT index, hostom::pres::Presentation** presentation) override;
  STDMETHOD(Add)(LONG with_window, hostom::pres::Presentation** presentation) override;
  STDMETHOD(Open)
  (BSTR file_name, LONG read_only, LONG untitled, LONG with_window, hostom::pres::Presentation** presentation) override;

 private:
  ~ModelPresentations() override;

  ModelApplication* application_;
  std::vector<ComRef<ModelPresentation>> presentations_;
  int untitled_ = 0;
};

class ModelApplication : public ModelObject<hostom::pres::model_bases::ApplicationBase> {
 public:
  // |events_container| is what the application answers for
  // IConnectionPointContainer; |events| raises the events it announces.
  ModelApplication(ModelEvents& events, IConnectionPointContainer* events_container);
  // Closes what is open without events, so that nothing points back here.
  void Clear();

  ModelEvents& events() { return events_; }
  ModelPresentations* presentations() const { return presentations_.get(); }
  ModelPresentation* active_presentation() const;
  ModelDocumentWindow* OpenWindow(ModelPresentation* presentation);
  void ActivateWindow(ModelDocumentWindow* window);
  void CloseWindowsOf(ModelPresentation* presentation);
  bool IsActive(const ModelDocumentWindow* window) const { return window == active_window_; }
  std::vector<ComRef<ModelDocumentWindow>> WindowsOf(const ModelPresentation* presentation) const;

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD(get_Presentations)(hostom::pres::Presentations** presentations) override;
  STDMETHOD(get_Windows)(hostom::pres::DocumentWindows** windows) override;
  STDMETHOD(get_ActiveWindow)(hostom::pres::DocumentWindow** window) override;
  STDMETHOD(get_ActivePresentation)(hostom::pres::Presentation** presentation) override;
  STDMETHOD(get_Name)(BSTR* name) override;
  STDMETHOD(get_Caption)(BSTR* caption) override;
  STDMETHOD(put_Caption)(BSTR caption) override;
  STDMETHOD(get_Version)(BSTR* version) override;

 private:
  ~ModelApplication() override;

  ModelEvents& events_;
  IConnectionPointContainer* events_container_;
  const ComRef<ModelPresentations> presentations_;
  std::vector<ComRef<ModelDocumentWindow>> windows_;
  ModelDocumentWindow* active_window_ = nullptr;
  QString caption_ = QStringLiteral("Presentation Host");
};

}  // namespace presmodel
