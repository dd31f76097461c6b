// The presentation application's event interface, as far as the script
// bridge listens to it. The host raises its events by calling the Invoke of
// every sink connected to the application's connection point for this
// interface (IConnectionPointContainer::FindConnectionPoint, then Advise),
// on the host thread. Arguments come in DISPPARAMS in reverse order, as
// Invoke always takes them; a cancel flag is a VT_BOOL by reference that the
// host reads back when the call returns.
#pragma once

#include "platform/com/dispatch.h"

// {914934C2-5A91-11CF-8700-00AA0060263B}
inline constexpr IID IID_PresentationApplicationEvents = MakeGuid("{914934C2-5A91-11CF-8700-00AA0060263B}");

// The event interface is a dispatch interface: a sink implements IDispatch
// and answers this id with it.
struct PresentationApplicationEvents : IDispatch {
  static constexpr IID kIID = IID_PresentationApplicationEvents;
};

// Dispatch ids of the events, with their arguments in call order.
enum PresentationApplicationEventId : DISPID {
  kDispIdPresentationSave = 2005,         // presentation (VT_DISPATCH)
  kDispIdPresentationOpen = 2006,         // presentation (VT_DISPATCH)
  kDispIdNewPresentation = 2007,          // presentation (VT_DISPATCH)
  kDispIdWindowActivate = 2009,           // presentation, document window (VT_DISPATCH)
  kDispIdPresentationBeforeSave = 2018,   // presentation, cancel flag (VT_BOOL | VT_BYREF)
  kDispIdPresentationBeforeClose = 2025,  // presentation, cancel flag (VT_BOOL | VT_BYREF)
};
