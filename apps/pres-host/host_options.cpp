/*
 * Turns command-line arguments and prompt lines into HostAction values using one shared command
 * table. Both parsers find the command by name and give its value to MakeAction, which fills the
 * fields that kind of command uses and has ReadActionValue check answers and waits. Problems come
 * back as text: the first one ends the parsing of a command line, while at the prompt it concerns
 * just the line typed.
 */
#include "apps/pres-host/host_options.h"

namespace preshost {
namespace {

// "ADDIN:REST" split at the first colon; false when either side is empty.
bool SplitAddinArgument(const QString& value, HostAction* action) {
  const qsizetype colon = value.indexOf(QLatin1Char(':'));
  // A missing colon gives -1 and a leading one 0, so one test refuses both; the second refuses
  // "agenda:". Later colons stay in the argument: "agenda:f('a:b')" gives "agenda" and "f('a:b')".
  if (colon <= 0 || colon + 1 >= value.size()) return false;
  action->addin = value.left(colon);
  action->argument = value.mid(colon + 1);
  return true;
}

struct Command {
  const char* name;
  HostAction::Kind kind;
  // Decides which fields MakeAction fills and whether the command line has to supply a value.
  enum { kNone, kAddinArgument, kPlainArgument } takes;
};

// The command line and the prompt share this table. A new entry also needs a case in
// HostActions::Carry, and its name added by hand to the usage text and to the prompt's list of
// commands.
constexpr Command kCommands[] = {
    {"list", HostAction::kList, Command::kNone},
    {"press", HostAction::kPress, Command::kAddinArgument},
    {"script", HostAction::kScript, Command::kAddinArgument},
    {"new", HostAction::kNew, Command::kNone},
    {"open", HostAction::kOpen, Command::kPlainArgument},
    {"save", HostAction::kSave, Command::kNone},
    {"close", HostAction::kClose, Command::kNone},
    {"prompt", HostAction::kPrompt, Command::kNone},
    {"answer", HostAction::kAnswer, Command::kPlainArgument},
    {"wait", HostAction::kWait, Command::kPlainArgument},
};

const Command* FindCommand(const QString& name) {
  for (const Command& command : kCommands) {
    if (name == QLatin1String(command.name)) return &command;
  }
  return nullptr;
}

// Checks the value of an answer or a wait; false with |error| set when it
// does not fit.
bool ReadActionValue(HostAction* action, QString* error) {
  if (action->kind == HostAction::kAnswer && action->argument != QLatin1String("ok") &&
      action->argument != QLatin1String("cancel")) {
    *error = QStringLiteral("answer is ok or cancel");
    return false;
  }
  if (action->kind == HostAction::kWait) {
    bool whole = false;
    // toInt clears the flag for text that is no whole number or does not fit an int, so "1.5" and
    // "3000000000" are refused here, as is "-5" by the sign test, while "0" passes.
    action->milliseconds = action->argument.toInt(&whole);
    if (!whole || action->milliseconds < 0) {
      *error = QStringLiteral("wait wants milliseconds (a whole number, 0 or more)");
      return false;
    }
  }
  return true;
}

// Builds the action of |command| from |value|; false with |error| set when
// the value does not fit.
bool MakeAction(const Command& command, const QString& value, HostAction* action, QString* error) {
  action->kind = command.kind;
  // Clearing the fields first keeps values of an earlier command out of an action object that is
  // used again.
  action->addin.clear();
  action->argument.clear();
  action->milliseconds = 0;
  if (command.takes == Command::kAddinArgument && !SplitAddinArgument(value, action)) {
    *error =
        QStringLiteral("%1 wants ADDIN:%2").arg(command.name, command.kind == HostAction::kPress ? "CONTROL" : "TEXT");
    return false;
  }
  if (command.takes == Command::kPlainArgument) {
    // Catches "--open=" as well as a bare "open" at the prompt. A command that takes no value
    // ignores one that is given.
    if (value.isEmpty()) {
      *error = QStringLiteral("%1 wants a value").arg(command.name);
      return false;
    }
    action->argument = value;
  }
  return ReadActionValue(action, error);
}

}  // namespace

HostOptions ParseHostOptions(const QStringList& arguments) {
  HostOptions options;
  // An error ends the loop, so options.actions then holds just the actions before the faulty
  // argument.
  for (qsizetype i = 0; i < arguments.size() && options.error.isEmpty(); ++i) {
    const QString& argument = arguments[i];
    // Whatever does not start with "--" is an add-in folder, wherever it stands, unless an option
    // before it took it as its value.
    if (!argument.startsWith(QLatin1String("--"))) {
      options.addin_folders.append(argument);
      continue;
    }
    QString name = argument.mid(2);
    QString value;
    bool has_value = false;
    // Only the first equals sign separates, so "--script=agenda:x=1" gives the name "script" and
    // the value "agenda:x=1".
    if (const qsizetype equals = name.indexOf(QLatin1Char('=')); equals >= 0) {
      value = name.mid(equals + 1);
      name = name.left(equals);
      has_value = true;
    }
    // Help is not in the table and does not stop the parsing, so a later argument can still set an
    // error.
    if (name == QLatin1String("help")) {
      options.help = true;
      continue;
    }
    const Command* command = FindCommand(name);
    if (command == nullptr) {
      options.error = QStringLiteral("unknown option --%1").arg(name);
      break;
    }
    if (command->takes != Command::kNone && !has_value) {
      if (i + 1 >= arguments.size()) {
        options.error = QStringLiteral("--%1 wants a value").arg(name);
        break;
      }
      // Takes the next argument as the value, even one starting with "--", and moves the index on
      // so that it is not read again as a folder or an option.
      value = arguments[++i];
    }
    HostAction action;
    if (MakeAction(*command, value, &action, &options.error)) options.actions.push_back(action);
  }
  return options;
}

bool ParsePromptCommand(const QString& line, HostAction* action, QString* error) {
  const QString trimmed = line.trimmed();
  // The first space ends the name and the rest is the value, inner spaces included: "script
  // agenda:f(1, 2)" gives "script" and "agenda:f(1, 2)". The second trim removes extra spaces
  // between the two.
  const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
  const QString name = space < 0 ? trimmed : trimmed.left(space);
  const QString value = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
  if (name == QLatin1String("quit") || name == QLatin1String("exit")) {
    // Only the kind is set for "quit" and "exit"; the caller should not read the other fields.
    action->kind = HostAction::kPrompt;
    return true;
  }
  const Command* command = FindCommand(name);
  // "prompt" is in the table but is refused here, because its kind already stands for "quit" in
  // what this function returns.
  if (command == nullptr || command->kind == HostAction::kPrompt) {
    *error = QStringLiteral(
                 "unknown command \"%1\"; the commands are list, press ADDIN:CONTROL, script ADDIN:TEXT, new, "
                 "open FILE, save, close, answer ok|cancel, wait MS and quit")
                 .arg(name);
    return false;
  }
  return MakeAction(*command, value, action, error);
}

// Run prints this to standard output when help was asked for, and to standard error after a faulty
// command line.
QString HostUsage() {
  return QStringLiteral(
      "usage: pres-host [ADDIN_FOLDER...] [ACTION...]\n"
      "Loads each add-in folder (index.html and ribbon.xml; without any, every add-in of the\n"
      "sample add-ins folder), then carries out the actions in order and prints the presentation.\n"
      "Presentations are kept in memory: opening one reads no file and saving writes none.\n"
      "  --list                  show the add-ins' ribbons\n"
      "  --press ADDIN:CONTROL   press a ribbon control\n"
      "  --script ADDIN:TEXT     run a script in the add-in's page\n"
      "  --new, --open FILE      create a presentation, or one named after FILE (not read)\n"
      "  --save, --close         save (no file is written) or close the active presentation\n"
      "  --wait MS               let MS milliseconds pass with the pages running (their timers)\n"
      "  --answer ok|cancel      from here on, answer message boxes so when nobody can see them\n"
      "                          (until then: ok, or ask the person at --prompt on a terminal)\n"
      "  --prompt                read these actions from standard input (press, script, ...; quit),\n"
      "                          then go on with the actions after it\n"
      "Exit status: 0, 1 when a script error happened, 2 for a command line that does not fit\n"
      "(an unknown option, add-in or control, a folder without index.html).\n");
}

}  // namespace preshost
