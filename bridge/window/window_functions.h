// The window functions that run on the host thread: one function per window
// function, reached from the window's CallMethod by dispatch index, and the
// argument rules that the window's CheckArgs applies on the renderer thread.
#pragma once

#include <vector>

#include "engine/cef_string.h"
#include "platform/com/variant.h"

class ZJSCommonGlobal;

// Dispatch indices of the window's member table (5 and 12 carry no name).
enum WindowMemberIndex : int {
  kWindowApplicationFunction = 0,
  kWindowUpdateRibbon = 1,
  kWindowActivateTab = 2,
  kWindowJS2Variant = 3,
  kWindowShowDialog = 4,
  kWindowEndJsExec = 6,
  kWindowCreateTaskPane = 7,
  kWindowGetTaskPane = 8,
  kWindowShowExceptionError = 9,
  kWindowAlert = 10,
  kWindowConfirm = 11,
  kWindowDockAide = 13,
  kWindowApiEvent = 14,
  kWindowPluginStorage = 15,
  kWindowCloudService = 16,
};

// Checks and coerces the arguments of the window function |index| in place;
// false for a wrong count, an argument that cannot be coerced or an index
// that is no window function.
bool CheckWindowFunctionArgs(int index, std::vector<VARIANT>& args);

// Runs the window function |index| (host thread, inside a script run).
void CallWindowFunction(ZJSCommonGlobal& window, int index, std::vector<VARIANT>& args, VARIANT* result,
                        CefString& exception);
