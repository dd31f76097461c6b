/*
 * Parses a page with Gumbo and flattens the tree into a list of its scripts and frames, in
 * document order. ParsePageItems owns the parse tree; Walk descends through it and hands script
 * elements to AddScript, and both append to one shared vector. The items hold their own copies of
 * all strings, so they outlive the tree, which is freed before the list is returned.
 */
#include "engine/internal/html_document.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// Null means the attribute is absent; an attribute without a value gives an empty string. The
// pointer belongs to the parse tree and dies with it.
const char* Attribute(const GumboElement& element, const char* name) {
  const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
  return attribute ? attribute->value : nullptr;
}

std::string Trimmed(std::string text) {
  const auto not_space = [](unsigned char c) { return !std::isspace(c); };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), not_space));
  // base() of the reverse search lies just past the last non-space: for "a b " that is index 3, so
  // only the final space goes.
  text.erase(std::find_if(text.rbegin(), text.rend(), not_space).base(), text.end());
  return text;
}

bool IsJavaScriptType(const char* type) {
  // No type, a blank one and " Text/JavaScript " all count as JavaScript. The whole string must
  // match, so "module" or a type with a charset parameter is refused.
  if (!type) return true;
  std::string value = Trimmed(type);
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  static const char* const kTypes[] = {"",
                                       "text/javascript",
                                       "application/javascript",
                                       "application/x-javascript",
                                       "text/ecmascript",
                                       "application/ecmascript",
                                       "text/jscript",
                                       "text/livescript"};
  return std::find(std::begin(kTypes), std::end(kTypes), value) != std::end(kTypes);
}

void AddScript(const GumboNode& node, std::vector<PageItem>& items) {
  const GumboElement& element = node.v.element;
  if (!IsJavaScriptType(Attribute(element, "type"))) return;
  PageItem item;
  item.kind = PageItem::Kind::kScript;
  item.line = static_cast<int>(element.start_pos.line);
  // A src attribute, even an empty one, makes the script external, and its inline text is ignored.
  if (const char* src = Attribute(element, "src")) {
    item.has_src = true;
    item.src = Trimmed(src);
  } else {
    bool first = true;
    for (unsigned i = 0; i < element.children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
      if (child->type != GUMBO_NODE_TEXT && child->type != GUMBO_NODE_WHITESPACE && child->type != GUMBO_NODE_CDATA) {
        continue;
      }
      if (first) {
        // Inline code takes the line of its first text, not of the tag, which may start lines
        // earlier.
        item.line = static_cast<int>(child->v.text.start_pos.line);
        first = false;
      }
      item.text += child->v.text.text;
    }
  }
  items.push_back(std::move(item));
}

// Recurses once per nesting level, so stack use grows with the depth of the page.
void Walk(const GumboNode& node, std::vector<PageItem>& items) {
  if (node.type != GUMBO_NODE_ELEMENT && node.type != GUMBO_NODE_DOCUMENT) return;
  if (node.type == GUMBO_NODE_ELEMENT) {
    const GumboElement& element = node.v.element;
    switch (element.tag) {
      case GUMBO_TAG_SCRIPT:
        AddScript(node, items);
        return;
      case GUMBO_TAG_IFRAME:
        if (const char* src = Attribute(element, "src")) {
          PageItem item;
          item.kind = PageItem::Kind::kFrame;
          item.src = Trimmed(src);
          const char* name = Attribute(element, "name");
          item.name = name ? name : "";
          item.line = static_cast<int>(element.start_pos.line);
          items.push_back(std::move(item));
        }
        return;
      case GUMBO_TAG_NOSCRIPT:
      case GUMBO_TAG_TEMPLATE:
        // Skips the whole subtree, so scripts and frames inside yield no items.
        return;
      default:
        break;
    }
  }
  const GumboVector& children = node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
  for (unsigned i = 0; i < children.length; ++i) Walk(*static_cast<const GumboNode*>(children.data[i]), items);
}

}  // namespace

std::vector<PageItem> ParsePageItems(const std::string& html) {
  std::string text = html;
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  // Parse errors are not used; recording them costs memory with the square
  // of the nesting depth.
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  GumboOutput* output = gumbo_parse_with_options(&options, text.data(), text.size());
  std::vector<PageItem> items;
  // Starts at the document node, whose children include the root element.
  Walk(*output->document, items);
  // Takes the same options as the parse because they carry the deallocator.
  gumbo_destroy_output(&options, output);
  return items;
}

}  // namespace engine
