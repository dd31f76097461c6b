/*
 * Turns page URLs and references into a normalized local path with its file URL, or into an error
 * code, and reads files from disk. ResolvePageUrl takes complete locations; ResolveReference
 * resolves against a base document and passes file URLs and drive paths on to ResolvePageUrl. Each
 * successful result is built by FromPath, so it has forward slashes and a freshly encoded URL.
 * Escapes must therefore be decoded before that point.
 */
#include "engine/internal/file_url.h"

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after the sign. "a%20b" becomes "a b", while "%4" and "%zz" stay as
    // they are. Decoded text is not scanned again, so "%2541" gives "%41".
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string PercentEncodePath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    // The colon stays for drive letters, and bytes from 0x80 up pass through, which leaves UTF-8
    // names unescaped. A percent sign becomes "%25", so decoding gives back the same path.
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~' || c == ':' || c >= 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string StripQueryAndFragment(const std::string& text) {
  const std::size_t end = text.find_first_of("?#");
  return end == std::string::npos ? text : text.substr(0, end);
}

// Removes "." and ".." segments and repeated slashes of an absolute path
// ("/..." or "X:/...").
std::string NormalizePath(const std::string& path) {
  std::string root;
  std::string rest = path;
  if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
    root = rest.substr(0, 2);
    rest = rest.substr(2);
  }
  std::vector<std::string> segments;
  std::stringstream stream(rest);
  std::string segment;
  while (std::getline(stream, segment, '/')) {
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      // At the root there is nothing left to remove, so the segment is dropped: "/a/../../b"
      // becomes "/b".
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }
  std::string out = root;
  for (const auto& s : segments) out += "/" + s;
  // With no segments left the result is the root itself, "/" or "C:/", so it is never empty and
  // FromPath may read its first character.
  if (out == root) out += "/";
  if (!rest.empty() && rest.back() == '/' && out.back() != '/') out += "/";
  return out;
}

bool IsDrivePath(const std::string& text) {
  return text.size() >= 3 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
         (text[2] == '/' || text[2] == '\\');
}

// "C:/x" also passes this test, with "C" as the scheme, so callers check IsDrivePath first.
bool HasScheme(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = text[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// The prefix must be in lower case, as only the text is lowered.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

ResolvedLocation FromPath(const std::string& raw_path) {
  std::string path = raw_path;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  path = NormalizePath(path);
  ResolvedLocation result;
  result.location = FileLocation{path, "file://" + std::string(path[0] == '/' ? "" : "/") + PercentEncodePath(path)};
  return result;
}

ResolvedLocation Error(cef_errorcode_t code, const char* text) {
  ResolvedLocation result;
  result.error = {code, text};
  return result;
}

}  // namespace

ResolvedLocation ResolvePageUrl(const std::string& url) {
  // Two leading slashes are not taken as a path and end as ERR_INVALID_URL below.
  if (!url.empty() && url[0] == '/' && (url.size() < 2 || url[1] != '/')) return FromPath(StripQueryAndFragment(url));
  if (IsDrivePath(url)) return FromPath(StripQueryAndFragment(url));
  if (StartsWithNoCase(url, "file://")) {
    // Cut before decoding, so an escaped "%23" or "%3F" stays part of the file name.
    std::string rest = PercentDecode(StripQueryAndFragment(url.substr(7)));
    // "file:///path" has an empty host; "file://localhost/path" names this
    // machine; other hosts are not reachable.
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos) return Error(ERR_INVALID_URL, "ERR_INVALID_URL");
    const std::string host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return Error(ERR_FILE_NOT_FOUND, "ERR_FILE_NOT_FOUND");
    std::string path = rest.substr(slash);
    // For "/C:/a" the slash only ends the host part, so it is dropped to leave a drive path.
    if (IsDrivePath(path.substr(1))) path = path.substr(1);
    return FromPath(path);
  }
  if (HasScheme(url)) return Error(ERR_UNKNOWN_URL_SCHEME, "ERR_UNKNOWN_URL_SCHEME");
  return Error(ERR_INVALID_URL, "ERR_INVALID_URL");
}

ResolvedLocation ResolveReference(const FileLocation& base, const std::string& reference) {
  // Checked first, because HasScheme below would reject both forms as unknown schemes.
  if (StartsWithNoCase(reference, "file:") || IsDrivePath(reference)) return ResolvePageUrl(reference);
  if (reference.rfind("//", 0) == 0 || HasScheme(reference)) {
    return Error(ERR_UNKNOWN_URL_SCHEME, "ERR_UNKNOWN_URL_SCHEME");
  }
  const std::string relative = PercentDecode(StripQueryAndFragment(reference));
  if (!relative.empty() && relative[0] == '/') {
    // Root of the document's file system (its drive, for a drive path).
    const std::string root = IsDrivePath(base.path) ? base.path.substr(0, 2) : "";
    return FromPath(root + relative);
  }
  const std::size_t slash = base.path.rfind('/');
  // Keeps the slash: base "/site/a/index.html" with "../b.js" gives "/site/a/../b.js", normalized
  // to "/site/b.js".
  const std::string folder = slash == std::string::npos ? "/" : base.path.substr(0, slash + 1);
  return FromPath(folder + relative);
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  struct stat info {};
  // Only regular files are read, so a directory counts as absent. An empty file is not a failure
  // and gives an empty string.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace engine
