/*
 * Builds the script texts that call a page function with outside text as arguments. Both builders
 * first check the function name with IsCallbackName, then pass each argument through
 * ScriptStringLiteral.
 */
#include "bridge/service/completion_script.h"

#include "bridge/service/script_identifier.h"

#include <QSet>

namespace {

// Globals that run a text argument as code: calling one of them by name
// would hand the server's text to the script engine.
const QSet<QString>& CodeRunners() {
  static const QSet<QString> names = {"eval", "Function", "setTimeout", "setInterval", "ExecFunc"};
  return names;
}

}  // namespace

bool IsCallbackName(const QString& name) {
  return IsPlainScriptIdentifier(std::u16string_view(reinterpret_cast<const char16_t*>(name.utf16()), name.size())) &&
         !CodeRunners().contains(name);
}

QString ScriptStringLiteral(const QString& text, QChar quote) {
  QString literal;
  literal.reserve(text.size() + 2);
  literal += quote;
  for (QChar c : text) {
    const char16_t code = c.unicode();
    // Both quote marks are escaped whichever one encloses the literal, so the result fits either
    // kind.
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
  // The reply stays a string for JSON.parse and is not run as code. With onDone, block a and reply
  // {"n":1} the text is onDone("a", JSON.parse('{\"n\":1}'));
  return callback + u'(' + ScriptStringLiteral(block_name, u'"') + QStringLiteral(", JSON.parse(") +
         ScriptStringLiteral(reply_json, u'\'') + QStringLiteral("));");
}
