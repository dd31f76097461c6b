#include "host/stand_ins/application_events.h"

#include <vector>

#include "host/interfaces/event_interfaces.h"

namespace stand_in {

class StandInApplicationEvents::Container final : public IConnectionPointContainer {
 public:
  explicit Container(StandInApplicationEvents& events) : events_(events) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IConnectionPointContainer) {
      *object = static_cast<IConnectionPointContainer*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override { return --references_; }

  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override {
    if (points) *points = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

 private:
  StandInApplicationEvents& events_;
  std::atomic<ULONG> references_{0};
};

class StandInApplicationEvents::Point final : public IConnectionPoint {
 public:
  explicit Point(StandInApplicationEvents& events) : events_(events) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
      *object = static_cast<IConnectionPoint*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override { return --references_; }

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
    void* events = nullptr;
    if (FAILED(sink->QueryInterface(IID_PresentationApplicationEvents, &events)) || events == nullptr) {
      return CONNECT_E_CANNOTCONNECT;
    }
    *cookie = events_.next_cookie_++;
    events_.sinks_.emplace(*cookie, static_cast<IDispatch*>(events));
    return S_OK;
  }
  STDMETHODIMP Unadvise(DWORD cookie) override {
    const auto it = events_.sinks_.find(cookie);
    if (it == events_.sinks_.end()) return CONNECT_E_NOCONNECTION;
    IDispatch* sink = it->second;
    events_.sinks_.erase(it);
    sink->Release();
    return S_OK;
  }
  STDMETHODIMP EnumConnections(IEnumConnections** connections) override {
    if (connections) *connections = nullptr;
    return E_NOTIMPL;
  }

 private:
  StandInApplicationEvents& events_;
  std::atomic<ULONG> references_{0};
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
  for (auto& [cookie, sink] : sinks_) sink->Release();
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
  if (second) {
    VariantInit(&arguments[count]);
    arguments[count].vt = VT_DISPATCH;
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
  arguments[0].pboolVal = &flag;
  VariantInit(&arguments[1]);
  arguments[1].vt = VT_DISPATCH;
  arguments[1].pdispVal = presentation;
  InvokeSinks(id, arguments, 2);
  return flag != VARIANT_FALSE;
}

void StandInApplicationEvents::InvokeSinks(DISPID id, VARIANT* arguments, UINT count) {
  DISPPARAMS parameters{};
  parameters.rgvarg = arguments;
  parameters.cArgs = count;
  // A sink may disconnect while it is called: call a copy of the list.
  std::vector<IDispatch*> sinks;
  for (auto& [cookie, sink] : sinks_) {
    sink->AddRef();
    sinks.push_back(sink);
  }
  for (IDispatch* sink : sinks) {
    sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    sink->Release();
  }
}

}  // namespace stand_in
