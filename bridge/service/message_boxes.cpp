#include "bridge/service/message_boxes.h"

#include <QMessageBox>

#include "bridge/service/host_application.h"

namespace {

void ShowNamedWarningBox(const QString& text, const QString& object_name) {
  ZxMainWindow* window = CurrentMainWindow();
  QMessageBox box(QMessageBox::Warning, window ? window->caption() : QString(), text, QMessageBox::Ok, window);
  box.setDefaultButton(QMessageBox::Ok);
  box.setObjectName(object_name);
  box.exec();
}

}  // namespace

void ShowWarningMessageBox(const QString& text) { ShowNamedWarningBox(text, QString()); }

void ShowAlertMessageBox(const QString& text) { ShowNamedWarningBox(text, QString::fromLatin1(kAlertBoxName)); }

bool ShowConfirmMessageBox(const QString& text) {
  ZxMainWindow* window = CurrentMainWindow();
  const QMessageBox::StandardButton answer = QMessageBox::information(
      window, window ? window->caption() : QString(), text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
  return answer == QMessageBox::Ok;
}
