// The sample host's side of the model's application events: each is noted
// for the person watching and raised on the application's connection point,
// where the bridge's listeners are connected.
#pragma once

#include "apps/pres-host/model/model_events.h"
#include "host/stand_ins/application_events.h"

namespace preshost {

class HostEvents : public presmodel::ModelEvents {
 public:
  IConnectionPointContainer* container() { return source_.container(); }

  void NewPresentation(IDispatch* presentation) override;
  void PresentationOpen(IDispatch* presentation) override;
  void PresentationSave(IDispatch* presentation) override;
  void WindowActivate(IDispatch* presentation, IDispatch* window) override;
  bool PresentationBeforeClose(IDispatch* presentation) override;
  bool PresentationBeforeSave(IDispatch* presentation) override;
  void Note(const QString& text) override;

 private:
  stand_in::StandInApplicationEvents source_;
};

}  // namespace preshost
