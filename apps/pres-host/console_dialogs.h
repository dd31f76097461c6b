// Watches the host's modal message boxes and dialogs. Every box is printed
// with its title and text. When nobody can see them (Qt's offscreen or
// minimal platform), each is also answered, as the host was last told:
// OK or Cancel (accepted or rejected for a dialog that is not a message
// box), or by asking the person at the terminal.
//
// Every warning box but a page's alert carries a script's error (what
// ShowExceptionError shows, a text that does not compile) and is counted, so
// that the host can end with a failure status; but for the one of a run that
// used up the script memory, whose stop the page's console reports as well
// and which counts there.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace preshost {

class PromptInput;

enum class BoxAnswer { kOk, kCancel, kAskAtTerminal };

class ConsoleDialogs : public QObject {
 public:
  // |terminal|: where the person answers (kAskAtTerminal).
  ConsoleDialogs(bool answer_for_user, BoxAnswer answer, PromptInput& terminal);

  // How the boxes that open from now on are answered.
  void set_answer(BoxAnswer answer) { answer_ = answer; }
  int script_errors() const { return script_errors_; }

 private:
  void Watch();
  // OK (true) or Cancel (false), as the host was told to answer.
  bool Answer(const QString& who, bool can_cancel);
  // OK or Cancel as the person types it; at the end of the input the box is
  // answered as if closed.
  bool AskAtTerminal(const QString& who, bool can_cancel);

  bool answer_for_user_;
  BoxAnswer answer_;
  PromptInput& terminal_;
  QTimer timer_;
  QPointer<QWidget> last_seen_;
  bool asking_ = false;
  int script_errors_ = 0;
};

}  // namespace preshost
