// The dispatch ids of ribbon callback names. One map for the process, shared
// by every add-in's ribbon, so a name has the same id in every add-in: the
// first name seen gets 0, the next new one 1, and so on. Host thread only.
#pragma once

#include <QString>

// The id of |name|, handed out on first sight.
int RibbonDispIdOf(const QString& name);
// The name that has |id|; empty when no name has it.
QString RibbonNameOfDispId(int id);
