// The registry of live wrappers behind "InnerJSApiBase". Every ZJSApiBase
// gets a token when it is made and loses it when it is destroyed; tokens are
// positive integers that never name an address and are not reused while the
// process lives (until 2^31 wrappers have been made). A token names its
// wrapper only in the page (browser) the wrapper was made for; the window
// object's token is accepted in every page.
//
// A script value that names no live wrapper of the calling page (forged,
// copied from a wrapper since collected, or taken from another page) gives
// null.
#pragma once

#include "bridge/wrappers/value_conversion.h"
#include "engine/cef_v8.h"

class ZJSApiBase;

// The browser of the current script context, -1 outside a context.
int CurrentContextBrowserId();

// The live wrapper that |token| names for the page of |browser_id|, with a
// reference; null when there is none.
CefRefPtr<ZJSApiBase> FindLiveWrapper(int token, int browser_id);
// The same for the current script context's page (renderer thread).
CefRefPtr<ZJSApiBase> FindLiveWrapper(int token);
// The live wrapper that |object|'s "InnerJSApiBase" names for the current
// context's page; null when |object| is not an object, has no such integer
// property or the value names no live wrapper (renderer thread). Reading the
// property can run page code (a getter, a proxy's trap): when that throws
// or the script is being stopped, |outcome| becomes kScriptThrew and the
// exception is left to reach the script. Nothing is read once |outcome|
// says a conversion has failed.
CefRefPtr<ZJSApiBase> WrapperOfObject(const CefRefPtr<CefV8Value>& object, ConversionOutcome& outcome);

// Used by ZJSApiBase only.
class ZJSWrapperRegistry {
 public:
  static constexpr int kAllPages = -2;
  static int Issue(ZJSApiBase* wrapper, int browser_id);
  static void Revoke(int token);
  static CefRefPtr<ZJSApiBase> Find(int token, int browser_id);
  // Live wrappers, and the slots of the table that holds them, for tests of
  // leaks.
  static int LiveCount();
  static int SlotCount();
};
