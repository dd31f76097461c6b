/*
 * Checks whether a script compiles in a given context, without running it, and hands back V8's
 * exception if not.
 */
#include "engine/engine_script_control.h"
#include "engine/internal/script_engine.h"
#include "engine/internal/v8_context_impl.h"
#include "engine/internal/v8_exception_impl.h"

bool CefEngineCompileScript(CefRefPtr<CefV8Context> context, const CefString& code,
                            CefRefPtr<CefV8Exception>& exception) {
  v8::Isolate* isolate = engine::ScriptIsolate();
  // ScriptIsolate is null off the script thread, so a call from elsewhere returns false and leaves
  // exception untouched, as an invalid context does.
  if (!isolate || !context || !context->IsValid()) return false;
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> v8_context = static_cast<engine::V8ContextImpl*>(context.get())->V8Context(isolate);
  v8::Context::Scope context_scope(v8_context);
  v8::TryCatch try_catch(isolate);
  if (!engine::CompileScript(v8_context, code, std::string(), 0).IsEmpty()) return true;
  if (try_catch.HasCaught()) exception = new engine::V8ExceptionImpl(v8_context, try_catch.Message());
  return false;
}
