// The host's custom task panes, as far as the script bridge uses them.
//
// - IZJSCustomTaskPaneConsumer: what the bridge hands a main window when it
//   asks for the window's pane factory (ZxMainWindow::loadJSCustomTaskPane).
// - IZJSCTPFactory: a main window's pane factory. CreatePane makes a pane
//   and calls the notification sink's Create with the pane window before it
//   returns; the other operations find, forget and navigate panes.
// - IZJSCTPSyncNotify: the bridge's notification sink of one pane. The host
//   calls it on its thread: Create with the pane window, Navigate with the
//   page to show, Resize with the pane's new client size, Close when the
//   pane goes (the pane window is destroyed afterwards, taking the page's
//   window with it).
// - _CustomTaskPane: a pane.
//
// Only _CustomTaskPane is a COM interface; the other three have no IUnknown
// part and are never reference-counted. Operations are listed in slot
// order; every one takes the object first.
#pragma once

#include "platform/com/dispatch.h"
#include "platform/win32/types.h"

struct IZJSCustomTaskPaneConsumer {
  // Returns 0; the argument is not looked at.
  virtual int STDMETHODCALLTYPE ConsumerCall(void* argument) = 0;
};

struct IZJSCTPSyncNotify {
  STDMETHOD(Resize)(int width, int height) = 0;
  STDMETHOD(Create)(HWND parent) = 0;
  STDMETHOD(Navigate)(LPCWSTR url) = 0;
  STDMETHOD(Close)() = 0;
};

// {000C033B-0000-0000-C000-000000000046}
inline constexpr IID IID__CustomTaskPane = MakeGuid("{000C033B-0000-0000-C000-000000000046}");

struct _CustomTaskPane : IDispatch {
  static constexpr IID kIID = IID__CustomTaskPane;
  STDMETHOD(get_Visible)(VARIANT_BOOL* visible) = 0;
  STDMETHOD(put_Visible)(VARIANT_BOOL visible) = 0;
  STDMETHOD(get_DockPosition)(LONG* position) = 0;
  STDMETHOD(put_DockPosition)(LONG position) = 0;
  STDMETHOD(get_Width)(LONG* width) = 0;
  STDMETHOD(put_Width)(LONG width) = 0;
  STDMETHOD(get_Height)(LONG* height) = 0;
  STDMETHOD(put_Height)(LONG height) = 0;
  // Closes the pane.
  STDMETHOD(Delete)() = 0;
};

struct IZJSCTPFactory {
  // A new pane showing |url| under |title|, notifying |notify|; the pane
  // with a reference for the caller, or null.
  STDMETHOD(CreatePane)(LPCWSTR url, LPCWSTR title, IZJSCTPSyncNotify* notify, _CustomTaskPane** pane) = 0;
  // The pane whose id is |id| (the low 32 bits of its _CustomTaskPane
  // pointer), with a reference for the caller, or null.
  STDMETHOD(GetPaneById)(int id, _CustomTaskPane** pane) = 0;
  // Forgets |pane|.
  STDMETHOD(RemovePane)(_CustomTaskPane* pane) = 0;
  // Shows |url| in |pane| (through its sink's Navigate); |second| may be
  // null.
  STDMETHOD(NavigatePane)(_CustomTaskPane* pane, LPCWSTR url, LPCWSTR second) = 0;
};
