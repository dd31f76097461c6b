// Plain types and enumerations of the engine API.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;

// Native window handle of a browser.
using cef_window_handle_t = HWND;
using CefWindowHandle = cef_window_handle_t;

// Engine threads a task can be posted to.
typedef enum {
  TID_UI = 0,        // browser creation and closing, client callbacks
  TID_RENDERER = 7,  // the script engine: all script and script callbacks
} cef_thread_id_t;
using CefThreadId = cef_thread_id_t;

typedef enum {
  PID_BROWSER,
  PID_RENDERER,
} cef_process_id_t;
using CefProcessId = cef_process_id_t;

typedef enum {
  LOGSEVERITY_DEFAULT,
  LOGSEVERITY_VERBOSE,
  LOGSEVERITY_INFO,
  LOGSEVERITY_WARNING,
  LOGSEVERITY_ERROR,
  LOGSEVERITY_DISABLE = 99,
} cef_log_severity_t;

// Network-style error codes reported by OnLoadError.
typedef enum {
  ERR_NONE = 0,
  ERR_FAILED = -2,
  ERR_ABORTED = -3,
  ERR_FILE_NOT_FOUND = -6,
  ERR_ACCESS_DENIED = -10,
  ERR_INVALID_URL = -300,
  ERR_UNKNOWN_URL_SCHEME = -302,
} cef_errorcode_t;

// Access control of accessor properties (CefV8Value::SetValue).
typedef enum {
  V8_ACCESS_CONTROL_DEFAULT = 0,
  V8_ACCESS_CONTROL_ALL_CAN_READ = 1,
  V8_ACCESS_CONTROL_ALL_CAN_WRITE = 1 << 1,
  V8_ACCESS_CONTROL_PROHIBITS_OVERWRITING = 1 << 2,
} cef_v8_accesscontrol_t;

// Property attributes; they combine with |.
typedef enum {
  V8_PROPERTY_ATTRIBUTE_NONE = 0,
  V8_PROPERTY_ATTRIBUTE_READONLY = 1 << 0,
  V8_PROPERTY_ATTRIBUTE_DONTENUM = 1 << 1,
  V8_PROPERTY_ATTRIBUTE_DONTDELETE = 1 << 2,
} cef_v8_propertyattribute_t;

inline cef_v8_propertyattribute_t operator|(cef_v8_propertyattribute_t a, cef_v8_propertyattribute_t b) {
  return static_cast<cef_v8_propertyattribute_t>(static_cast<int>(a) | static_cast<int>(b));
}
inline cef_v8_accesscontrol_t operator|(cef_v8_accesscontrol_t a, cef_v8_accesscontrol_t b) {
  return static_cast<cef_v8_accesscontrol_t>(static_cast<int>(a) | static_cast<int>(b));
}

typedef enum {
  VTYPE_INVALID = 0,
  VTYPE_NULL,
  VTYPE_BOOL,
  VTYPE_INT,
  VTYPE_DOUBLE,
  VTYPE_STRING,
  VTYPE_BINARY,
  VTYPE_DICTIONARY,
  VTYPE_LIST,
} cef_value_type_t;

typedef enum {
  JSON_WRITER_DEFAULT = 0,
  JSON_WRITER_OMIT_BINARY_VALUES = 1 << 0,
  // Integral doubles are written without a fractional part.
  JSON_WRITER_OMIT_DOUBLE_TYPE_PRESERVATION = 1 << 1,
  JSON_WRITER_PRETTY_PRINT = 1 << 2,
} cef_json_writer_options_t;

inline cef_json_writer_options_t operator|(cef_json_writer_options_t a, cef_json_writer_options_t b) {
  return static_cast<cef_json_writer_options_t>(static_cast<int>(a) | static_cast<int>(b));
}

typedef enum {
  WOD_UNKNOWN,
  WOD_CURRENT_TAB,
  WOD_SINGLETON_TAB,
  WOD_NEW_FOREGROUND_TAB,
  WOD_NEW_BACKGROUND_TAB,
  WOD_NEW_POPUP,
  WOD_NEW_WINDOW,
  WOD_SAVE_TO_DISK,
  WOD_OFF_THE_RECORD,
  WOD_IGNORE_ACTION,
} cef_window_open_disposition_t;

typedef enum {
  JSDIALOGTYPE_ALERT = 0,
  JSDIALOGTYPE_CONFIRM,
  JSDIALOGTYPE_PROMPT,
} cef_jsdialog_type_t;
