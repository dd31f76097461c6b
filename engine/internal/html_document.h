// What the engine takes from a page's HTML: its scripts and inner frames,
// in document order.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct PageItem {
  enum class Kind { kScript, kFrame };
  Kind kind = Kind::kScript;
  // Scripts: the src attribute, or when it has none the inline text
  // starting at |line| (1-based) of the page.
  bool has_src = false;
  std::string src;
  std::string text;
  int line = 1;
  // Frames: the src and name attributes.
  std::string name;
};

// Parses |html| (UTF-8). Scripts of a type other than JavaScript, and the
// contents of <template> and <noscript>, are left out; frames without a src
// attribute have no document and are left out too.
std::vector<PageItem> ParsePageItems(const std::string& html);

}  // namespace engine
