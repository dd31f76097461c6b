/*
 * Prints tagged lines as UTF-8, flushing each so it appears at once.
 */
#include "apps/pres-host/host_log.h"

#include <cstdio>

namespace preshost {

void Log(const QString& who, const QString& text) {
  std::printf("[%s] %s\n", who.toUtf8().constData(), text.toUtf8().constData());
  std::fflush(stdout);
}

}  // namespace preshost
