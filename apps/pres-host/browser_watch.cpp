/*
 * Follows the engine's browser events and prints those of dialogs owned by the main window. An
 * opened browser that passes the owner test enters dialogs_ under its id; later events are matched
 * by that id alone, and other browsers are ignored. Closing removes the entry.
 */
#include "apps/pres-host/browser_watch.h"

#include <string>

#include "apps/pres-host/host_log.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/windows/window.h"

namespace preshost {
namespace {

QString WindowTitle(HWND window) {
  // The extra unit holds the terminating null: a title of four units needs a buffer of five, and
  // GetWindowTextW then returns 4.
  std::u16string title(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  const int length = GetWindowTextW(window, title.data(), static_cast<int>(title.size()));
  return QStringFromWide(title.data(), length);
}

}  // namespace

BrowserWatch::BrowserWatch(HWND main_window) : main_window_(main_window) {
  // The listener captures this object, so the destructor has to unset it before the object goes
  // away.
  CefEngineSetBrowserListener([this](const CefBrowserEvent& event) { OnEvent(event); });
}

BrowserWatch::~BrowserWatch() { CefEngineSetBrowserListener(nullptr); }

void BrowserWatch::OnEvent(const CefBrowserEvent& event) {
  const QString url = QString::fromStdString(event.url);
  if (event.kind == CefBrowserEvent::Kind::kOpened) {
    if (main_window_ == nullptr || GetWindow(event.window, GW_OWNER) != main_window_) return;
    const QString title = WindowTitle(event.window);
    dialogs_[event.browser_id] = title;
    Log(QStringLiteral("dialog"),
        QStringLiteral("\"%1\" (page %2) opened %3").arg(title).arg(event.browser_id).arg(url));
    return;
  }
  const auto dialog = dialogs_.find(event.browser_id);
  if (dialog == dialogs_.end()) return;
  const QString who = QStringLiteral("\"%1\" (page %2)").arg(dialog->second).arg(event.browser_id);
  if (event.kind == CefBrowserEvent::Kind::kLoadFailed) {
    Log(QStringLiteral("dialog"),
        QStringLiteral("%1: %2 opens nothing (%3)").arg(who, url, QString::fromStdString(event.error)));
  } else if (event.kind == CefBrowserEvent::Kind::kClosed) {
    Log(QStringLiteral("dialog"), QStringLiteral("%1 closed").arg(who));
    dialogs_.erase(dialog);
  }
}

}  // namespace preshost
