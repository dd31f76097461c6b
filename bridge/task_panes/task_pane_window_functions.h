// The bodies of the window functions CreateTaskPane and GetTaskPane (host
// thread, arguments checked: a BSTR URL and an optional BSTR title; an I4
// id). The result is VT_DISPATCH of the pane, or of null, which the
// members' factory WrapFactory<ZJSTaskPane> wraps.
#pragma once

#include <vector>

#include "platform/com/variant.h"

void CreateTaskPaneForCurrentPage(std::vector<VARIANT>& args, VARIANT* result);
void GetTaskPaneForCurrentPage(std::vector<VARIANT>& args, VARIANT* result);
