// The argument check every generated wrapper class runs before a write or a
// call reaches the host: a count rule and, per position, the type the value is
// coerced to in place.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/cef_string.h"
#include "platform/com/com.h"

// A position the check leaves as the script gave it.
inline constexpr VARTYPE kAnyType = VT_EMPTY;

// True when the count lies in [min_count, max_count] and every present
// position converts to its type. Positions before a failing one stay
// converted; positions beyond the list of types are not touched.
bool ArgsMatch(std::vector<VARIANT>& args, std::size_t min_count, std::size_t max_count,
               std::initializer_list<VARTYPE> types);

// Sets the exception text every refused check gives the script.
void RefuseArguments(CefString& exception);
