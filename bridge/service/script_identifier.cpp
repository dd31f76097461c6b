/*
 * Decides whether a text can stand as a bare name in built script text. The characters are tested
 * first, one UTF-16 unit at a time, and the text is then compared with the reserved words.
 */
#include "bridge/service/script_identifier.h"

#include <QChar>

#include <algorithm>
#include <iterator>

namespace {

// Words that cannot name a function to call (keywords, words reserved in
// strict code and the literals): "while('x');" would loop for ever,
// "function('x');" would not compile.
constexpr std::u16string_view kReservedWords[] = {
    u"await",     u"break",  u"case",     u"catch",  u"class",      u"const",   u"continue",  u"debugger",
    u"default",   u"delete", u"do",       u"else",   u"enum",       u"export",  u"extends",   u"false",
    u"finally",   u"for",    u"function", u"if",     u"implements", u"import",  u"in",        u"instanceof",
    u"interface", u"let",    u"new",      u"null",   u"package",    u"private", u"protected", u"public",
    u"return",    u"static", u"super",    u"switch", u"this",       u"throw",   u"true",      u"try",
    u"typeof",    u"var",    u"void",     u"while",  u"with",       u"yield",
};

bool IsIdentifierStart(char16_t c) {
  if (c == u'_' || c == u'$') return true;
  if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  // Half of a surrogate pair is no letter to QChar, so a name with a character outside the basic
  // plane is refused.
  return QChar(c).isLetter();
}

bool IsIdentifierPart(char16_t c) {
  if (IsIdentifierStart(c)) return true;
  if (c < 0x80) return c >= u'0' && c <= u'9';
  return QChar(c).isLetterOrNumber() || QChar(c).isMark();
}

}  // namespace

// The empty check must come first, since front() needs a character. "a1" passes, "1a" fails at its
// first character, and "while" passes both character tests but is refused as a reserved word.
bool IsPlainScriptIdentifier(std::u16string_view text) {
  if (text.empty() || !IsIdentifierStart(text.front())) return false;
  if (!std::all_of(text.begin(), text.end(), IsIdentifierPart)) return false;
  return !IsReservedScriptWord(text);
}

// Compares whole words and case: "new" is reserved, "New" and "news" are not.
bool IsReservedScriptWord(std::u16string_view word) {
  return std::find(std::begin(kReservedWords), std::end(kReservedWords), word) != std::end(kReservedWords);
}
