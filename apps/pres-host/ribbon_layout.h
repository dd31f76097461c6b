// The controls of an add-in's custom UI, read from its XML text: tabs,
// groups and their controls in document order, each with its id, its label
// and the callbacks it names (onAction, getLabel, ...), and the UI's load
// callback.
#pragma once

#include <QMap>
#include <QString>

#include <vector>

namespace preshost {

struct RibbonControl {
  QString kind;  // the element's name: "tab", "group", "button", "label", ...
  QString id;
  QString label;                     // the static label, when there is one
  int depth = 0;                     // 0 for a tab, 1 for a group, 2 for a group's controls
  QMap<QString, QString> callbacks;  // attribute ("onAction") to callback name
};

struct RibbonLayout {
  QString on_load;  // the customUI's onLoad callback, or empty
  std::vector<RibbonControl> controls;
  QString error;  // empty when the text was read whole
};

RibbonLayout ReadRibbonLayout(const QString& xml);

}  // namespace preshost
