// The script text of one ribbon callback: it calls the page function named
// after the callback with the control's id and hands the function's value
// back with window.JS2Variant:
//
//   var ret = onBtn('btn1'); window.JS2Variant(7, ret);
//
// The callback name comes from the add-in's ribbon file and the control id
// from the host, so neither may change what the text does: the name goes in
// only when it may name a page function to call (IsCallbackName) or is
// empty (the text then gives the id itself), the id only as an escaped
// string literal.
#pragma once

#include <QString>
#include <optional>

#include "bridge/ribbon/ribbon_results.h"

// The text, or nothing when |function_name| is neither empty nor a name a
// page function may have.
std::optional<QString> RibbonCallbackScript(const QString& function_name, const QString& control_id,
                                            RibbonResultToken token);
