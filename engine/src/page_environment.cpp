// The page environment of every document: `window` (the global object
// itself), setTimeout / clearTimeout / setInterval / clearInterval,
// console.log / info / warn / error / debug, and window.addEventListener /
// removeEventListener for the document's "DOMContentLoaded" and "load".
// There is no document object model.
#include <string>
#include <vector>

#include "engine/internal/console_log.h"
#include "engine/internal/document.h"
#include "engine/internal/script_engine.h"

namespace engine {
namespace {

// Native functions find their document through the id in their data, so a
// function kept past its document's release does nothing.
Document* DocumentOf(const v8::FunctionCallbackInfo<v8::Value>& info) {
  return Document::Find(info.Data().As<v8::Uint32>()->Value());
}

// Reads an argument as a whole number from 0 to 2147483647. A missing or unconvertible argument,
// NaN and negatives give 0, 12.9 gives 12, and 1e10 gives the maximum.
int IntArgument(const v8::FunctionCallbackInfo<v8::Value>& info, int index) {
  if (info.Length() <= index) return 0;
  v8::Isolate* isolate = info.GetIsolate();
  double value = info[index]->NumberValue(isolate->GetCurrentContext()).FromMaybe(0);
  if (!(value == value) || value < 0) return 0;  // NaN and negatives
  // Must precede the cast, as converting a double outside the range of int is undefined.
  if (value > 2147483647.0) return 2147483647;
  return static_cast<int>(value);
}

// Serves both setTimeout and setInterval. Without a document or any argument it schedules nothing
// and returns 0 to the script.
void AddTimer(const v8::FunctionCallbackInfo<v8::Value>& info, bool repeat) {
  Document* document = DocumentOf(info);
  if (!document || info.Length() == 0) {
    info.GetReturnValue().Set(0);
    return;
  }
  std::vector<v8::Local<v8::Value>> arguments;
  // Arguments after the callback and the delay are handed to the timer along with the callback.
  for (int i = 2; i < info.Length(); ++i) arguments.push_back(info[i]);
  v8::Local<v8::Value> callback = info[0];
  // Anything but a function is converted to its string form, so the document receives either a
  // function or a string as the callback.
  if (!callback->IsFunction()) callback = ToV8String(info.GetIsolate(), ToCefString(info.GetIsolate(), callback));
  info.GetReturnValue().Set(document->AddTimer(callback, std::move(arguments), IntArgument(info, 1), repeat));
}

void SetTimeout(const v8::FunctionCallbackInfo<v8::Value>& info) { AddTimer(info, false); }
void SetInterval(const v8::FunctionCallbackInfo<v8::Value>& info) { AddTimer(info, true); }

void ClearTimer(const v8::FunctionCallbackInfo<v8::Value>& info) {
  // Installed as both clearTimeout and clearInterval, so either one clears a timer of either kind.
  // A call without an argument passes id 0.
  if (Document* document = DocumentOf(info)) document->ClearTimer(IntArgument(info, 0));
}

void ChangeListener(const v8::FunctionCallbackInfo<v8::Value>& info, bool add) {
  Document* document = DocumentOf(info);
  // A listener that is not a function is ignored without an error, and arguments after the second
  // are not read.
  if (!document || info.Length() < 2 || !info[1]->IsFunction()) return;
  const std::string type = ToUtf8(info.GetIsolate(), info[0]);
  if (add) {
    document->AddListener(type, info[1].As<v8::Function>());
  } else {
    document->RemoveListener(type, info[1].As<v8::Function>());
  }
}

void AddEventListener(const v8::FunctionCallbackInfo<v8::Value>& info) { ChangeListener(info, true); }
void RemoveEventListener(const v8::FunctionCallbackInfo<v8::Value>& info) { ChangeListener(info, false); }

// The level is a template parameter because V8 takes a plain function pointer, which cannot carry
// it; each console method gets its own instance.
template <CefConsoleLevel kLevel>
void ConsoleWrite(const v8::FunctionCallbackInfo<v8::Value>& info) {
  Document* document = DocumentOf(info);
  v8::Isolate* isolate = info.GetIsolate();
  CefConsoleMessage message;
  message.level = kLevel;
  for (int i = 0; i < info.Length(); ++i) {
    // One space between arguments: log("a", 1) writes "a 1".
    if (i > 0) message.message += ' ';
    message.message += ToUtf8(isolate, info[i]);
  }
  // One frame is enough: the top one is the script code that called the console. Without a script
  // frame, source and line keep their defaults.
  v8::Local<v8::StackTrace> stack = v8::StackTrace::CurrentStackTrace(isolate, 1);
  if (stack->GetFrameCount() > 0) {
    v8::Local<v8::StackFrame> frame = stack->GetFrame(isolate, 0);
    message.source = ScriptNameText(isolate, frame->GetScriptName()).ToString();
    message.line = frame->GetLineNumber();
  }
  // Unlike the timers, the console still works after its document is released; the message then
  // carries browser id 0.
  message.browser_id = document ? BrowserIdOfContext(isolate->GetCurrentContext()) : 0;
  WriteConsoleMessage(std::move(message));
}

void SetFunction(v8::Local<v8::Context> context, v8::Local<v8::Object> target, const char* name,
                 v8::FunctionCallback callback, v8::Local<v8::Value> data) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Function> function;
  // kThrow makes the function unusable with new. If creation fails, the name is left unset on the
  // target.
  if (!v8::Function::New(context, callback, data, 0, v8::ConstructorBehavior::kThrow).ToLocal(&function)) return;
  v8::Local<v8::String> key = ToV8Key(isolate, CefString(name));
  function->SetName(key);
  // FromMaybe only consumes the result; a failed Set is ignored.
  target->Set(context, key, function).FromMaybe(false);
}

}  // namespace

