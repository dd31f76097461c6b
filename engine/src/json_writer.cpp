// CefWriteJSON: compact (or indented) JSON text of a value tree.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/cef_parser.h"
#include "engine/internal/values_impl.h"

namespace engine {
namespace {

// Strings are escaped so that the text is also safe inside a script: "<"
// and the two line separators that end a script line are written as \u
// escapes.
void AppendEscaped(std::string& out, const CefString& text) {
  static const char kHex[] = "0123456789ABCDEF";
  out.push_back('"');
  const std::u16string& units = text.str();
  // The cases below use continue to go straight to the next unit; only units without a short
  // escape leave the switch by break.
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t c = units[i];
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\b':
        out += "\\b";
        continue;
      case '\f':
        out += "\\f";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == '<' || c == 0x2028 || c == 0x2029) {
      out += "\\u";
      out.push_back(kHex[(c >> 12) & 15]);
      out.push_back(kHex[(c >> 8) & 15]);
      out.push_back(kHex[(c >> 4) & 15]);
      out.push_back(kHex[c & 15]);
      continue;
    }
    // Other characters as UTF-8 (a surrogate pair as one character).
    std::u16string one(1, c);
    // The bound is tested before the next unit is read. A high surrogate at the end, or without a
    // low one after it, is converted alone.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // The increment consumes the low half, so the loop does not write it a second time.
      one.push_back(units[++i]);
    }
    out += CefString(one).ToString();
  }
  out.push_back('"');
}

// Writes a double so that it still reads as a double: 5.0 becomes "5.0", or "5" when
// omit_type_preservation is set. Fractions such as 0.5 come out the same either way.
void AppendDouble(std::string& out, double value, bool omit_type_preservation) {
  if (!std::isfinite(value)) {
    // JSON has no form for these.
    out += "null";
    return;
  }
  if (omit_type_preservation && std::floor(value) == value &&
      value >= static_cast<double>(std::numeric_limits<long long>::min()) &&
      value <= static_cast<double>(std::numeric_limits<long long>::max())) {
    out += std::to_string(static_cast<long long>(value));
    return;
  }
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  // to_chars writes no terminating null, so the text must be bounded by result.ptr. The shortest
  // form of a double takes at most 24 characters, well within the buffer.
  std::string text(buffer, result.ptr);
  // A text with an exponent, such as "1e+22", already reads as a double and stays as it is.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  // JSON requires a digit before the point, so these two lines turn ".5" into "0.5" and "-.5" into
  // "-0.5".
  if (text[0] == '.') text.insert(0, "0");
  if (text.size() > 1 && text[0] == '-' && text[1] == '.') text.insert(1, "0");
  out += text;
}

// Writes a value tree by recursion: Write picks the form by the stored type, and the two container
// methods call it again for their members with a depth one greater. All of them append to the one
// buffer, which Take hands over at the end.
class Writer {
 public:
  explicit Writer(int options)
      : pretty_((options & JSON_WRITER_PRETTY_PRINT) != 0),
        omit_double_type_((options & JSON_WRITER_OMIT_DOUBLE_TYPE_PRESERVATION) != 0) {}

  void Write(const ValueImpl& value, int depth) {
    const ValueImpl::Storage& storage = value.storage();
    if (std::holds_alternative<std::monostate>(storage)) {
      out_ += "null";
    } else if (auto* b = std::get_if<bool>(&storage)) {
      out_ += *b ? "true" : "false";
    } else if (auto* i = std::get_if<int>(&storage)) {
      out_ += std::to_string(*i);
    } else if (auto* d = std::get_if<double>(&storage)) {
      AppendDouble(out_, *d, omit_double_type_);
    } else if (auto* s = std::get_if<CefString>(&storage)) {
      AppendEscaped(out_, *s);
    } else if (auto* dict = std::get_if<CefRefPtr<DictionaryValueImpl>>(&storage)) {
      WriteDictionary(**dict, depth);
    } else if (auto* list = std::get_if<CefRefPtr<ListValueImpl>>(&storage)) {
      WriteList(**list, depth);
    }
  }

  void WriteDictionary(const DictionaryValueImpl& dict, int depth) {
    out_.push_back('{');
    bool first = true;
    for (const auto& [key, value] : dict.entries()) {
      // The comma goes before each entry but the first, so none trails the last.
      if (!first) out_.push_back(',');
      first = false;
      NewLine(depth + 1);
      AppendEscaped(out_, CefString(key));
      out_ += pretty_ ? ": " : ":";
      Write(*value, depth + 1);
    }
    // An empty dictionary stays "{}" even when indented; otherwise the closing brace returns to
    // the indentation of the line that opened it.
    if (!first) NewLine(depth);
    out_.push_back('}');
  }

  void WriteList(const ListValueImpl& list, int depth) {
    out_.push_back('[');
    bool first = true;
    for (const auto& item : list.items()) {
      if (!first) out_.push_back(',');
      first = false;
      NewLine(depth + 1);
      Write(*item, depth + 1);
    }
    if (!first) NewLine(depth);
    out_.push_back(']');
  }

  // Moves the buffer out, so it must be the last call on the writer.
  std::string Take() {
    if (pretty_) out_.push_back('\n');
    return std::move(out_);
  }

 private:
  void NewLine(int depth) {
    if (!pretty_) return;
    out_.push_back('\n');
    // Three spaces per level: an entry at depth 2 is indented by six.
    out_.append(static_cast<std::size_t>(depth) * 3, ' ');
  }

  const bool pretty_;
  const bool omit_double_type_;
  std::string out_;
};

}  // namespace
}  // namespace engine

CefString CefWriteJSON(CefRefPtr<CefValue> node, cef_json_writer_options_t options) {
  // No node at all gives an empty string, whereas a node that holds null gives the text "null".
  if (!node) return CefString();
  engine::Writer writer(options);
  // The cast relies on every CefValue passed in being a ValueImpl.
  writer.Write(*static_cast<engine::ValueImpl*>(node.get()), 0);
  return CefString(writer.Take());
}
