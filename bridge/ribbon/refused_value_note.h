// The page's console line for a ribbon callback whose page function
// returned neither a boolean nor a text. window.JS2Variant refuses such a
// value with "arguments error", which the run shows without saying where
// it came from; the line says which callback returned what:
//
//   arguments error: the ribbon callback getLabelOf returned undefined, not a boolean or a text
#pragma once

#include <QString>

#include "engine/cef_v8.h"

// Renderer thread, inside the page's call of JS2Variant(token, value):
// writes the line with the page's console.error when |value| is neither a
// boolean nor a string and |token| stands for a callback pending in
// |browser_id|; otherwise does nothing.
void NoteRefusedCallbackValue(int browser_id, CefRefPtr<CefV8Value> token, CefRefPtr<CefV8Value> value);

// What the line calls |value|: "undefined", "null", a number as the page
// writes it, "an array", "a function", "an object".
QString DescribeScriptValue(CefRefPtr<CefV8Value> value);
