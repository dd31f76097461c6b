/*
 * Cuts standard input into lines, keeping in pending_ what has arrived but has not been handed
 * out.
 */
#include "apps/pres-host/prompt_input.h"

#include <QEventLoop>
#include <QSocketNotifier>

#include <unistd.h>

#include <cerrno>

namespace preshost {
namespace {

constexpr int kStandardInput = 0;

void WaitUntilReadable() {
  QSocketNotifier notifier(kStandardInput, QSocketNotifier::Read);
  QEventLoop loop;
  QObject::connect(&notifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

std::optional<QString> PromptInput::NextLine() {
  for (;;) {
    // Buffered lines go first. Bytes are decoded only as a whole line, so a character split
    // between two reads comes out intact.
    if (const qsizetype end = pending_.indexOf('\n'); end >= 0) {
      QByteArray line = pending_.left(end);
      pending_.remove(0, end + 1);
      if (line.endsWith('\r')) line.chop(1);
      return QString::fromUtf8(line);
    }
    // at_end_ keeps later calls from waiting and reading again.
    if (at_end_ || !ReadMore()) {
      at_end_ = true;
      if (pending_.isEmpty()) return std::nullopt;
      const QString last = QString::fromUtf8(pending_);
      pending_.clear();
      return last;
    }
  }
}

bool PromptInput::ReadMore() {
  WaitUntilReadable();
  char chunk[4096];
  ssize_t count;
  do {
    count = read(kStandardInput, chunk, sizeof chunk);
  } while (count < 0 && errno == EINTR);
  // A failed read counts as the end of input.
  if (count <= 0) return false;
  pending_.append(chunk, count);
  return true;
}

}  // namespace preshost
