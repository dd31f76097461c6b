// Watches the host's modal message boxes and dialogs. Every box is printed
// with its title and text. When nobody can see them (Qt's offscreen or
// minimal platform), each is also answered: OK or Cancel as the command line
// chose, or accepted / rejected for a dialog that is not a message box.
//
// Every warning box but a page's alert carries a script's error (what
// ShowExceptionError shows, a text that does not compile) and is counted, so
// that the host can end with a failure status.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace preshost {

class ConsoleDialogs : public QObject {
 public:
  ConsoleDialogs(bool answer_ok, bool answer_for_user);

  int script_errors() const { return script_errors_; }

 private:
  void Watch();

  bool answer_ok_;
  bool answer_for_user_;
  QTimer timer_;
  QPointer<QWidget> last_seen_;
  int script_errors_ = 0;
};

}  // namespace preshost
