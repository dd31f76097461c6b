// Posting base::Closure objects (made with base::Bind) as tasks.
#pragma once

#include "engine/base/bind.h"
#include "engine/base/callback.h"
#include "engine/cef_task.h"

// A task that runs |closure|.
CefRefPtr<CefTask> CefCreateClosureTask(const base::Closure& closure);

bool CefPostTask(CefThreadId threadId, const base::Closure& closure);
bool CefPostDelayedTask(CefThreadId threadId, const base::Closure& closure, int64 delay_ms);
