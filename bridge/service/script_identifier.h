// Whether a text is a plain script identifier: a letter, "_" or "$", then
// letters, digits, combining marks, "_" or "$", and not a reserved word.
// Script texts that the runtime builds around a name that comes from outside
// the page's own code ("name(...);") take only such names, so the name cannot
// change what the text does.
#pragma once

#include <string_view>

bool IsPlainScriptIdentifier(std::u16string_view text);

// Whether |word| is a keyword, a word reserved in strict code or a literal
// (true, false, null).
bool IsReservedScriptWord(std::u16string_view word);
