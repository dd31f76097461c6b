/*
 * Keeps one process-wide name, "pres" until replaced; reader and writer take the same mutex, and
 * readers get a copy.
 */
#include "host/interfaces/vel/zrt.h"

#include <mutex>

namespace zrt {
namespace {

std::mutex& NameLock() {
  static std::mutex lock;
  return lock;
}

QString& Name() {
  static QString name = QStringLiteral("pres");
  return name;
}

}  // namespace

QString appName() {
  std::lock_guard guard(NameLock());
  return Name();
}

void setAppName(const QString& name) {
  std::lock_guard guard(NameLock());
  Name() = name;
}

}  // namespace zrt
