// JSON text from structured values.
#pragma once

#include "engine/cef_string.h"
#include "engine/cef_types.h"
#include "engine/cef_values.h"

// Writes |node| as JSON. Without JSON_WRITER_PRETTY_PRINT the text is
// compact (no blanks); dictionary keys come in sorted order. Integral
// doubles keep a ".0" unless JSON_WRITER_OMIT_DOUBLE_TYPE_PRESERVATION.
// Empty for a null node.
CefString CefWriteJSON(CefRefPtr<CefValue> node, cef_json_writer_options_t options);
