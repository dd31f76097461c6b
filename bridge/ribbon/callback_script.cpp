/*
 * Fills one fixed script template with a callback's name, its control id as a quoted literal, and
 * the token under which the result is awaited.
 */
#include "bridge/ribbon/callback_script.h"

#include "bridge/service/completion_script.h"

namespace {

constexpr char kCallbackTemplate[] = "var ret = %1(%2); window.%3(%4, ret);";
constexpr char kResultFunction[] = "JS2Variant";

}  // namespace

std::optional<QString> RibbonCallbackScript(const QString& function_name, const QString& control_id,
                                            RibbonResultToken token) {
  // An empty name passes: for control btn1 the text starts with var ret = ('btn1'), plain
  // parentheses instead of a call.
  if (!function_name.isEmpty() && !IsCallbackName(function_name)) return std::nullopt;
  // One pass: a %-sequence inside a filled-in value is not expanded again.
  return QString::fromLatin1(kCallbackTemplate)
      .arg(function_name, ScriptStringLiteral(control_id, u'\''), QString::fromLatin1(kResultFunction),
           QString::number(token));
}
