// Qt's messages in the sample host: every one still goes where Qt sends it,
// but for one that is known to be harmless and would come with every
// message box on the offscreen platform.
#pragma once

#include <QString>

namespace preshost {

// Installs the filter in front of Qt's own message handler.
void DropHarmlessQtMessages();

// Whether |message| is one of those dropped.
bool IsHarmlessQtMessage(const QString& message);

}  // namespace preshost
