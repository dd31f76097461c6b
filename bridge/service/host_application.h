// The host's framework application object, which the host made before it
// created the service, and its current main window.
#pragma once

#include <QCoreApplication>

#include "host/interfaces/vel/zx_application.h"

// Null before the application exists or after it is gone.
inline ZxApplication* HostApplication() { return static_cast<ZxApplication*>(QCoreApplication::instance()); }

inline ZxMainWindow* CurrentMainWindow() {
  ZxApplication* application = HostApplication();
  return application ? application->currentMainWindow() : nullptr;
}
