#include "bridge/service/message_boxes.h"

#include <QMessageBox>

#include "bridge/service/host_application.h"

namespace {

// The longest text a box shows, far above any real message: laying out a
// page's million-character text would hold the host thread for seconds.
constexpr qsizetype kLongestBoxText = 10000;

QString BoxText(const QString& text) {
  if (text.size() <= kLongestBoxText) return text;
  qsizetype cut = kLongestBoxText;
  // A character outside the basic plane is kept whole or not at all.
  if (text.at(cut - 1).isHighSurrogate()) --cut;
  return text.left(cut) + QChar(0x2026);
}

void ShowNamedWarningBox(const QString& text, const QString& object_name) {
  ZxMainWindow* window = CurrentMainWindow();
  QMessageBox box(QMessageBox::Warning, window ? window->caption() : QString(), BoxText(text), QMessageBox::Ok, window);
  box.setDefaultButton(QMessageBox::Ok);
  box.setObjectName(object_name);
  box.exec();
}

}  // namespace

void ShowWarningMessageBox(const QString& text) { ShowNamedWarningBox(text, QString()); }

void ShowAlertMessageBox(const QString& text) { ShowNamedWarningBox(text, QString::fromLatin1(kAlertBoxName)); }

bool ShowConfirmMessageBox(const QString& text) {
  ZxMainWindow* window = CurrentMainWindow();
  const QMessageBox::StandardButton answer =
      QMessageBox::information(window, window ? window->caption() : QString(), BoxText(text),
                               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
  return answer == QMessageBox::Ok;
}
