// ZAppApiEvnetSink: the sink on the presentation application's event
// interface. Its constructor connects it through the application's
// connection point (when the host's application object offers the
// presentation application interface); its destructor disconnects it. The
// host calls Invoke on the host thread; the six events the runtime forwards
// go to the event service, every other dispatch id is ignored.
//
// The sink lives inside the event service: AddRef and Release do not count.
#pragma once

#include "host/interfaces/event_interfaces.h"
#include "platform/com/com_object.h"

class ZJSApiEvent;

// Marks the event sinks of the runtime.
class ZJSApiEventSinkBase {};

class ZAppApiEvnetSink : public UncountedComObject<PresentationApplicationEvents>, public ZJSApiEventSinkBase {
 public:
  // The cookie of a sink that is not connected.
  static constexpr DWORD kNotConnected = 0xFEFEFEFE;

  explicit ZAppApiEvnetSink(ZJSApiEvent& events);
  ~ZAppApiEvnetSink();
  ZAppApiEvnetSink(const ZAppApiEvnetSink&) = delete;
  ZAppApiEvnetSink& operator=(const ZAppApiEvnetSink&) = delete;

  bool connected() const { return cookie_ != kNotConnected; }

  // IUnknown, IDispatch and the event interface give this sink. Of
  // IDispatch only Invoke is served.
  // An event with the wrong number or types of arguments is refused
  // (DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH) and forwards nothing.
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argument_error) override;

 private:
  // The host's event handlers, one per sink-map entry.
  void NewPresentation(IDispatch* presentation);
  void PresentationOpen(IDispatch* presentation);
  void PresentationBeforeClose(IDispatch* presentation, VARIANT_BOOL* cancel);
  void PresentationSave(IDispatch* presentation);
  void PresentationBeforeSave(IDispatch* presentation, VARIANT_BOOL* cancel);
  void WindowActivate(IDispatch* presentation, IDispatch* window);

  ZJSApiEvent& events_;
  DWORD cookie_ = kNotConnected;
};
