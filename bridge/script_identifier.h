// Whether a text is a plain script identifier: an ASCII letter, "_" or "$",
// then ASCII letters, digits, "_" or "$", and not a reserved word. Script
// texts that the runtime builds around a page-supplied name ("name(...);")
// take only such names, so the name cannot change what the text does.
#pragma once

#include <string_view>

bool IsPlainScriptIdentifier(std::u16string_view text);
