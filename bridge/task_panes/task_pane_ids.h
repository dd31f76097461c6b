// TaskPaneIds: the ids that pages see for task panes (ZJSTaskPane.ID, the
// argument of GetTaskPane). An id is an opaque positive number issued by
// the runtime that names one pane, never an address; ids are not reused.
// Each registered pane is held with one reference until it is forgotten, so
// that no other pane can appear under its id.
//
// Host thread only.
#pragma once

#include <map>

#include "host/interfaces/task_pane_interfaces.h"
#include "platform/com/com_ref.h"

class TaskPaneIds {
 public:
  TaskPaneIds() = default;
  // Panes still registered are not released here: at unload the host that
  // made them may be gone (ForgetAll gives them back while it is there).
  ~TaskPaneIds();
  TaskPaneIds(const TaskPaneIds&) = delete;
  TaskPaneIds& operator=(const TaskPaneIds&) = delete;

  // Registers the pane (with a reference) unless it is registered already;
  // its id, 0 for null.
  int Register(_CustomTaskPane* pane);
  // The id of a registered pane; 0 for any other pane, which takes no
  // reference.
  int IdOf(_CustomTaskPane* pane) const;
  // The pane registered under |id|, without a reference; null for any id
  // that names no registered pane.
  _CustomTaskPane* Find(int id) const;
  // Releases and forgets the pane, if registered.
  void Forget(_CustomTaskPane* pane);
  void ForgetAll();

 private:
  std::map<int, ComRef<_CustomTaskPane>> panes_;
  int last_id_ = 0;
};
