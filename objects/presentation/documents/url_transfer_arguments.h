// What the two members that move documents over HTTP (OpenFromUrl, SaveAsUrl)
// read from their script arguments. Host thread, inside the member's call.
#pragma once

#include <QString>

#include <cstddef>
#include <vector>

#include "platform/com/com.h"

// Position |position| as text: the VARIANT is changed in place to a string
// when it is not one, and read up to its first NUL. Empty when the position
// is missing or its value cannot become a string.
QString ArgumentText(std::vector<VARIANT>& args, std::size_t position);
