// What the sample's presentation model tells its application while it
// changes: the application events it raises (the cancellable ones return
// the veto) and notes of what the host did, for the person watching.
#pragma once

#include <QString>

#include "platform/com/dispatch.h"

namespace presmodel {

class ModelEvents {
 public:
  virtual void NewPresentation(IDispatch* presentation) = 0;
  virtual void PresentationOpen(IDispatch* presentation) = 0;
  virtual void PresentationSave(IDispatch* presentation) = 0;
  virtual void WindowActivate(IDispatch* presentation, IDispatch* window) = 0;
  // True when a listener vetoed the operation.
  virtual bool PresentationBeforeClose(IDispatch* presentation) = 0;
  virtual bool PresentationBeforeSave(IDispatch* presentation) = 0;
  virtual void Note(const QString& text) = 0;

 protected:
  ~ModelEvents() = default;
};

}  // namespace presmodel
