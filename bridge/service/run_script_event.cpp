#include "bridge/service/run_script_event.h"

#include <QCoreApplication>

#include "host/interfaces/zevent.h"

void PostRunScriptEvent(const QString& text, int browser_id) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return;
  // The event loop takes ownership of the event.
  QCoreApplication::postEvent(application, new ZRunScriptEvent(kRunScriptEvent, text, browser_id));
}
