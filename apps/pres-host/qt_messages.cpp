#include "apps/pres-host/qt_messages.h"

#include <QtGlobal>

namespace preshost {
namespace {

// The offscreen platform says so each time a box lays itself out.
constexpr char kSizeHintsMessage[] = "This plugin does not support propagateSizeHints()";

QtMessageHandler g_next_handler = nullptr;

void FilterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (IsHarmlessQtMessage(message)) return;
  if (g_next_handler) g_next_handler(type, context, message);
}

}  // namespace

bool IsHarmlessQtMessage(const QString& message) { return message == QLatin1String(kSizeHintsMessage); }

void DropHarmlessQtMessages() { g_next_handler = qInstallMessageHandler(FilterMessage); }

}  // namespace preshost
