// How a browser's native window is made: the fields are the arguments of
// the window's creation (CreateWindowExW) on the engine's UI thread.
#pragma once

#include "engine/cef_string.h"
#include "engine/cef_types.h"

struct CefWindowInfo {
  DWORD ex_style = 0;
  CefString window_name;
  DWORD style = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // The parent of a child window, the owner of a pop-up; may be null.
  CefWindowHandle parent_window = nullptr;
  HMENU menu = nullptr;
  // Off-screen rendering is not offered: creation fails when set.
  int windowless_rendering_enabled = 0;
  int transparent_painting_enabled = 0;
  // The browser's window, once made.
  CefWindowHandle window = nullptr;

  // A visible child window of |parent| covering |windowRect|
  // (WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE).
  void SetAsChild(CefWindowHandle parent, RECT windowRect);
  // A visible overlapped pop-up owned by |parent| (may be null), named
  // |windowName|, at the default position and size
  // (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE).
  void SetAsPopup(CefWindowHandle parent, const CefString& windowName);
};
