#include "apps/pres-host/console_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include "apps/pres-host/host_log.h"

namespace preshost {

bool IsScriptErrorText(const QString& text) {
  static const QRegularExpression error_name(QStringLiteral("^\\w*(Error|Exception)\\b"));
  static const char* const kBridgeErrorTexts[] = {
      "\"The arguments are incorrect!\"",
      "\"If you execute a function that call orb api",
      "The object must have the property named INNERJSAPIBASE!",
  };
  for (const char* bridge_text : kBridgeErrorTexts) {
    if (text.startsWith(QLatin1String(bridge_text))) return true;
  }
  return text.contains(QLatin1String("\n    at ")) || error_name.match(text).hasMatch();
}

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
      const bool is_warning = box->icon() == QMessageBox::Warning;
      if (is_warning && IsScriptErrorText(box->text())) ++script_errors_;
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
