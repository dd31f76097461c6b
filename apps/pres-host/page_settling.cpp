#include "apps/pres-host/page_settling.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include "apps/pres-host/sample_host.h"
#include "engine/engine_idle.h"

namespace preshost {
namespace {

constexpr unsigned kPatienceMilliseconds = 5000;

}  // namespace

void LetPagesSettle(const SampleHost& host) {
  // Whatever the engine posted to this thread before it ran out of work is
  // in Qt's queue by then; handling it may give the engine work again.
  while (CefEngineWaitUntilIdle(kPatienceMilliseconds)) {
    const int handled = host.run_script_events_handled();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (host.run_script_events_handled() == handled) return;
  }
}

void LetTimePass(int milliseconds) {
  const QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
  while (!deadline.hasExpired()) {
    QEventLoop loop;
    QTimer::singleShot(deadline.remainingTime(), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

}  // namespace preshost
