#include "engine/internal/html_nesting.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <map>
#include <string_view>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kNone = std::string::npos;

using Names = std::initializer_list<std::string_view>;

bool IsOneOf(std::string_view name, Names names) { return std::find(names.begin(), names.end(), name) != names.end(); }

bool IsVoid(std::string_view name) {
  return IsOneOf(name, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image", "img",
                        "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

// Elements whose content is text up to their end tag.
bool IsRawText(std::string_view name) {
  return IsOneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"});
}

bool IsFormatting(std::string_view name) {
  return IsOneOf(name,
                 {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"});
}

// Elements that stop the search for the element of an ordinary end tag.
bool IsSpecial(std::string_view name) {
  return IsOneOf(name, {"address",
                        "applet",
                        "area",
                        "article",
                        "aside",
                        "base",
                        "basefont",
                        "bgsound",
                        "blockquote",
                        "body",
                        "br",
                        "button",
                        "caption",
                        "center",
                        "col",
                        "colgroup",
                        "dd",
                        "details",
                        "dir",
                        "div",
                        "dl",
                        "dt",
                        "embed",
                        "fieldset",
                        "figcaption",
                        "figure",
                        "footer",
                        "form",
                        "frame",
                        "frameset",
                        "h1",
                        "h2",
                        "h3",
                        "h4",
                        "h5",
                        "h6",
                        "head",
                        "header",
                        "hgroup",
                        "hr",
                        "html",
                        "iframe",
                        "img",
                        "input",
                        "keygen",
                        "li",
                        "link",
                        "listing",
                        "main",
                        "marquee",
                        "menu",
                        "meta",
                        "nav",
                        "noembed",
                        "noframes",
                        "noscript",
                        "object",
                        "ol",
                        "p",
                        "param",
                        "plaintext",
                        "pre",
                        "script",
                        "section",
                        "select",
                        "source",
                        "style",
                        "summary",
                        "table",
                        "tbody",
                        "td",
                        "template",
                        "textarea",
                        "tfoot",
                        "th",
                        "thead",
                        "title",
                        "tr",
                        "track",
                        "ul",
                        "wbr",
                        "xmp",
                        "mi",
                        "mo",
                        "mn",
                        "ms",
                        "mtext",
                        "annotation-xml",
                        "foreignobject",
                        "desc"});
}

// Elements that begin a block and so close an open paragraph.
bool ClosesParagraph(std::string_view name) {
  return IsOneOf(
      name, {"address",  "article",    "aside",  "blockquote", "center", "details", "dialog", "dir",       "div", "dl",
             "fieldset", "figcaption", "figure", "footer",     "form",   "h1",      "h2",     "h3",        "h4",  "h5",
             "h6",       "header",     "hgroup", "listing",    "main",   "menu",    "nav",    "ol",        "p",   "pre",
             "section",  "summary",    "table",  "ul",         "li",     "dd",      "dt",     "plaintext", "xmp"});
}

// Elements whose end clears the formatting elements opened inside them.
bool IsMarker(std::string_view name) {
  return IsOneOf(name, {"applet", "caption", "marquee", "object", "td", "th", "template"});
}

// Whether |node| bounds the scope in which the end tag |end_tag| looks for
// its element.
bool BoundsScopeOf(std::string_view end_tag, std::string_view node) {
  if (IsOneOf(end_tag, {"caption", "table", "tbody", "td", "tfoot", "th", "thead", "tr"})) {
    return IsOneOf(node, {"html", "table", "template"});
  }
  if (IsOneOf(node, {"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"})) return true;
  if (end_tag == "p") return node == "button";
  if (end_tag == "li") return node == "ol" || node == "ul";
  return false;
}

bool IsTagSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The elements open at a point of the page, as the parser would have them.
class OpenElements {
 public:
  std::size_t Depth() const { return open_.size() + reopenable_count_; }
  bool InForeignContent() const { return foreign_ > 0; }

  // |key|: the name and attributes, which tell formatting elements apart.
  void Start(const std::string& name, std::string key, bool self_closing) {
    if (IsVoid(name) || (self_closing && InForeignContent())) return;
    if (!InForeignContent()) CloseImplicitly(name);
    open_.push_back(Element{name, !InForeignContent() && IsFormatting(name) ? std::move(key) : std::string()});
    if (name == "svg" || name == "math") ++foreign_;
  }

  void End(const std::string& name) {
    // The parser keeps these open to the end, and reads </br> as <br>.
    if (IsOneOf(name, {"html", "body", "head", "br"})) return;
    if (!InForeignContent() && IsFormatting(name)) {
      EndFormatting(name);
      return;
    }
    if (name == "form") {
      // The form alone leaves; what it holds stays open.
      if (!open_.empty() && open_.back().name == name) PopThrough(open_.size() - 1);
      return;
    }
    const bool special = IsSpecial(name);
    for (std::size_t i = open_.size(); i-- > 0;) {
      if (open_[i].name == name) {
        PopThrough(i);
        return;
      }
      if (special ? BoundsScopeOf(name, open_[i].name) : IsSpecial(open_[i].name)) return;
    }
  }

 private:
  struct Element {
    std::string name;
    std::string formatting_key;  // empty for other elements
  };

  void CloseImplicitly(const std::string& name) {
    if (name == "li") CloseListItem({"li"});
    if (name == "dd" || name == "dt") CloseListItem({"dd", "dt"});
    if (ClosesParagraph(name)) CloseWithin({"p"}, "p");
    if (name == "td" || name == "th") CloseWithin({"td", "th"}, "td");
    if (name == "tr") CloseWithin({"tr"}, "tr");
    if (name == "tbody" || name == "thead" || name == "tfoot") CloseWithin({"tbody", "thead", "tfoot"}, "tbody");
    if (name == "option" || name == "optgroup") CloseTop("option");
    if (name == "optgroup") CloseTop("optgroup");
  }

  void CloseListItem(Names items) {
    for (std::size_t i = open_.size(); i-- > 0;) {
      const std::string& node = open_[i].name;
      if (IsOneOf(node, items)) {
        PopThrough(i);
        return;
      }
      if (IsSpecial(node) && !IsOneOf(node, {"address", "div", "p"})) return;
    }
  }

  // Closes the nearest of |names| within the scope of the end tag
  // |scope_of|.
  void CloseWithin(Names names, std::string_view scope_of) {
    for (std::size_t i = open_.size(); i-- > 0;) {
      if (IsOneOf(open_[i].name, names)) {
        PopThrough(i);
        return;
      }
      if (BoundsScopeOf(scope_of, open_[i].name)) return;
    }
  }

  void CloseTop(std::string_view name) {
    if (!open_.empty() && open_.back().name == name) PopThrough(open_.size() - 1);
  }

  void EndFormatting(const std::string& name) {
    if (!open_.empty() && open_.back().name == name) {
      PopThrough(open_.size() - 1);
      return;
    }
    // Misnested: the parser moves what it holds elsewhere, at no less depth.
    for (const Element& element : open_) {
      if (element.name == name) return;
    }
    // Not open: the parser forgets it.
    for (auto it = reopenable_.begin(); it != reopenable_.end(); ++it) {
      if (it->first.compare(0, name.size() + 1, name + '\0') == 0) {
        --reopenable_count_;
        if (--it->second == 0) reopenable_.erase(it);
        return;
      }
    }
  }

  // Pops the elements from the innermost down to open_[index]. Formatting
  // elements popped on the way (not open_[index] itself) stay reopenable,
  // unless a marker popped after them clears them.
  void PopThrough(std::size_t index) {
    std::vector<std::string> reopenable;
    while (open_.size() > index) {
      Element element = std::move(open_.back());
      open_.pop_back();
      if (element.name == "svg" || element.name == "math") --foreign_;
      if (IsMarker(element.name)) {
        reopenable.clear();
      } else if (!element.formatting_key.empty() && open_.size() > index) {
        reopenable.push_back(std::move(element.formatting_key));
      }
    }
    for (const std::string& key : reopenable) {
      // The parser keeps at most three alike.
      int& count = reopenable_[key];
      if (count < 3) {
        ++count;
        ++reopenable_count_;
      }
    }
  }

  std::vector<Element> open_;
  std::map<std::string, int> reopenable_;  // by formatting key
  std::size_t reopenable_count_ = 0;
  int foreign_ = 0;  // open svg and math elements
};

struct Tag {
  std::size_t end = kNone;  // just past its '>'; kNone when the page ends inside it
  bool self_closing = false;
  std::string attributes;
};

// Reads the attributes of a tag from |at| (just past its name) to its end.
Tag ReadTag(const std::string& html, std::size_t at) {
  Tag tag;
  bool named = false;  // an attribute name was read and has no value yet
  std::size_t i = at;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '>') {
      tag.end = i + 1;
      tag.self_closing = i > at && html[i - 1] == '/';
      tag.attributes = html.substr(at, i - at);
      return tag;
    }
    if (c == '=' && named) {
      named = false;
      ++i;
      while (i < html.size() && IsTagSpace(html[i])) ++i;
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        const std::size_t close = html.find(html[i], i + 1);
        if (close == kNone) return tag;
        i = close + 1;
        continue;
      }
      while (i < html.size() && !IsTagSpace(html[i]) && html[i] != '>') ++i;
      if (i < html.size() && html[i] == '>') {
        tag.end = i + 1;  // an unquoted value's '/' does not close the tag
        tag.attributes = html.substr(at, i - at);
        return tag;
      }
      continue;
    }
    if (c == '/') {
      named = false;
    } else if (!IsTagSpace(c)) {
      named = true;
    }
    ++i;
  }
  return tag;
}

// Where the raw text begun at |at| ends: the '<' of "</name", or kNone.
std::size_t RawTextEnd(const std::string& html, std::size_t at, const std::string& name) {
  for (std::size_t i = html.find("</", at); i != kNone; i = html.find("</", i + 2)) {
    const std::size_t after = i + 2 + name.size();
    if (after > html.size()) return kNone;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k) {
      same = std::tolower(static_cast<unsigned char>(html[i + 2 + k])) == name[k];
    }
    if (same && (after == html.size() || IsTagSpace(html[after]) || html[after] == '/' || html[after] == '>')) {
      return i;
    }
  }
  return kNone;
}

