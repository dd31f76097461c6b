/*
 * Keeps a list of connected event sinks and calls them when an event is raised. A client asks the
 * container for the point by interface id and passes its sink to Advise, which files it in sinks_
 * under a cookie; Unadvise takes it off again. Container and Point work on the event source they
 * refer to, so they must not be used once it is destroyed. The event methods pack their arguments
 * into VARIANTs and reach the sinks through InvokeSinks.
 */
#include "host/stand_ins/application_events.h"

#include <utility>
#include <vector>

#include "host/interfaces/event_interfaces.h"
#include "host/stand_ins/counted.h"

namespace stand_in {

class StandInApplicationEvents::Container final : public Counted<IConnectionPointContainer> {
 public:
  explicit Container(StandInApplicationEvents& events) : events_(events) {}

  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override {
    if (points) *points = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

 private:
  StandInApplicationEvents& events_;
};

class StandInApplicationEvents::Point final : public Counted<IConnectionPoint> {
 public:
  explicit Point(StandInApplicationEvents& events) : events_(events) {}

  STDMETHODIMP GetConnectionInterface(IID* iid) override {
    if (iid == nullptr) return E_POINTER;
    *iid = IID_PresentationApplicationEvents;
    return S_OK;
  }
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override {
    if (container == nullptr) return E_POINTER;
    *container = events_.container_;
    (*container)->AddRef();
    return S_OK;
  }
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
    if (sink == nullptr || cookie == nullptr) return E_POINTER;
    // The sink must answer the event interface itself, not just IUnknown; if it does not, the
    // cookie is left unwritten.
    ComRef<PresentationApplicationEvents> events = QueryAs<PresentationApplicationEvents>(sink);
    if (!events) return CONNECT_E_CANNOTCONNECT;
    *cookie = events_.next_cookie_++;
    // The map holds a reference until Unadvise. A sink advised twice gets two cookies, say 1 and
    // 2, and is then called twice per event.
    events_.sinks_.emplace(*cookie, std::move(events));
    return S_OK;
  }
  STDMETHODIMP Unadvise(DWORD cookie) override {
    const auto it = events_.sinks_.find(cookie);
    if (it == events_.sinks_.end()) return CONNECT_E_NOCONNECTION;
    // Released once the sink is off the list.
    const ComRef<IDispatch> sink = std::move(it->second);
    events_.sinks_.erase(it);
    return S_OK;
  }
  STDMETHODIMP EnumConnections(IEnumConnections** connections) override {
    if (connections) *connections = nullptr;
    return E_NOTIMPL;
  }

 private:
  StandInApplicationEvents& events_;
};

STDMETHODIMP StandInApplicationEvents::Container::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  if (point == nullptr) return E_POINTER;
  if (riid != IID_PresentationApplicationEvents) {
    *point = nullptr;
    return CONNECT_E_NOCONNECTION;
  }
  *point = events_.point_;
  (*point)->AddRef();
  return S_OK;
}

StandInApplicationEvents::StandInApplicationEvents() : container_(new Container(*this)), point_(new Point(*this)) {}

StandInApplicationEvents::~StandInApplicationEvents() {
  // Releasing a sink may run its own code, so this happens while the point and the container still
  // exist.
  sinks_.clear();
  delete point_;
  delete container_;
}

IConnectionPointContainer* StandInApplicationEvents::container() { return container_; }

void StandInApplicationEvents::NewPresentation(IDispatch* presentation) {
  Raise(kDispIdNewPresentation, presentation, nullptr);
}

void StandInApplicationEvents::PresentationOpen(IDispatch* presentation) {
  Raise(kDispIdPresentationOpen, presentation, nullptr);
}

void StandInApplicationEvents::PresentationSave(IDispatch* presentation) {
  Raise(kDispIdPresentationSave, presentation, nullptr);
}

void StandInApplicationEvents::WindowActivate(IDispatch* presentation, IDispatch* window) {
  Raise(kDispIdWindowActivate, presentation, window);
}

bool StandInApplicationEvents::PresentationBeforeClose(IDispatch* presentation, bool cancel) {
  return RaiseCancellable(kDispIdPresentationBeforeClose, presentation, cancel);
}

bool StandInApplicationEvents::PresentationBeforeSave(IDispatch* presentation, bool cancel) {
  return RaiseCancellable(kDispIdPresentationBeforeSave, presentation, cancel);
}

void StandInApplicationEvents::Raise(DISPID id, IDispatch* first, IDispatch* second) {
  // Invoke takes the arguments last first.
  VARIANT arguments[2];
  UINT count = 0;
  // For WindowActivate the window lands in arguments[0] and the presentation in arguments[1],
  // count 2. Without a second object the first sits alone in arguments[0], count 1.
  if (second) {
    VariantInit(&arguments[count]);
    arguments[count].vt = VT_DISPATCH;
    // The VARIANTs borrow the caller's pointers: no AddRef is made, so they must not be passed to
    // VariantClear.
    arguments[count++].pdispVal = second;
  }
  VariantInit(&arguments[count]);
  arguments[count].vt = VT_DISPATCH;
  arguments[count++].pdispVal = first;
  InvokeSinks(id, arguments, count);
}

bool StandInApplicationEvents::RaiseCancellable(DISPID id, IDispatch* presentation, bool cancel) {
  VARIANT_BOOL flag = cancel ? VARIANT_TRUE : VARIANT_FALSE;
  VARIANT arguments[2];
  VariantInit(&arguments[0]);
  arguments[0].vt = VT_BOOL | VT_BYREF;
  // All sinks get the address of this one flag, so each sees what the sinks before it left, and
  // the last write decides the result.
  arguments[0].pboolVal = &flag;
  VariantInit(&arguments[1]);
  arguments[1].vt = VT_DISPATCH;
  arguments[1].pdispVal = presentation;
  InvokeSinks(id, arguments, 2);
  // VARIANT_TRUE is -1, but any nonzero value a sink writes counts as a cancel.
  return flag != VARIANT_FALSE;
}

void StandInApplicationEvents::InvokeSinks(DISPID id, VARIANT* arguments, UINT count) {
  DISPPARAMS parameters{};
  parameters.rgvarg = arguments;
  parameters.cArgs = count;
  // A sink may disconnect while it is called: call a copy of the list.
  std::vector<ComRef<IDispatch>> sinks;
  // The copies hold references, so a sink that disconnects during the event still gets this call,
  // and one that connects meanwhile waits for the next event.
  for (auto& [cookie, sink] : sinks_) sinks.push_back(sink);
  for (const ComRef<IDispatch>& sink : sinks) {
    sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
  }
}

}  // namespace stand_in
