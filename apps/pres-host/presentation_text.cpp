/*
 * Walks the presentations, their slides and shapes and builds an indented line for each, with
 * further lines for a shape's later paragraphs.
 */
#include "apps/pres-host/presentation_text.h"

#include <QRegularExpression>
#include <QStringList>

#include "apps/pres-host/model/application.h"

namespace preshost {

QString PresentationText(const presmodel::ModelApplication& application) {
  QStringList lines;
  const presmodel::ModelPresentations& presentations = *application.presentations();
  if (presentations.count() == 0) lines << QStringLiteral("(no presentation open)");
  for (int p = 0; p < presentations.count(); ++p) {
    const presmodel::ModelPresentation& presentation = *presentations.at(p);
    const presmodel::ModelSlides& slides = *presentation.slides();
    lines << QStringLiteral("Presentation \"%1\": %2 slide(s), %3")
                 .arg(presentation.name())
                 .arg(slides.count())
                 .arg(presentation.saved() ? "saved" : "not saved");
    for (int s = 0; s < slides.count(); ++s) {
      const presmodel::ModelShapes& shapes = *slides.at(s)->shapes();
      lines << QStringLiteral("  Slide %1 (%2 shape(s))").arg(s + 1).arg(shapes.count());
      for (int i = 0; i < shapes.count(); ++i) {
        const presmodel::ModelShape& shape = *shapes.at(i);
        // The pair \r\n comes first in the pattern so that it splits once and leaves no empty
        // paragraph between.
        const QStringList paragraphs = shape.text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        // One arg call fills in both texts together, so a "%2" in a shape's name stays as it is.
        lines << QStringLiteral("    [%1] %2").arg(shape.name(), paragraphs.value(0));
        for (qsizetype k = 1; k < paragraphs.size(); ++k) {
          // 7 is the width of the four spaces, the "[" and the "] " around the name, so later
          // paragraphs line up under the first.
          lines << QString(7 + shape.name().size(), QLatin1Char(' ')) + paragraphs[k];
        }
      }
    }
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace preshost
