// The stand-in host application's event source: the connection point of the
// presentation application's event interface, with the container that finds
// it, and the raising of the events the bridge listens to. Sinks connect
// with Advise (the sink must answer the event interface) and are called
// through their Invoke, as the host calls its event sinks.
//
// Host thread only. Both objects count their references and are deleted by
// their owner (the test application), never by Release.
#pragma once

#include <map>

#include "platform/com/com_ref.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch.h"

namespace stand_in {

class StandInApplicationEvents {
 public:
  StandInApplicationEvents();
  ~StandInApplicationEvents();
  StandInApplicationEvents(const StandInApplicationEvents&) = delete;
  StandInApplicationEvents& operator=(const StandInApplicationEvents&) = delete;

  // What the application answers for IConnectionPointContainer.
  IConnectionPointContainer* container();

  // Raise one event on every connected sink. The cancellable ones start
  // with |cancel| as the host's proposal and return the flag as the sinks
  // left it.
  void NewPresentation(IDispatch* presentation);
  void PresentationOpen(IDispatch* presentation);
  void PresentationSave(IDispatch* presentation);
  void WindowActivate(IDispatch* presentation, IDispatch* window);
  bool PresentationBeforeClose(IDispatch* presentation, bool cancel);
  bool PresentationBeforeSave(IDispatch* presentation, bool cancel);

  // Sinks connected now.
  int sink_count() const { return static_cast<int>(sinks_.size()); }

 private:
  class Container;
  class Point;
  friend class Point;

  void Raise(DISPID id, IDispatch* first, IDispatch* second);
  bool RaiseCancellable(DISPID id, IDispatch* presentation, bool cancel);
  void InvokeSinks(DISPID id, VARIANT* arguments, UINT count);

  Container* container_;
  Point* point_;
  std::map<DWORD, ComRef<IDispatch>> sinks_;  // by cookie
  DWORD next_cookie_ = 1;
};

}  // namespace stand_in
