// The sample host's command line: the add-in folders to load and what to do
// once they are loaded, in the order given. How message boxes are answered
// and letting time pass are actions too, taking effect where they stand.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace preshost {

struct HostAction {
  enum Kind { kList, kPress, kScript, kNew, kOpen, kSave, kClose, kPrompt, kAnswer, kWait };
  Kind kind;
  QString addin;  // kPress, kScript
  // The control (kPress), the script text (kScript), the file (kOpen), "ok"
  // or "cancel" (kAnswer: how message boxes and dialogs are answered from
  // here on when nobody can see them).
  QString argument;
  int milliseconds = 0;  // kWait
};

struct HostOptions {
  QStringList addin_folders;
  std::vector<HostAction> actions;
  bool help = false;
  QString error;  // empty when the command line was understood
};

HostOptions ParseHostOptions(const QStringList& arguments);
// Reads one command typed at the prompt ("press agenda:build", "save",
// "quit", ...) as the action it names; kPrompt stands for "quit". An
// unknown command is refused with an error that says so.
bool ParsePromptCommand(const QString& line, HostAction* action, QString* error);
QString HostUsage();

}  // namespace preshost
