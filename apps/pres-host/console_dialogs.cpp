/*
 * Looks for an active modal widget on a repeating timer, prints each one once and, when it answers
 * for the user, clicks a button or closes it. Polling reaches modal boxes because their nested
 * event loop keeps timers firing. Watch finds the widget and acts on it, while Answer takes the
 * verdict from the current setting or from the terminal. Between ticks, last_seen_ prevents
 * repeated printing and asking_ prevents repeated questions.
 */
#include "apps/pres-host/console_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include <cstdio>

#include "apps/pres-host/host_log.h"
#include "apps/pres-host/prompt_input.h"
#include "bridge/service/message_boxes.h"

namespace preshost {
namespace {

constexpr char kOutOfMemoryBoxStart[] = "Error: Out of memory.";

// Whether |box| shows a script's error that only the box reports.
bool IsScriptErrorBox(const QMessageBox& box) {
  return box.icon() == QMessageBox::Warning && box.objectName() != QLatin1String(kAlertBoxName) &&
         !box.text().startsWith(QLatin1String(kOutOfMemoryBoxStart));
}

}  // namespace

ConsoleDialogs::ConsoleDialogs(bool answer_for_user, BoxAnswer answer, PromptInput& terminal)
    : answer_for_user_(answer_for_user), answer_(answer), terminal_(terminal) {
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, &ConsoleDialogs::Watch);
  timer_.start();
}

bool ConsoleDialogs::AskAtTerminal(const QString& who, bool can_cancel) {
  // The wait for the answer runs the event loop, and with it this watch.
  asking_ = true;
  // This is the verdict if the input ends before a usable answer: Cancel where the box offers it,
  // otherwise OK.
  bool ok = !can_cancel;
  for (;;) {
    std::printf("[%s] %s ", who.toUtf8().constData(), can_cancel ? "OK or Cancel?" : "OK?");
    std::fflush(stdout);
    const std::optional<QString> line = terminal_.NextLine();
    if (!line) break;
    const QString typed = line->trimmed().toLower();
    if (typed.isEmpty() || typed == QLatin1String("ok")) {
      ok = true;
      break;
    }
    // Any other text asks again, and so does "cancel" for a box that has only OK.
    if (can_cancel && typed == QLatin1String("cancel")) {
      ok = false;
      break;
    }
  }
  asking_ = false;
  return ok;
}

bool ConsoleDialogs::Answer(const QString& who, bool can_cancel) {
  return answer_ == BoxAnswer::kAskAtTerminal ? AskAtTerminal(who, can_cancel) : answer_ == BoxAnswer::kOk;
}

void ConsoleDialogs::Watch() {
  if (asking_) return;
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) return;
  // Waiting at the terminal runs the event loop, so the box may be deleted meanwhile; this pointer
  // then turns null and the checks after Answer stop before touching it.
  const QPointer<QWidget> open(modal);
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    // last_seen_ becomes null when its widget is deleted, so a later box at the same address still
    // counts as new.
    if (modal != last_seen_) {
      last_seen_ = modal;
      if (IsScriptErrorBox(*box)) ++script_errors_;
      Log(QStringLiteral("message box"), QStringLiteral("%1: %2").arg(box->windowTitle(), box->text()));
    }
    if (!answer_for_user_) return;
    const bool can_cancel = box->button(QMessageBox::Cancel) != nullptr;
    const bool ok = Answer(QStringLiteral("message box"), can_cancel);
    if (!open) return;
    QAbstractButton* button = box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel);
    // A Cancel verdict on a box without that button clicks OK instead; with neither button the box
    // is closed.
    if (button == nullptr) button = box->button(QMessageBox::Ok);
    Log(QStringLiteral("message box"), QStringLiteral("answered %1").arg(button ? button->text() : "by closing"));
    if (button) {
      button->click();
    } else {
      box->close();
    }
    return;
  }
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    if (modal != last_seen_) {
      last_seen_ = modal;
      Log(QStringLiteral("dialog"), dialog->windowTitle());
    }
    if (!answer_for_user_) return;
    const bool ok = Answer(QStringLiteral("dialog"), true);
    if (!open) return;
    Log(QStringLiteral("dialog"), ok ? QStringLiteral("accepted") : QStringLiteral("rejected"));
    ok ? dialog->accept() : dialog->reject();
  }
}

}  // namespace preshost
