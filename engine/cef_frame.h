// A frame of a browser: the main frame or an inner frame (<iframe>), each
// with its own document and script context.
#pragma once

#include "engine/cef_ref_counted.h"
#include "engine/cef_string.h"
#include "engine/cef_types.h"

class CefBrowser;
class CefV8Context;

class CefFrame : public virtual CefBase {
 public:
  // False once the frame has gone (its parent's document was replaced or
  // its browser closed).
  virtual bool IsValid() = 0;
  // Loads |url|: an absolute path ("/folder/page.html") or a file URL.
  virtual void LoadURL(const CefString& url) = 0;
  // Runs |code| in the frame's current document (nothing runs while the
  // frame has none). On the renderer thread it runs at once, nested in
  // whatever script is running; elsewhere it is posted to the renderer
  // thread. |script_url| and |start_line| (1-based) name the code in messages
  // and stacks. An uncaught exception goes to the console log with its stack;
  // it never reaches the caller.
  virtual void ExecuteJavaScript(const CefString& code, const CefString& script_url, int start_line) = 0;
  virtual bool IsMain() = 0;
  // The <iframe>'s name attribute; empty for the main frame.
  virtual CefString GetName() = 0;
  // Unique in the process, positive.
  virtual int64 GetIdentifier() = 0;
  // The parent frame, null for the main frame.
  virtual CefRefPtr<CefFrame> GetParent() = 0;
  // The URL of the document last loaded into the frame.
  virtual CefString GetURL() = 0;
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // The frame's current script context (renderer thread only), or null.
  virtual CefRefPtr<CefV8Context> GetV8Context() = 0;
};
