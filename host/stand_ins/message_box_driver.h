// For tests: answers the message boxes that code under test shows, so that
// they never block. While it lives, a timer on the host thread looks for the
// active modal QMessageBox, records its title, text and icon, and presses the
// chosen button (NoButton: closes the box with its close button instead).
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

class MessageBoxDriver : public QObject {
 public:
  struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QWidget* parent;
  };

  explicit MessageBoxDriver(QMessageBox::StandardButton answer = QMessageBox::Ok);

  void set_answer(QMessageBox::StandardButton answer) { answer_ = answer; }
  const std::vector<SeenBox>& seen() const { return seen_; }

 private:
  void AnswerActiveBox();

  QMessageBox::StandardButton answer_;
  QTimer timer_;
  std::vector<SeenBox> seen_;
};
