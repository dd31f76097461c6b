// IZJSApiService: the interface through which the host drives the script
// bridge. CreateJSApiService (exported with C linkage) returns the one
// service of the process. Every operation is called on the host thread.
#pragma once

#include "platform/com/dispatch.h"
#include "platform/win32/types.h"

struct IZJSApiHost;
class ScriptCallTask;

class IZJSApiService {
 public:
  // Keeps the host object and starts the browser engine: 1 when it acted,
  // 0 when the service already has a host.
  virtual int Init(IZJSApiHost* host) = 0;
  // Opens the hidden page "<folder><name>/index.html" of an add-in and waits
  // until it has loaded. Returns the page's browser id and stores the add-in's
  // ribbon object in *ribbon (one reference handed over); -1 (and *ribbon
  // unchanged) when the browser cannot be created.
  virtual int CreateRibbon(LPCWSTR folder, LPCWSTR name, IDispatch** ribbon) = 0;
  // Runs one object-model request of a page script; the second argument is
  // not used (the library passes 0). Returns 0.
  virtual int RunTask(ScriptCallTask* task, int unused) = 0;
  // Starts, queues, re-posts or drops a script run in the page of
  // |browser_id|: 0 when the text ran, 1 otherwise. The flags below say
  // what becomes of a text that cannot start at once.
  virtual int ExecuteScript(int browser_id, LPCWSTR script, int queue_if_busy, int force) = 0;
  // Closes every browser (without waiting) and stops the engine. Returns 0.
  virtual int Shutdown() = 0;
  // True while a host-started script run is in progress.
  virtual bool IsInScript() = 0;

 protected:
  ~IZJSApiService() = default;
};

// ExecuteScript's queue_if_busy: a text that cannot start now waits until
// no run is in progress (kQueueIfBusy), or is dropped (kDropIfBusy).
inline constexpr int kDropIfBusy = 0;
inline constexpr int kQueueIfBusy = 1;
// ExecuteScript's force: a text may start, one level deeper, while every run
// in progress waits on a host call (kForce), or only when no run is in
// progress (kNoForce).
inline constexpr int kNoForce = 0;
inline constexpr int kForce = 1;

extern "C" IZJSApiService* CreateJSApiService(IZJSApiHost* host);
