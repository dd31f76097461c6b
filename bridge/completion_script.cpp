/*
 * Builds script texts that call a page's callback by name. Both builders ask IsCallbackName first
 * and return nothing for a refused name, because the name goes into the script unescaped;
 * everything else passes through ScriptStringLiteral, so it stays data inside quotes.
 */
#include "bridge/completion_script.h"

#include <QSet>

namespace {

// Words a call by name cannot start with: "while('x');" would loop for ever,
// "function('x');" would not compile.
const QSet<QString>& ReservedWords() {
  static const QSet<QString> words = {
      "await",      "break",     "case",    "catch",   "class",    "const",   "continue", "debugger",
      "default",    "delete",    "do",      "else",    "enum",     "export",  "extends",  "false",
      "finally",    "for",       "function", "if",     "implements", "import", "in",      "instanceof",
      "interface",  "let",       "new",     "null",    "package",  "private", "protected", "public",
      "return",     "static",    "super",   "switch",  "this",     "throw",   "true",     "try",
      "typeof",     "var",       "void",    "while",   "with",     "yield"};
  return words;
}

// Globals that run a text argument as code: calling one of them by name
// would hand the server's text to the script engine.
const QSet<QString>& CodeRunners() {
  static const QSet<QString> names = {"eval", "Function", "setTimeout", "setInterval", "ExecFunc"};
  return names;
}

bool IsIdentifierStart(QChar c) {
  if (c == u'_' || c == u'$') return true;
  // ASCII is settled by explicit ranges, the rest by Unicode category. A QChar is one UTF-16 unit,
  // so half of a surrogate pair is no letter and refuses the name.
  if (c.unicode() < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  return c.isLetter();
}

bool IsIdentifierPart(QChar c) {
  if (IsIdentifierStart(c)) return true;
  if (c.unicode() < 0x80) return c >= u'0' && c <= u'9';
  return c.isLetterOrNumber() || c.isMark();
}

}  // namespace

bool IsCallbackName(const QString& name) {
  // The empty test must come before front(). "$cb1" passes, "a.b" fails at the dot, and "while"
  // passes the character tests but fails on the word list.
  if (name.isEmpty() || !IsIdentifierStart(name.front())) return false;
  for (QChar c : name) {
    if (!IsIdentifierPart(c)) return false;
  }
  return !ReservedWords().contains(name) && !CodeRunners().contains(name);
}

QString ScriptStringLiteral(const QString& text, QChar quote) {
  QString literal;
  literal.reserve(text.size() + 2);
  literal += quote;
  for (QChar c : text) {
    const char16_t code = c.unicode();
    // Both quote characters are escaped whichever one delimits the literal.
    if (c == u'\\' || c == u'\'' || c == u'"') {
      literal += u'\\';
      literal += c;
    } else if (code < 0x20 || code == 0x7F || code == 0x2028 || code == 0x2029) {
      literal += QStringLiteral("\\u%1").arg(static_cast<unsigned>(code), 4, 16, QChar(u'0'));
    } else {
      literal += c;
    }
  }
  literal += quote;
  return literal;
}

std::optional<QString> CallWithTextScript(const QString& callback, const QString& argument) {
  if (!IsCallbackName(callback)) return std::nullopt;
  return callback + u'(' + ScriptStringLiteral(argument, u'\'') + QStringLiteral(");");
}

std::optional<QString> DownloadSuccessScript(const QString& callback, const QString& block_name,
                                             const QString& reply_json) {
  if (!IsCallbackName(callback)) return std::nullopt;
  // The script engine undoes the escapes before JSON.parse sees the text: {"a":1} is written as
  // '{\"a\":1}' and parsed in its first form.
  return callback + u'(' + ScriptStringLiteral(block_name, u'"') + QStringLiteral(", JSON.parse(") +
         ScriptStringLiteral(reply_json, u'\'') + QStringLiteral("));");
}