std::size_t SkipPast(const std::string& html, std::string_view end, std::size_t from) {
  const std::size_t found = html.find(end, from);
  return found == kNone ? kNone : found + end.size();
}

}  // namespace

bool MayNestDeeperThan(const std::string& html, std::size_t limit) {
  OpenElements open;
  std::size_t at = 0;
  while (at < html.size() && (at = html.find('<', at)) != kNone) {
    if (html.compare(at, 4, "<!--") == 0) {
      at = SkipPast(html, "-->", at + 2);
      continue;
    }
    if (open.InForeignContent() && html.compare(at, 9, "<![CDATA[") == 0) {
      at = SkipPast(html, "]]>", at + 9);
      continue;
    }
    const char next = at + 1 < html.size() ? html[at + 1] : '\0';
    if (next == '!' || next == '?') {
      at = SkipPast(html, ">", at);
      continue;
    }
    const bool end_tag = next == '/';
    const std::size_t name_at = at + (end_tag ? 2 : 1);
    if (name_at >= html.size() || !std::isalpha(static_cast<unsigned char>(html[name_at]))) {
      // "</" without a name opens a bogus comment; a lone '<' is text.
      at = end_tag ? SkipPast(html, ">", at) : at + 1;
      continue;
    }
    std::size_t name_end = name_at;
    while (name_end < html.size() && !IsTagSpace(html[name_end]) && html[name_end] != '/' && html[name_end] != '>') {
      ++name_end;
    }
    std::string name = html.substr(name_at, name_end - name_at);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const Tag tag = ReadTag(html, name_end);
    if (tag.end == kNone) break;  // a tag cut off by the end of the page is dropped
    at = tag.end;
    if (end_tag) {
      open.End(name);
      continue;
    }
    if (!open.InForeignContent() && name == "plaintext") return open.Depth() + 1 > limit;  // the rest is text
    if (!open.InForeignContent() && IsRawText(name)) {
      at = RawTextEnd(html, at, name);
      continue;
    }
    open.Start(name, name + '\0' + tag.attributes, tag.self_closing);
    if (open.Depth() > limit) return true;
  }
  return false;
}

}  // namespace engine
