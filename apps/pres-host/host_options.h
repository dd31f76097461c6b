// The sample host's command line: the add-in folders to load and what to do
// once they are loaded, in the order given.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace preshost {

struct HostAction {
  enum Kind { kList, kPress, kScript, kNew, kOpen, kSave, kClose, kPrompt };
  Kind kind;
  QString addin;     // kPress, kScript
  QString argument;  // the control (kPress), the script text (kScript), the file (kOpen)
};

struct HostOptions {
  QStringList addin_folders;
  std::vector<HostAction> actions;
  // How message boxes and dialogs are answered when nobody can see them:
  // OK (true) or Cancel (false).
  bool answer_ok = true;
  bool help = false;
  QString error;  // empty when the command line was understood
};

HostOptions ParseHostOptions(const QStringList& arguments);
// Reads one command typed at the prompt ("press agenda:build", "save",
// "quit", ...) as the action it names; kPrompt stands for "quit".
bool ParsePromptCommand(const QString& line, HostAction* action, QString* error);
QString HostUsage();

}  // namespace preshost
