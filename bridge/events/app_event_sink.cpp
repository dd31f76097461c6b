/*
 * Receives the host application's events over a COM connection point and passes them to the
 * ZJSApiEvent it was built with. The constructor connects and keeps the cookie, and the destructor
 * uses it to disconnect. In between, Invoke checks an event's argument count and types before it
 * calls the handler, which fires the matching event id. If connecting fails, the object still
 * exists but stays at kNotConnected.
 */
#include "bridge/events/app_event_sink.h"

#include "bridge/events/api_event.h"
#include "bridge/events/api_event_pres.h"
#include "bridge/service/js_api_service.h"
#include "platform/com/com_ref.h"
#include "platform/com/connection_point.h"

namespace {

// The application's connection point for the event interface; null when the
// application or the point is missing.
ComRef<IConnectionPoint> FindEventsConnectionPoint() {
  const ComRef<IConnectionPointContainer> container = QueryAs<IConnectionPointContainer>(ApplicationInterface());
  if (!container) return nullptr;
  ComRef<IConnectionPoint> point;
  if (FAILED(container->FindConnectionPoint(IID_PresentationApplicationEvents, point.Receive()))) return nullptr;
  return point;
}

// The argument at |position| (0: the first) of |params|, which holds |count|
// arguments last first.
VARIANT& Argument(DISPPARAMS* params, UINT position) { return params->rgvarg[params->cArgs - 1 - position]; }

// Must pass before Argument is used, whose unsigned index would wrap on a short list. With two
// arguments, position 0 reads rgvarg[1] and position 1 reads rgvarg[0].
bool HasArguments(DISPPARAMS* params, UINT count) {
  return params != nullptr && params->cArgs == count && params->rgvarg != nullptr;
}

}  // namespace

ZAppApiEvnetSink::ZAppApiEvnetSink(ZJSApiEvent& events) : events_(events) {
  if (const ComRef<IConnectionPoint> point = FindEventsConnectionPoint()) {
    DWORD cookie = kNotConnected;
    // The member changes only when Advise succeeds, so the destructor can rely on kNotConnected
    // meaning that there is nothing to undo.
    if (SUCCEEDED(point->Advise(static_cast<IDispatch*>(this), &cookie))) cookie_ = cookie;
  }
}

ZAppApiEvnetSink::~ZAppApiEvnetSink() {
  if (cookie_ == kNotConnected) return;
  // The connection point is looked up again, not kept; if it can no longer be found, Unadvise is
  // skipped.
  if (const ComRef<IConnectionPoint> point = FindEventsConnectionPoint()) point->Unadvise(cookie_);
  cookie_ = kNotConnected;
}

STDMETHODIMP ZAppApiEvnetSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  // The sink map, in its order: each event's handler and argument types.
  switch (id) {
    case kDispIdNewPresentation:
    case kDispIdPresentationOpen:
    case kDispIdPresentationSave: {
      // The count must match exactly, so an extra argument is refused as well as a missing one.
      if (!HasArguments(params, 1)) return DISP_E_BADPARAMCOUNT;
      VARIANT& presentation = Argument(params, 0);
      if (presentation.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
      if (id == kDispIdNewPresentation) NewPresentation(presentation.pdispVal);
      if (id == kDispIdPresentationOpen) PresentationOpen(presentation.pdispVal);
      if (id == kDispIdPresentationSave) PresentationSave(presentation.pdispVal);
      return S_OK;
    }
    case kDispIdPresentationBeforeClose:
    case kDispIdPresentationBeforeSave: {
      if (!HasArguments(params, 2)) return DISP_E_BADPARAMCOUNT;
      VARIANT& presentation = Argument(params, 0);
      VARIANT& cancel = Argument(params, 1);
      // Cancel has to come by reference, because the answer is written through pboolVal into the
      // host's own variable; a plain VT_BOOL could carry nothing back and is refused.
      if (presentation.vt != VT_DISPATCH || cancel.vt != (VT_BOOL | VT_BYREF) || cancel.pboolVal == nullptr) {
        return DISP_E_TYPEMISMATCH;
      }
      if (id == kDispIdPresentationBeforeClose) PresentationBeforeClose(presentation.pdispVal, cancel.pboolVal);
      if (id == kDispIdPresentationBeforeSave) PresentationBeforeSave(presentation.pdispVal, cancel.pboolVal);
      return S_OK;
    }
    case kDispIdWindowActivate: {
      if (!HasArguments(params, 2)) return DISP_E_BADPARAMCOUNT;
      VARIANT& presentation = Argument(params, 0);
      VARIANT& window = Argument(params, 1);
      if (presentation.vt != VT_DISPATCH || window.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
      // The order here is the order the listener sees: presentation first, window second.
      WindowActivate(presentation.pdispVal, window.pdispVal);
      return S_OK;
    }
    default:
      // The application's other events are not forwarded.
      return S_OK;
  }
}

// The handlers translate between two numberings: Invoke switches on the host's dispatch ids, while
// the event service finds names by EventId.
void ZAppApiEvnetSink::NewPresentation(IDispatch* presentation) {
  events_.FireEvent(ZJSApiEvent_Pres::kNewPresentation, presentation);
}

void ZAppApiEvnetSink::PresentationOpen(IDispatch* presentation) {
  events_.FireEvent(ZJSApiEvent_Pres::kPresentationOpen, presentation);
}

void ZAppApiEvnetSink::PresentationBeforeClose(IDispatch* presentation, VARIANT_BOOL* cancel) {
  // The answer is written before this call returns and the pointer is not kept, so it needs to be
  // valid only during Invoke.
  events_.FireCancelableEvent(ZJSApiEvent_Pres::kPresentationBeforeClose, presentation, cancel);
}

void ZAppApiEvnetSink::PresentationSave(IDispatch* presentation) {
  events_.FireEvent(ZJSApiEvent_Pres::kPresentationSave, presentation);
}

void ZAppApiEvnetSink::PresentationBeforeSave(IDispatch* presentation, VARIANT_BOOL* cancel) {
  events_.FireCancelableEvent(ZJSApiEvent_Pres::kPresentationBeforeSave, presentation, cancel);
}

void ZAppApiEvnetSink::WindowActivate(IDispatch* presentation, IDispatch* window) {
  events_.FireWindowEvent(ZJSApiEvent_Pres::kWindowActivate, presentation, window);
}
