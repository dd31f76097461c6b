// The dialogs that pages open with window.ShowDialog: a browser in a
// visible, sizable window with a caption and a system menu (no minimise or
// maximise box), owned by the host's main window and centred on it. A modal
// dialog disables the main window while it is open (ZDialogCefClient).
#pragma once

#include <QString>
#include <vector>

#include "bridge/browsers/browser_registry.h"
#include "platform/com/variant.h"
#include "platform/win32/types.h"
#include "platform/win32/windows/window.h"

struct IZJSApiHost;

inline constexpr int kDefaultDialogWidth = 400;
inline constexpr int kDefaultDialogHeight = 200;
inline constexpr DWORD kDialogWindowStyle =
    WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

struct DialogOptions {
  QString url;
  QString title;
  int width = kDefaultDialogWidth;
  int height = kDefaultDialogHeight;
  bool modal = true;
};

// The options of ShowDialog's checked arguments (BSTR url [, BSTR title
// [, I4 width [, I4 height [, BOOL modal]]]]); a width or height of 0 or
// less gives the default.
DialogOptions DialogOptionsFromArguments(const std::vector<VARIANT>& args);

// The window's left and top: centred on |main|, each half truncated toward
// zero.
POINT CentredDialogPosition(const RECT& main, int width, int height);

// Starts the creation of the dialog's browser for the add-in |group| on
// the engine's UI thread and returns at once; its outcome is not reported.
void ShowDialogBrowser(IZJSApiHost* host, BrowserGroupKey group, const DialogOptions& options);
