// What the sample host prints for the person watching: one line per thing
// that happened, tagged with who did it ("host", "ribbon", "page", ...).
#pragma once

#include <QString>

namespace preshost {

void Log(const QString& who, const QString& text);

}  // namespace preshost
