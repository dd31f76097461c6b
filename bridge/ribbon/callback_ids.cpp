/*
 * Keeps a process-wide map from callback names to ids and searches it in both directions.
 */
#include "bridge/ribbon/callback_ids.h"

#include <map>

namespace {

std::map<QString, int>& DispIds() {
  static std::map<QString, int> ids;
  return ids;
}

}  // namespace

int RibbonDispIdOf(const QString& name) {
  std::map<QString, int>& ids = DispIds();
  const auto it = ids.find(name);
  if (it != ids.end()) return it->second;
  // Entries are never removed, so the size is the next unused id: after 0 and 1 comes 2.
  const int id = static_cast<int>(ids.size());
  ids.emplace(name, id);
  return id;
}

QString RibbonNameOfDispId(int id) {
  for (const auto& [name, name_id] : DispIds()) {
    if (name_id == id) return name;
  }
  return QString();
}
