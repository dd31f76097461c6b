// The actions of the sample host's command line and prompt, carried out on
// the loaded add-ins and the presentation model: listing and pressing
// ribbon controls, running page scripts, making, opening, saving and closing
// presentations, how boxes are answered, letting time pass, and the prompt
// itself.
#pragma once

#include <QString>

#include "apps/pres-host/addin_ribbons.h"
#include "apps/pres-host/host_options.h"
#include "apps/pres-host/model/application.h"

class IZJSApiService;

namespace preshost {

class ConsoleDialogs;
class PromptInput;
class SampleHost;

// A new presentation with a window, as the host's "new" command makes it.
void NewPresentation(presmodel::ModelApplication& application);

struct HostParts {
  const SampleHost& host;
  AddinRibbons& ribbons;
  IZJSApiService& service;
  presmodel::ModelApplication& application;
  ConsoleDialogs& dialogs;
  PromptInput& terminal;  // the prompt's input
};

class HostActions {
 public:
  explicit HostActions(const HostParts& parts) : parts_(parts) {}

  // Why |action| cannot be carried out: it names an add-in or a control
  // that is not loaded. Empty when it can.
  QString Refusal(const HostAction& action) const;
  // Carries out |action|, then lets the pages settle. The prompt ends with
  // "quit" or the end of its input.
  void Carry(const HostAction& action);

 private:
  void RunScript(const QString& addin, const QString& text);
  void Prompt();

  HostParts parts_;
};

}  // namespace preshost
