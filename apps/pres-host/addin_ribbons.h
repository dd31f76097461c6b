// The add-ins the sample host has loaded: for each, the browser id of its
// hidden page, its ribbon object and the controls of its custom UI. The
// host calls the ribbon's callbacks as it would when the user works the
// ribbon: the load callback once, getLabel-style callbacks to show the
// controls, onAction when a control is pressed.
#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "apps/pres-host/ribbon_layout.h"
#include "platform/com/com_ref.h"
#include "platform/com/dispatch.h"

class IZJSApiService;

namespace preshost {

struct LoadedAddin {
  QString name;
  int browser_id = -1;
  ComRef<IDispatch> ribbon;
  RibbonLayout layout;
};

class AddinRibbons {
 public:
  explicit AddinRibbons(IZJSApiService& service) : service_(service) {}
  ~AddinRibbons();
  AddinRibbons(const AddinRibbons&) = delete;
  AddinRibbons& operator=(const AddinRibbons&) = delete;

  // Opens the add-in in |folder| (its page and its ribbon), reads its custom
  // UI and calls its load callback. False when the folder has no page or
  // the page could not be opened.
  bool Load(const QString& folder);
  // Prints every add-in's controls, asking get-callbacks for their labels.
  void PrintRibbons();
  // Calls the control's onAction callback. False when the add-in or the
  // control is unknown or the control has no action.
  bool Press(const QString& addin, const QString& control_id);
  const LoadedAddin* Find(const QString& addin) const;
  // Why |addin| (with |control_id|, unless empty: a control to press) names
  // nothing loaded; empty when it names a loaded add-in (and a control of
  // it with an action).
  QString MissingTarget(const QString& addin, const QString& control_id = QString()) const;
  const std::vector<LoadedAddin>& addins() const { return addins_; }
  // Releases every ribbon object.
  void Clear();

 private:
  // Calls |callback| with |argument| (a control, or the ribbon user
  // interface) and gives its result as text, or nothing.
  std::optional<QString> Call(const LoadedAddin& addin, const QString& callback, IDispatch* argument);

  IZJSApiService& service_;
  std::vector<LoadedAddin> addins_;
};

}  // namespace preshost
