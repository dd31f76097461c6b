// What the wrappers need of whoever runs page scripts (the service): whether
// a host-started run is in progress, the hand-over of a request to the host
// thread, and a way to tell the host about a refused access. The service
// makes itself the one run state when it starts.
#pragma once

#include <QString>

#include <cstdint>

class ScriptCallTask;

class RunState {
 public:
  // How many host-started runs are in progress (0: none). Any thread.
  virtual int GetDepth() const = 0;
  // Renderer thread: hands |task| to the host thread and waits until it has
  // run.
  virtual void PostTaskAndWait(ScriptCallTask* task) = 0;
  // Posts |text| to the host as a run-script event for |browser_id|'s page.
  virtual void PostRunScript(const QString& text, int browser_id) = 0;
  // A number that changes whenever a member-table lookup may find another
  // table: when tables are dropped or the current browser changes (never 0).
  // Any thread.
  virtual std::uint64_t MemberTablesKey() const = 0;

 protected:
  ~RunState() = default;
};

// The run state, or null before the service has started. Any thread.
RunState* GetRunState();
void SetRunState(RunState* state);
