// Tasks and the engine threads they run on.
#pragma once

#include "engine/cef_ref_counted.h"
#include "engine/cef_types.h"

// A unit of work posted to an engine thread.
class CefTask : public virtual CefBase {
 public:
  virtual void Execute() = 0;
};

// Posts |task| to the thread |threadId|; tasks of one thread run in the
// order they were posted. False when the engine is not running.
bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task);

// Posts |task| to run on |threadId| once |delay_ms| milliseconds have passed.
bool CefPostDelayedTask(CefThreadId threadId, CefRefPtr<CefTask> task, int64 delay_ms);

// True when called on the engine thread |threadId|.
bool CefCurrentlyOn(CefThreadId threadId);
