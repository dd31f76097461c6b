/*
 * Logs each console message of the pages and counts the uncaught script errors among them that no
 * error box shows.
 */
#include "apps/pres-host/page_console.h"

#include <string_view>

#include "apps/pres-host/host_log.h"
#include "bridge/wrappers/message_texts.h"

namespace preshost {

bool IsUncaughtErrorWithoutBox(const CefConsoleMessage& message) {
  const std::string_view text = message.message;
  // rfind from position 0 can match only at the very start of the text.
  if (text.rfind("Uncaught ", 0) != 0) return false;
  return text.find(kAccessOutsideRunText) == std::string_view::npos &&
         text.find(kCallOutsideRunText) == std::string_view::npos;
}

PageConsole::PageConsole() {
  CefEngineSetConsoleListener([this](const CefConsoleMessage& message) { OnMessage(message); });
}

// The listener captures this, so it must not outlive the object.
PageConsole::~PageConsole() { CefEngineSetConsoleListener(nullptr); }

void PageConsole::OnMessage(const CefConsoleMessage& message) {
  Log(QStringLiteral("page %1 console").arg(message.browser_id), QString::fromStdString(message.message));
  if (IsUncaughtErrorWithoutBox(message)) ++script_errors_;
}

}  // namespace preshost
