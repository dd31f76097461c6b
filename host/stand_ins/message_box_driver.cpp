/*
 * Polls from a 2 ms timer, which the nested event loop of a blocking exec() still fires, so the
 * box gets its answer from within.
 */
#include "host/stand_ins/message_box_driver.h"

#include <QAbstractButton>
#include <QApplication>

MessageBoxDriver::MessageBoxDriver(QMessageBox::StandardButton answer) : answer_(answer) {
  timer_.setInterval(2);
  connect(&timer_, &QTimer::timeout, this, &MessageBoxDriver::AnswerActiveBox);
  timer_.start();
}

void MessageBoxDriver::AnswerActiveBox() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) return;
  seen_.push_back(SeenBox{box->windowTitle(), box->text(), box->icon(), box->parentWidget()});
  // Null for NoButton or a button the box lacks; close() is called then.
  QAbstractButton* button = answer_ == QMessageBox::NoButton ? nullptr : box->button(answer_);
  if (button != nullptr) {
    button->click();
  } else {
    box->close();
  }
}