// Must run once the document has its id, because each function installed here carries that id as
// its data.
void InstallPageEnvironment(v8::Local<v8::Context> context, Document* document) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::HandleScope scope(isolate);
  // The context is entered for the whole setup, so that the objects made below belong to it.
  v8::Context::Scope context_scope(context);
  v8::Local<v8::Object> global = context->Global();
  v8::Local<v8::Value> data = v8::Integer::NewFromUnsigned(isolate, document->id());

  // Read-only and not deletable, so scripts cannot replace or remove window. The functions and
  // console below are set as ordinary properties, which a page may overwrite.
  global
      ->DefineOwnProperty(context, v8::String::NewFromUtf8Literal(isolate, "window"), global,
                          static_cast<v8::PropertyAttribute>(v8::ReadOnly | v8::DontDelete))
      .FromMaybe(false);
  SetFunction(context, global, "setTimeout", SetTimeout, data);
  SetFunction(context, global, "clearTimeout", ClearTimer, data);
  SetFunction(context, global, "setInterval", SetInterval, data);
  SetFunction(context, global, "clearInterval", ClearTimer, data);
  SetFunction(context, global, "addEventListener", AddEventListener, data);
  SetFunction(context, global, "removeEventListener", RemoveEventListener, data);

  // The console methods get the same data as the global functions, so they find the document in
  // the same way.
  v8::Local<v8::Object> console = v8::Object::New(isolate);
  SetFunction(context, console, "log", ConsoleWrite<CefConsoleLevel::kLog>, data);
  SetFunction(context, console, "info", ConsoleWrite<CefConsoleLevel::kInfo>, data);
  SetFunction(context, console, "warn", ConsoleWrite<CefConsoleLevel::kWarning>, data);
  SetFunction(context, console, "error", ConsoleWrite<CefConsoleLevel::kError>, data);
  SetFunction(context, console, "debug", ConsoleWrite<CefConsoleLevel::kDebug>, data);
  global->Set(context, v8::String::NewFromUtf8Literal(isolate, "console"), console).FromMaybe(false);
}

}  // namespace engine
