// File locations of pages and their resources: the paths and file URLs a
// page may be loaded from, and the resolution of references inside a page.
#pragma once

#include <optional>
#include <string>

#include "engine/cef_types.h"

namespace engine {

struct FileLocation {
  std::string path;  // absolute file path
  std::string url;   // the same as a file URL ("file:///...")
};

struct LocationError {
  cef_errorcode_t code;
  std::string text;  // "ERR_..."
};

// An absolute path ("/folder/page.html", "C:/folder/page.html") or a file
// URL; anything else is an error (ERR_UNKNOWN_URL_SCHEME or
// ERR_INVALID_URL). Query and fragment are dropped; "." and ".." removed.
struct ResolvedLocation {
  std::optional<FileLocation> location;
  LocationError error{ERR_NONE, ""};
};
ResolvedLocation ResolvePageUrl(const std::string& url);

// |reference| (a src attribute) relative to the document at |base|.
ResolvedLocation ResolveReference(const FileLocation& base, const std::string& reference);

// The file's bytes; nullopt when it cannot be read as a regular file.
std::optional<std::string> ReadFileBytes(const std::string& path);

}  // namespace engine
