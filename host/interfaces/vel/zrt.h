// The host application's short name ("pres" for the presentation
// application).
#pragma once

#include <QString>

namespace zrt {

QString appName();
// The stand-in host's name is "pres" until a test sets another.
void setAppName(const QString& name);

}  // namespace zrt
