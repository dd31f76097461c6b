// The actions of the sample host's command line and prompt, carried out on
// the loaded add-ins and the presentation model: listing and pressing
// ribbon controls, running page scripts, making, opening, saving and closing
// presentations, and the prompt itself.
#pragma once

#include "apps/pres-host/addin_ribbons.h"
#include "apps/pres-host/host_options.h"
#include "apps/pres-host/model/application.h"

class IZJSApiService;

namespace preshost {

class SampleHost;

// A new presentation with a window, as the host's "new" command makes it.
void NewPresentation(presmodel::ModelApplication& application);

class HostActions {
 public:
  HostActions(const SampleHost& host, AddinRibbons& ribbons, IZJSApiService& service,
              presmodel::ModelApplication& application)
      : host_(host), ribbons_(ribbons), service_(service), application_(application) {}

  // Carries out |action|, then lets the pages settle. False ends the run
  // (the prompt has ended).
  bool Carry(const HostAction& action);

 private:
  void RunScript(const QString& addin, const QString& text);
  void Prompt();

  const SampleHost& host_;
  AddinRibbons& ribbons_;
  IZJSApiService& service_;
  presmodel::ModelApplication& application_;
};

}  // namespace preshost
