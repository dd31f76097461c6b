#include "bridge/ribbon/refused_value_note.h"

#include <QLocale>

#include <cmath>

#include "bridge/ribbon/ribbon_results.h"

namespace {

constexpr char kNoteTemplate[] = "arguments error: the ribbon callback %1 returned %2, not a boolean or a text";

// Whether JS2Variant takes |value|: what it becomes on its way to the host
// thread is a boolean or a string (a named function becomes its name). Told
// from the value itself, so that no page code (a getter, a proxy's trap)
// runs for the note.
bool TakenByJS2Variant(CefRefPtr<CefV8Value> value) {
  if (!value) return false;
  if (value->IsBool() || value->IsString()) return true;
  return value->IsFunction() && !value->GetFunctionName().empty();
}

}  // namespace

QString DescribeScriptValue(CefRefPtr<CefV8Value> value) {
  if (!value || value->IsUndefined()) return QStringLiteral("undefined");
  if (value->IsNull()) return QStringLiteral("null");
  if (value->IsDouble()) {
    const double number = value->GetDoubleValue();
    if (std::isnan(number)) return QStringLiteral("NaN");
    if (std::isinf(number)) return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
  }
  if (value->IsArray()) return QStringLiteral("an array");
  if (value->IsFunction()) return QStringLiteral("a function");
  if (value->IsObject()) return QStringLiteral("an object");
  return QStringLiteral("a value of another type");
}

void NoteRefusedCallbackValue(int browser_id, CefRefPtr<CefV8Value> token, CefRefPtr<CefV8Value> value) {
  if (!token || !token->IsInt() || TakenByJS2Variant(value)) return;
  const std::optional<QString> callback = PendingRibbonResults::Instance().CallbackOf(token->GetIntValue(), browser_id);
  if (!callback || callback->isEmpty()) return;
  CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
  CefRefPtr<CefV8Value> console = context ? context->GetGlobal()->GetValue("console") : nullptr;
  CefRefPtr<CefV8Value> error = console && console->IsObject() ? console->GetValue("error") : nullptr;
  if (!error || !error->IsFunction()) return;
  const QString note = QString::fromLatin1(kNoteTemplate).arg(*callback, DescribeScriptValue(value));
  error->ExecuteFunction(console, {CefV8Value::CreateString(CefString(note))});
}
