// The open presentations of the sample model as text, for the end of a run:
// each presentation with its slides, each slide with its shapes and their
// text (paragraphs on lines of their own).
#pragma once

#include <QString>

namespace presmodel {
class ModelApplication;
}

namespace preshost {

QString PresentationText(const presmodel::ModelApplication& application);

}  // namespace preshost
