#include "apps/pres-host/console_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include "apps/pres-host/host_log.h"
#include "bridge/service/message_boxes.h"

namespace preshost {

ConsoleDialogs::ConsoleDialogs(bool answer_ok, bool answer_for_user)
    : answer_ok_(answer_ok), answer_for_user_(answer_for_user) {
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, &ConsoleDialogs::Watch);
  timer_.start();
}

void ConsoleDialogs::Watch() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) return;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    if (modal != last_seen_) {
      last_seen_ = modal;
      const bool is_alert = box->objectName() == QLatin1String(kAlertBoxName);
      if (box->icon() == QMessageBox::Warning && !is_alert) ++script_errors_;
      Log(QStringLiteral("message box"), QStringLiteral("%1: %2").arg(box->windowTitle(), box->text()));
    }
    if (!answer_for_user_) return;
    QAbstractButton* button = box->button(answer_ok_ ? QMessageBox::Ok : QMessageBox::Cancel);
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
    Log(QStringLiteral("dialog"), answer_ok_ ? QStringLiteral("accepted") : QStringLiteral("rejected"));
    answer_ok_ ? dialog->accept() : dialog->reject();
  }
}

}  // namespace preshost
