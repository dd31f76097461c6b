/*
 * Prints the name of each model event and then raises it on source_, in that order, so the line
 * comes before anything the listeners print. The two events raised before a close or a save also
 * carry an answer back to the model; Note prints without raising anything.
 */
#include "apps/pres-host/host_events.h"

#include "apps/pres-host/host_log.h"

namespace preshost {
namespace {

void Raised(const char* event) { Log(QStringLiteral("event"), QString::fromLatin1(event)); }

}  // namespace

void HostEvents::NewPresentation(IDispatch* presentation) {
  Raised("NewPresentation");
  source_.NewPresentation(presentation);
}

void HostEvents::PresentationOpen(IDispatch* presentation) {
  Raised("PresentationOpen");
  source_.PresentationOpen(presentation);
}

void HostEvents::PresentationSave(IDispatch* presentation) {
  Raised("PresentationSave");
  source_.PresentationSave(presentation);
}

void HostEvents::WindowActivate(IDispatch* presentation, IDispatch* window) {
  Raised("WindowActivate");
  source_.WindowActivate(presentation, window);
}

// The host proposes no veto; a listener may set one.
bool HostEvents::PresentationBeforeClose(IDispatch* presentation) {
  Raised("PresentationBeforeClose");
  // False is the veto's starting value, and what the source returns goes to the model unchanged.
  return source_.PresentationBeforeClose(presentation, false);
}

bool HostEvents::PresentationBeforeSave(IDispatch* presentation) {
  Raised("PresentationBeforeSave");
  return source_.PresentationBeforeSave(presentation, false);
}

void HostEvents::Note(const QString& text) { Log(QStringLiteral("host"), text); }

}  // namespace preshost
