// What the engine offers beyond the engine API to hosts that watch the
// browsers their pages open (the sample host prints the dialogs): each
// browser's opening, each page of its main frame that opened nothing, and
// its closing, reported on the engine's UI thread in that order.
#pragma once

#include <functional>
#include <string>

#include "engine/cef_types.h"

struct CefBrowserEvent {
  enum class Kind {
    kOpened,      // the browser and its window exist; its page is about to load
    kLoadFailed,  // a page of its main frame opened nothing
    kClosed,      // the browser is gone
  };
  Kind kind = Kind::kOpened;
  int browser_id = 0;
  // kOpened: the browser's window.
  CefWindowHandle window = nullptr;
  // kOpened: the URL the browser was asked to show; kLoadFailed: the URL as
  // the engine resolved it (a file: URL), or as given when it could not be
  // resolved.
  std::string url;
  // kLoadFailed: the error's name ("ERR_FILE_NOT_FOUND").
  std::string error;
};

// Calls |listener| with every event from now on, on the UI thread; an empty
// function removes it. The listener must not create or close browsers.
void CefEngineSetBrowserListener(std::function<void(const CefBrowserEvent&)> listener);
