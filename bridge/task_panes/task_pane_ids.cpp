/*
 * Numbers panes upwards and maps both ways: an id is looked up in the map, a pane is found by
 * walking it.
 */
#include "bridge/task_panes/task_pane_ids.h"

#include <climits>
#include <utility>

TaskPaneIds::~TaskPaneIds() {
  // Detach empties each ComRef, so the map's own destruction releases nothing.
  for (auto& [id, pane] : panes_) static_cast<void>(pane.Detach());
}

int TaskPaneIds::Register(_CustomTaskPane* pane) {
  if (pane == nullptr) return 0;
  if (const int known = IdOf(pane)) return known;
  // The ids of a process's life; after INT_MAX panes every new one gets 0.
  if (last_id_ == INT_MAX) return 0;
  // Incremented before use: the first pane gets 1, which leaves 0 free to mean no pane. Forgetting
  // does not lower last_id_, so after pane 3 is forgotten the next still gets 4.
  panes_.emplace(++last_id_, ComRef<_CustomTaskPane>(pane));
  return last_id_;
}

int TaskPaneIds::IdOf(_CustomTaskPane* pane) const {
  if (pane == nullptr) return 0;
  for (const auto& [id, known] : panes_) {
    if (known == pane) return id;
  }
  return 0;
}

_CustomTaskPane* TaskPaneIds::Find(int id) const {
  const auto it = panes_.find(id);
  return it == panes_.end() ? nullptr : it->second.get();
}

void TaskPaneIds::Forget(_CustomTaskPane* pane) {
  for (auto it = panes_.begin(); it != panes_.end(); ++it) {
    if (it->second == pane) {
      panes_.erase(it);
      return;
    }
  }
}

void TaskPaneIds::ForgetAll() {
  // Released once the table is empty.
  std::map<int, ComRef<_CustomTaskPane>> panes;
  panes.swap(panes_);
}
