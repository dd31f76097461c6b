// The page loader's reading of HTML: the nesting bound (MayNestDeeperThan)
// and the scripts and frames it takes from a page (ParsePageItems), on
// random bytes and on random pages built from elements whose places the
// parser keeps. It checks that
//   - a page within a bound is parsed to a tree no deeper than twice the
//     bound (the bound counts the tags written, not the table sections and
//     the like that the parser adds), and a built page nested deeper than
//     the engine's bound is refused;
//   - a built page gives its scripts (of a script type) and its frames (with
//     a source) in document order, with their sources trimmed and their
//     texts as written, and nothing from inside <template> or <noscript>;
//   - any page gives items of a sound form.
#include <fuzzer/FuzzedDataProvider.h>

#include <gumbo.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/internal/html_document.h"
#include "engine/internal/html_nesting.h"

namespace {

using engine::PageItem;

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

// How deeply the parser nests the page's elements.
std::size_t ParsedDepth(const std::string& html) {
  GumboOutput* output = gumbo_parse(html.c_str());
  std::size_t deepest = 0;
  std::vector<std::pair<const GumboNode*, std::size_t>> open = {{output->document, 0}};
  while (!open.empty()) {
    const auto [node, depth] = open.back();
    open.pop_back();
    deepest = std::max(deepest, depth);
    const GumboVector* children = node->type == GUMBO_NODE_DOCUMENT   ? &node->v.document.children
                                  : node->type == GUMBO_NODE_ELEMENT  ? &node->v.element.children
                                  : node->type == GUMBO_NODE_TEMPLATE ? &node->v.element.children
                                                                      : nullptr;
    for (unsigned i = 0; children && i < children->length; ++i) {
      open.emplace_back(static_cast<const GumboNode*>(children->data[i]), depth + 1);
    }
  }
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return deepest;
}

bool IsTrimmed(const std::string& text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  return text.empty() || (!space(text.front()) && !space(text.back()));
}

void CheckItemsAreSound(const std::vector<PageItem>& items) {
  for (const PageItem& item : items) {
    Check(item.line >= 1, "every item has a line");
    Check(IsTrimmed(item.src), "a source is trimmed");
    if (item.kind == PageItem::Kind::kScript) Check(item.has_src || item.src.empty(), "an inline script has no source");
  }
}

// A random page whose elements stay where they are written, and the items
// the loader must take from it.
class PageBuilder {
 public:
  explicit PageBuilder(FuzzedDataProvider& input) : input_(input) {}

  std::string Build() {
    std::string body;
    while (input_.remaining_bytes() > 0 && body.size() < 1 << 16) body += Node(0, true);
    return "<!DOCTYPE html><html><head></head><body>" + body + "</body></html>";
  }
  const std::vector<PageItem>& expected() const { return expected_; }
  std::size_t depth() const { return depth_; }

 private:
  std::string Node(std::size_t depth, bool taken) {
    depth_ = std::max(depth_, depth);
    switch (input_.ConsumeIntegralInRange(0, 9)) {
      case 0:
        return Script(taken);
      case 1:
        return Frame(taken);
      case 2:
        return "<!--" + Text("abc >'\"-") + "-->";
      case 3:
        return Text("abc 123;'\"()\n\t");
      case 4:
        return Nested("template", depth, false);
      case 5:
        return Nested("noscript", depth, false);
      case 6: {
        // A run of plain nesting, so that deep pages come up often.
        const std::size_t levels = input_.ConsumeIntegralInRange<std::size_t>(1, 1200);
        depth_ = std::max(depth_, depth + levels);
        std::string open, close;
        for (std::size_t i = 0; i < levels; ++i) {
          open += "<div>";
          close += "</div>";
        }
        return open + Node(depth + levels, taken) + close;
      }
      case 7:
        return Nested("ul", depth, taken, "li");
      default:
        return Nested(input_.PickValueInArray({"div", "span", "section", "article"}), depth, taken);
    }
  }

  std::string Nested(const std::string& name, std::size_t depth, bool taken, const std::string& child = "") {
    std::string html = "<" + name + ">";
    for (int i = input_.ConsumeIntegralInRange(0, 3); i > 0 && input_.remaining_bytes() > 0; --i) {
      html += child.empty() ? Node(depth + 1, taken) : "<" + child + ">" + Node(depth + 2, taken) + "</" + child + ">";
    }
    return html + "</" + name + ">";
  }

