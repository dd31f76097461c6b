// The sample presentation host: it plays the host application for the
// script bridge. It keeps an in-memory presentation, loads the add-ins it is
// given (their hidden pages and ribbons), carries out the actions of its
// command line (pressing ribbon controls, running page scripts, saving,
// closing) and prints what happened and the presentation it ends with.
//
// Its last line tells how many script errors there were (those that reached
// an error box, and those no script caught); it exits with 1 when there were
// any, 2 for a command line that does not fit (an unknown option, add-in or
// control, a folder without a page), 0 otherwise.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "apps/pres-host/addin_ribbons.h"
#include "apps/pres-host/browser_watch.h"
#include "apps/pres-host/console_dialogs.h"
#include "apps/pres-host/host_actions.h"
#include "apps/pres-host/host_events.h"
#include "apps/pres-host/host_log.h"
#include "apps/pres-host/host_options.h"
#include "apps/pres-host/model/application.h"
#include "apps/pres-host/page_console.h"
#include "apps/pres-host/page_settling.h"
#include "apps/pres-host/presentation_text.h"
#include "apps/pres-host/prompt_input.h"
#include "apps/pres-host/qt_messages.h"
#include "apps/pres-host/sample_host.h"
#include "bridge/service/izjs_api_service.h"
#include "host/interfaces/vel/zx_application.h"

namespace preshost {
namespace {

QStringList SampleAddinFolders() {
  QStringList folders;
  const QDir root(QStringLiteral(JSP_DEFAULT_ADDINS_DIR));
  for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    if (QFileInfo::exists(root.filePath(name + QStringLiteral("/index.html")))) folders << root.filePath(name);
  }
  return folders;
}

// The presentation model and the events it raises.
struct HostModel {
  HostModel()
      : application(
            ComRef<presmodel::ModelApplication>::Adopt(new presmodel::ModelApplication(events, events.container()))) {}
  ~HostModel() { application->Clear(); }
  HostEvents events;
  ComRef<presmodel::ModelApplication> application;
};

bool NobodyCanSeeWindows() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void UsageError(const QString& text) { std::fprintf(stderr, "pres-host: %s\n", text.toUtf8().constData()); }

// The first folder that holds no add-in page, or nothing.
std::optional<QString> FolderWithoutPage(const QStringList& folders) {
  for (const QString& folder : folders) {
    if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("index.html")))) return folder;
  }
  return std::nullopt;
}

// Why the command line's actions cannot be carried out, or nothing.
std::optional<QString> RefusedAction(const HostActions& actions, const std::vector<HostAction>& list) {
  for (const HostAction& action : list) {
    if (const QString refusal = actions.Refusal(action); !refusal.isEmpty()) return refusal;
  }
  return std::nullopt;
}

int Run(ZxApplication& framework) {
  QStringList arguments = framework.arguments();
  arguments.removeFirst();
  const HostOptions options = ParseHostOptions(arguments);
  if (options.help || !options.error.isEmpty()) {
    if (!options.error.isEmpty()) UsageError(options.error);
    std::fputs(HostUsage().toUtf8().constData(), options.help ? stdout : stderr);
    return options.help ? 0 : 2;
  }
  const QStringList folders = options.addin_folders.isEmpty() ? SampleAddinFolders() : options.addin_folders;
  if (const std::optional<QString> folder = FolderWithoutPage(folders)) {
    UsageError(QStringLiteral("%1 holds no add-in page (index.html)").arg(*folder));
    return 2;
  }

  // Until the command line says how, the boxes nobody can see are answered
  // OK, or, when a person works at the prompt from a terminal, by that
  // person.
  PromptInput terminal;
  const bool person_at_prompt =
      isatty(STDIN_FILENO) && std::any_of(options.actions.begin(), options.actions.end(),
                                          [](const HostAction& action) { return action.kind == HostAction::kPrompt; });
  const BoxAnswer first_answer = person_at_prompt ? BoxAnswer::kAskAtTerminal : BoxAnswer::kOk;
  ConsoleDialogs dialogs(NobodyCanSeeWindows(), first_answer, terminal);

  // The bridge keeps the application object and the host object, without
  // references, until the library's own objects are destroyed at exit, and
  // unhooks its event sink from the application then. So the model, its
  // events and the host object are made before the bridge's service (which
  // CreateJSApiService makes), and are destroyed after it.
  static HostModel model;
  static SampleHost host(framework, model.application.get(), QStringLiteral("Presentation Host"));
  // The host starts, as it does for a person, with a new presentation.
  NewPresentation(*model.application);
  IZJSApiService* service = CreateJSApiService(&host);
  host.set_service(service);
  // Both watch the pages from their first load to the engine's end.
  BrowserWatch dialog_watch(host.GetMainWindowObject()->GetWindowHandle());
  PageConsole console;
  bool refused = false;
  {
    AddinRibbons ribbons(*service);
    for (const QString& folder : folders) ribbons.Load(folder);
    LetPagesSettle(host);
    HostActions actions({host, ribbons, *service, *model.application, dialogs, terminal});
    if (const std::optional<QString> refusal = RefusedAction(actions, options.actions)) {
      UsageError(*refusal);
      refused = true;
    } else {
      for (const HostAction& action : options.actions) actions.Carry(action);
      std::printf("\n%s\n", PresentationText(*model.application).toUtf8().constData());
      std::fflush(stdout);
    }
  }
  service->Shutdown();
  host.Close();
  const int script_errors = dialogs.script_errors() + console.script_errors();
  Log(QStringLiteral("host"), QStringLiteral("%1 script error(s)").arg(script_errors));
  if (refused) return 2;
  return script_errors > 0 ? 1 : 0;
}

}  // namespace
}  // namespace preshost

int main(int argc, char** argv) {
  // Without a display the host's windows and boxes go to Qt's offscreen
  // platform, and the host answers its boxes itself.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // A session without a runtime folder (a service, a container) gets one
  // of its own for this run: private to its user, as the platform wants it,
  // and removed at exit.
  std::optional<QTemporaryDir> runtime_folder;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtime_folder.emplace(QDir::tempPath() + QStringLiteral("/pres-host-runtime-XXXXXX"));
    if (runtime_folder->isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_folder->path()));
  }
  preshost::DropHarmlessQtMessages();
  ZxApplication framework(argc, argv);
  return preshost::Run(framework);
}
