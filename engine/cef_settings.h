// Start-up settings of the engine and per-browser settings.
#pragma once

#include <cstddef>

#include "engine/cef_string.h"
#include "engine/cef_types.h"

struct CefSettings {
  std::size_t size = sizeof(CefSettings);
  // The renderer always runs on a thread of this process; both values are
  // accepted.
  int single_process = 0;
  int no_sandbox = 0;
  // The engine runs its own UI thread; 1 is required (CefInitialize fails
  // with 0, as there is no message loop to run on the caller's thread).
  int multi_threaded_message_loop = 0;
  // LOGSEVERITY_DISABLE keeps console messages off standard error; they are
  // still recorded in the engine's console log (engine/engine_console.h).
  cef_log_severity_t log_severity = LOGSEVERITY_DEFAULT;
  // Accepted and not used: the engine keeps no cache, profile, resources,
  // locales or log file and offers no network or debugging port.
  CefString browser_subprocess_path;
  CefString cache_path;
  CefString user_data_path;
  CefString resources_dir_path;
  CefString locales_dir_path;
  CefString log_file;
  CefString locale;
  CefString user_agent;
  CefString product_version;
  int remote_debugging_port = 0;
};

// Per-browser settings: this engine has none beyond the defaults.
struct CefBrowserSettings {
  std::size_t size = sizeof(CefBrowserSettings);
};