  std::string Script(bool taken) {
    static const char* const kTypes[] = {nullptr, "text/javascript", " TEXT/JavaScript ", "application/ecmascript",
                                         "",      "module",          "text/plain",        "text/template"};
    const char* type = input_.PickValueInArray(kTypes);
    const bool script_type = type == nullptr || std::string(type) == "text/javascript" ||
                             std::string(type) == " TEXT/JavaScript " ||
                             std::string(type) == "application/ecmascript" || std::string(type).empty();
    PageItem item;
    std::string html = "<script";
    if (type) html += std::string(" type=\"") + type + "\"";
    if (input_.ConsumeBool()) {
      item.has_src = true;
      const std::string padding(input_.ConsumeIntegralInRange(0, 2), ' ');
      item.src = Text("abc./_-0");
      html += " src=\"" + padding + item.src + padding + "\"></script>";
    } else {
      item.text = Text("abc 123;'\"()=+<>/\n\t");
      html += ">" + item.text + "</script>";
    }
    if (taken && script_type) expected_.push_back(item);
    return html;
  }

  std::string Frame(bool taken) {
    PageItem item;
    item.kind = PageItem::Kind::kFrame;
    std::string html = "<iframe";
    const bool has_src = input_.ConsumeBool();
    if (has_src) {
      item.src = Text("abc./_-0");
      html += " src=\" " + item.src + "\"";
    }
    if (input_.ConsumeBool()) {
      item.name = Text("abc_ 0");
      html += " name=\"" + item.name + "\"";
    }
    if (taken && has_src) expected_.push_back(item);
    return html + "></iframe>";
  }

  // Text of |alphabet|'s characters that starts no tag and cannot end the
  // element or comment it is in: a '<' is followed by a blank only, and no
  // "--" comes up.
  std::string Text(const std::string& alphabet) {
    std::string text;
    for (int n = input_.ConsumeIntegralInRange(0, 24); n > 0; --n) {
      const char c = alphabet[input_.ConsumeIntegralInRange<std::size_t>(0, alphabet.size() - 1)];
      if (!text.empty() && ((text.back() == '<' && c != ' ') || (text.back() == '-' && c == '-'))) continue;
      text += c;
    }
    return text;
  }

  FuzzedDataProvider& input_;
  std::vector<PageItem> expected_;
  std::size_t depth_ = 0;
};

void CheckBuiltPage(FuzzedDataProvider& input) {
  PageBuilder builder(input);
  const std::string html = builder.Build();
  // html and body hold the page's elements.
  if (builder.depth() + 2 > engine::kMaxPageNesting) {
    Check(engine::MayNestDeeperThan(html, engine::kMaxPageNesting), "a page nested deeper than the bound is refused");
    return;
  }
  if (engine::MayNestDeeperThan(html, engine::kMaxPageNesting)) return;
  const std::vector<PageItem> items = engine::ParsePageItems(html);
  CheckItemsAreSound(items);
  Check(items.size() == builder.expected().size(), "a page gives each of its scripts and frames once");
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PageItem& got = items[i];
    const PageItem& want = builder.expected()[i];
    Check(got.kind == want.kind, "scripts and frames come in document order");
    Check(got.has_src == want.has_src && got.src == want.src, "a source is the attribute, trimmed");
    Check(got.kind == PageItem::Kind::kFrame || got.text == want.text, "an inline script's text is as written");
    Check(got.kind == PageItem::Kind::kScript || got.name == want.name, "a frame's name is the attribute");
  }
}

void CheckAnyPage(FuzzedDataProvider& input) {
  const std::size_t bound = input.ConsumeIntegralInRange<std::size_t>(0, 48);
  const std::string html = input.ConsumeRemainingBytesAsString();
  if (engine::MayNestDeeperThan(html, bound)) return;
  Check(ParsedDepth(html) <= 2 * bound + 3, "a page within the bound parses no deeper than twice the bound");
  CheckItemsAreSound(engine::ParsePageItems(html));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    CheckBuiltPage(input);
  } else {
    CheckAnyPage(input);
  }
  return 0;
}
