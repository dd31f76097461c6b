/*
 * Carries out parsed actions on the ribbons, the bridge service, the presentation model and the
 * box watcher. Carry picks the work by the action's kind and then lets the pages settle before it
 * returns, so actions given in a row do not overlap that step. Prompt is itself one of the
 * actions: it reads lines and passes each parsed command back to Carry. Refusal only looks names
 * up, so it can be asked before anything runs.
 */
#include "apps/pres-host/host_actions.h"

#include <cstdio>

#include "apps/pres-host/console_dialogs.h"
#include "apps/pres-host/host_log.h"
#include "apps/pres-host/page_settling.h"
#include "apps/pres-host/prompt_input.h"
#include "bridge/service/izjs_api_service.h"
#include "platform/com/bstr_qstring.h"

namespace preshost {

void NewPresentation(presmodel::ModelApplication& application) {
  ComRef<hostom::pres::Presentation> presentation;
  application.presentations()->Add(-1, presentation.Receive());
}

// Only a press or a script names an add-in, so the other kinds are never refused. For a script the
// control id is left out, and just the add-in is checked.
QString HostActions::Refusal(const HostAction& action) const {
  if (action.kind == HostAction::kPress) return parts_.ribbons.MissingTarget(action.addin, action.argument);
  if (action.kind == HostAction::kScript) return parts_.ribbons.MissingTarget(action.addin);
  return QString();
}

// A script of the command line runs as a page's request would: queued
// behind a run in progress, never forced into one.
void HostActions::RunScript(const QString& addin_name, const QString& text) {
  const LoadedAddin* addin = parts_.ribbons.Find(addin_name);
  // Commands typed at the prompt reach this point without passing through Refusal, so the name has
  // to be checked here too.
  if (addin == nullptr) {
    Log(QStringLiteral("host"), parts_.ribbons.MissingTarget(addin_name));
    return;
  }
  Log(QStringLiteral("host"), QStringLiteral("running a script in %1").arg(addin_name));
  const int result = parts_.service.ExecuteScript(addin->browser_id, WideFromQString(text), kQueueIfBusy, kNoForce);
  if (result != 0) Log(QStringLiteral("host"), QStringLiteral("the script did not run now"));
}

void HostActions::Carry(const HostAction& action) {
  presmodel::ModelApplication& application = parts_.application;
  switch (action.kind) {
    case HostAction::kList:
      parts_.ribbons.PrintRibbons();
      break;
    case HostAction::kPress:
      parts_.ribbons.Press(action.addin, action.argument);
      break;
    case HostAction::kScript:
      RunScript(action.addin, action.argument);
      break;
    case HostAction::kNew:
      NewPresentation(application);
      break;
    case HostAction::kOpen: {
      ComRef<hostom::pres::Presentation> presentation;
      const BstrHolder file = BstrHolder::Adopt(BstrFromQString(action.argument));
      application.presentations()->Open(file.get(), 0, 0, -1, presentation.Receive());
      break;
    }
    case HostAction::kSave:
    case HostAction::kClose: {
      // Both actions work on whichever presentation is active now; with none they print a line and
      // change nothing.
      presmodel::ModelPresentation* active = application.active_presentation();
      if (active == nullptr) {
        const char* verb = action.kind == HostAction::kSave ? "save" : "close";
        Log(QStringLiteral("host"), QStringLiteral("no presentation to %1").arg(verb));
        break;
      }
      // Held while the host saves or closes it: a listener may close it meanwhile.
      const ComRef<presmodel::ModelPresentation> held(active);
      action.kind == HostAction::kSave ? held->SaveAsHost() : held->CloseAsHost();
      break;
    }
    case HostAction::kAnswer:
      // Everything but "ok" means Cancel here; the option parser has already refused values other
      // than "ok" and "cancel".
      parts_.dialogs.set_answer(action.argument == QLatin1String("ok") ? BoxAnswer::kOk : BoxAnswer::kCancel);
      break;
    case HostAction::kWait:
      Log(QStringLiteral("host"), QStringLiteral("waiting %1 ms").arg(action.milliseconds));
      LetTimePass(action.milliseconds);
      break;
    case HostAction::kPrompt:
      Prompt();
      break;
  }
  // This runs for each kind, even when the action found nothing to do. After a prompt it runs once
  // more, on top of the settling each typed command had.
  LetPagesSettle(parts_.host);
}

void HostActions::Prompt() {
  for (;;) {
    std::printf("pres-host> ");
    std::fflush(stdout);
    const std::optional<QString> line = parts_.terminal.NextLine();
    // The end of the input closes the prompt just as "quit" does, and the command-line actions
    // after it go on.
    if (!line) return;
    if (line->trimmed().isEmpty()) continue;
    HostAction action;
    QString error;
    if (!ParsePromptCommand(*line, &action, &error)) {
      Log(QStringLiteral("host"), error);
      continue;
    }
    // The parser returns this kind for "quit" and refuses "prompt" as a command, so a prompt never
    // opens inside another.
    if (action.kind == HostAction::kPrompt) return;
    Carry(action);
  }
}

}  // namespace preshost
