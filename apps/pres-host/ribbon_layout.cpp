/*
 * Reads ribbon XML into a flat list of controls in document order, each with its nesting depth,
 * label and callbacks. The shown stack runs parallel to the open elements, so that an end tag
 * lowers the depth only if its start tag raised it.
 */
#include "apps/pres-host/ribbon_layout.h"

#include <QXmlStreamReader>

namespace preshost {
namespace {

// Elements that only group others and are not shown themselves.
bool IsContainer(QStringView name) {
  return name == u"customUI" || name == u"ribbon" || name == u"tabs" || name == u"commands" ||
         name == u"contextualTabs" || name == u"officeMenu";
}

}  // namespace

RibbonLayout ReadRibbonLayout(const QString& xml) {
  RibbonLayout layout;
  QXmlStreamReader reader(xml);
  int depth = 0;            // of shown controls
  std::vector<bool> shown;  // per open element: whether it counts in depth
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::StartElement) {
      const QStringView name = reader.name();
      const QXmlStreamAttributes attributes = reader.attributes();
      if (name == u"customUI") layout.on_load = attributes.value(QStringLiteral("onLoad")).toString();
      // Containers add no depth: in customUI, ribbon, tabs, tab, group, button, the tab gets 0,
      // the group 1 and the button 2.
      const bool is_control = !IsContainer(name);
      if (is_control) {
        RibbonControl control;
        control.kind = name.toString();
        control.id = attributes.value(QStringLiteral("id")).toString();
        // idMso, which names a built-in control, is used only when there is no id.
        if (control.id.isEmpty()) control.id = attributes.value(QStringLiteral("idMso")).toString();
        control.label = attributes.value(QStringLiteral("label")).toString();
        control.depth = depth;
        for (const QXmlStreamAttribute& attribute : attributes) {
          const QStringView attribute_name = attribute.name();
          // Callbacks are told by the prefix of the attribute, as in onAction or getLabel.
          if (attribute_name.startsWith(u"on") || attribute_name.startsWith(u"get")) {
            control.callbacks.insert(attribute_name.toString(), attribute.value().toString());
          }
        }
        layout.controls.push_back(control);
        ++depth;
      }
      shown.push_back(is_control);
    } else if (token == QXmlStreamReader::EndElement) {
      if (!shown.empty()) {
        if (shown.back()) --depth;
        shown.pop_back();
      }
    }
  }
  // Controls read before the error stay in the layout beside the message.
  if (reader.hasError()) layout.error = reader.errorString();
  return layout;
}

}  // namespace preshost
