// Loading documents into frames.
//
// Order of one load of a frame (deterministic: each step is posted to the
// thread it runs on after the previous one):
//   UI        OnLoadingStateChange(loading) when the browser was not loading
//   UI        the file is read; when it cannot be: OnLoadError, then on the
//             renderer the frame's old document is released, then the end
//   UI        OnLoadStart
//   renderer  the old document is released (inner frames first, each with
//             OnContextReleased), the new context is made, OnContextCreated,
//             the page's scripts run in document order, "DOMContentLoaded"
//   (each <iframe src> of the page is then loaded the same way, in order)
//   renderer  "load" listeners
//   UI        OnLoadEnd
//   UI        the end: OnLoadingStateChange(not loading) when no other load
//             of the browser is running
// A new load of the frame, its removal or its browser's close abandons a
// load at its next step; an abandoned load reports nothing more.
#pragma once

#include <functional>
#include <string>

#include "engine/internal/browser_impl.h"

namespace engine {

// UI thread. |done| runs on the UI thread when the load has ended in any
// way.
void StartLoad(CefRefPtr<FrameImpl> frame, const std::string& url, std::function<void()> done);

// Renderer thread: releases the documents of |frame|'s inner frames (which
// are removed) and then its own, each with OnContextReleased.
void ReleaseFrameDocuments(FrameImpl* frame);

// UI thread: forgets the load count of a browser that has closed.
void ForgetBrowserLoads(int browser_id);

// Renderer thread: runs |code| in the frame's current document.
void RunInFrame(FrameImpl* frame, const CefString& code, const CefString& script_url, int start_line);

}  // namespace engine
