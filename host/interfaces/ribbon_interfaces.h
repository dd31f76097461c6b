// The host's ribbon interfaces, as far as the script bridge uses them.
//
// - IRibbonExtensibility: what an add-in's ribbon object is to the host. The
//   host reads the add-in's custom UI from it and calls the callbacks named
//   in that UI through its IDispatch part (GetIDsOfNames, Invoke).
// - IRibbonUI: the host's ribbon, handed to the add-in's load callback. The
//   bridge invalidates the whole ribbon or one control and activates tabs.
// - IRibbonControl: the control a callback is made for; the bridge reads
//   its id.
//
// Operations are listed in slot order after IDispatch's.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"

inline constexpr IID IID_IRibbonExtensibility = MakeGuid("{000C0396-0000-0000-C000-000000000046}");
// The ids of the two interfaces the host hands out are this build's own.
inline constexpr IID IID_IRibbonUI = MakeGuid("{000C03F0-0000-0000-C000-000000000046}");
inline constexpr IID IID_IRibbonControl = MakeGuid("{000C03F1-0000-0000-C000-000000000046}");

struct IRibbonExtensibility : IDispatch {
  // The custom UI (an XML text) for the ribbon |ribbon_id|, as a new BSTR.
  STDMETHOD(GetCustomUI)(BSTR ribbon_id, BSTR* xml) = 0;
};

struct IRibbonUI : IDispatch {
  // Asks the host to query every control of the add-in's UI again.
  STDMETHOD(Invalidate)() = 0;
  // The same for the one control |control_id|.
  STDMETHOD(InvalidateControl)(BSTR control_id) = 0;
  STDMETHOD(ActivateTab)(BSTR tab_id) = 0;
};

struct IRibbonControl : IDispatch {
  // The control's id from the custom UI, as a new BSTR.
  STDMETHOD(get_Id)(BSTR* id) = 0;
};

template <>
inline constexpr IID kIidOf<IRibbonExtensibility> = IID_IRibbonExtensibility;
template <>
inline constexpr IID kIidOf<IRibbonUI> = IID_IRibbonUI;
template <>
inline constexpr IID kIidOf<IRibbonControl> = IID_IRibbonControl;
