/*
 * Shows modal warning and confirmation boxes over the application's current main window, using its
 * caption as the title; without a window the box has no parent and an empty title.
 */
#include "bridge/message_boxes.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "host/vel/zx_application.h"

namespace {

ZxMainWindow* CurrentMainWindow() {
  auto* application = static_cast<ZxApplication*>(QCoreApplication::instance());
  return application ? application->currentMainWindow() : nullptr;
}

}  // namespace

void ShowWarningMessageBox(const QString& text) {
  ZxMainWindow* window = CurrentMainWindow();
  QMessageBox::warning(window, window ? window->caption() : QString(), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool ShowConfirmMessageBox(const QString& text) {
  ZxMainWindow* window = CurrentMainWindow();
  const QMessageBox::StandardButton answer = QMessageBox::information(
      window, window ? window->caption() : QString(), text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
  // Dismissing the box with Escape counts as Cancel, so only OK gives true.
  return answer == QMessageBox::Ok;
}
