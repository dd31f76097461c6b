/*
 * Reads a text forward with one position and one failure flag that the reads share: a successful
 * read moves the position past its token, and a misfit clears the flag for good. Expect,
 * StringLiteral and Number then fail at once, while Name gives an empty string, so a caller may
 * chain reads and ask AtEnd last. The free functions judge a whole name by the same character test
 * that Name uses, and make a text printable for reports.
 */
#include "tests/fuzz/script_text.h"

#include <QChar>

#include <algorithm>

#include "bridge/service/script_identifier.h"

namespace {

bool IsIdentifierCharacter(char16_t c) {
  if (c < 0x80) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
  }
  // The two line terminators and the byte order mark are listed so that they end a name whatever
  // isSpace says of them. Surrogate halves pass, so characters beyond 16 bits count as name
  // characters.
  return !QChar(c).isSpace() && c != 0x2028 && c != 0x2029 && c != 0xFEFF;
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

bool IsOneIdentifierToken(std::u16string_view name) {
  if (name.empty() || (name[0] >= u'0' && name[0] <= u'9')) return false;
  if (!std::all_of(name.begin(), name.end(), IsIdentifierCharacter)) return false;
  return !IsReservedScriptWord(name);
}

ScriptTextReader::ScriptTextReader(const QString& text)
    : text_(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())) {}

bool ScriptTextReader::Fail() {
  ok_ = false;
  return false;
}

bool ScriptTextReader::Expect(std::u16string_view exact) {
  // substr cuts at the end of the text, so a remainder shorter than |exact| compares unequal
  // instead of reading past it.
  if (!ok_ || std::u16string_view(text_).substr(at_, exact.size()) != exact) return Fail();
  at_ += exact.size();
  return true;
}

std::u16string ScriptTextReader::Name() {
  const std::size_t start = at_;
  while (ok_ && at_ < text_.size() && IsIdentifierCharacter(text_[at_])) ++at_;
  return text_.substr(start, at_ - start);
}

std::optional<std::u16string> ScriptTextReader::StringLiteral(char16_t quote) {
  if (!Expect(std::u16string_view(&quote, 1))) return std::nullopt;
  std::u16string decoded;
  while (at_ < text_.size()) {
    const char16_t c = text_[at_++];
    if (c == quote) return decoded;
    if (c == u'\n' || c == u'\r') break;
    if (c != u'\\') {
      decoded += c;
      continue;
    }
    if (at_ >= text_.size()) break;
    const char16_t escaped = text_[at_++];
    if (escaped == u'\\' || escaped == u'\'' || escaped == u'"') {
      decoded += escaped;
      continue;
    }
    if (escaped != u'u' || at_ + 4 > text_.size()) break;
    int code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexValue(text_[at_++]);
      if (digit < 0) return Fail(), std::nullopt;
      code = code * 16 + digit;
    }
    decoded += static_cast<char16_t>(code);
  }
  Fail();
  return std::nullopt;
}

std::optional<long long> ScriptTextReader::Number() {
  const std::size_t start = at_;
  long long value = 0;
  // Eighteen digits cannot overflow a long long; a nineteenth stays unread, for the next read or
  // AtEnd to meet.
  while (ok_ && at_ < text_.size() && text_[at_] >= u'0' && text_[at_] <= u'9' && at_ - start < 18) {
    value = value * 10 + (text_[at_++] - u'0');
  }
  if (!ok_ || at_ == start) return Fail(), std::nullopt;
  return value;
}

bool ScriptTextReader::AtEnd() const { return ok_ && at_ == text_.size(); }

std::string Printable(std::u16string_view text) {
  QString shown;
  for (char16_t c : text) {
    if (c < 0x20 || c == 0x7F) {
      shown += QStringLiteral("\\u%1").arg(static_cast<unsigned>(c), 4, 16, QChar(u'0'));
    } else {
      shown += QChar(c);
    }
  }
  return shown.toStdString();
}
