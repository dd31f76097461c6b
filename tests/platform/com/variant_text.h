// Test helpers: a readable description of a VARIANT's type and value for
// comparisons ("VT_I4 5", "VT_BSTR \"abc\"").
#pragma once

#include <string>

#include "platform/com/com.h"

std::string Describe(const VARIANT& v);
std::u16string TextOf(BSTR bstr);
