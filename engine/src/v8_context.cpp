/*
 * Wraps a V8 context for the CEF interface and turns V8 error messages into exception objects. A
 * wrapper keeps a handle to its context but no pointer to the document: document() looks it up on
 * each call, and validity, browser, frame, global, Enter and Eval all depend on finding it. The
 * static methods at the end wrap whichever context the isolate is in at that moment. Without a
 * script isolate, calls fail with null or false.
 */
#include "engine/internal/v8_context_impl.h"

#include "engine/internal/browser_impl.h"
#include "engine/internal/console_log.h"
#include "engine/internal/document.h"
#include "engine/internal/v8_exception_impl.h"
#include "engine/internal/v8_value_impl.h"

namespace engine {

V8ContextImpl::V8ContextImpl(v8::Isolate* isolate, v8::Local<v8::Context> context)
    : handle_(std::make_unique<ContextHandle>(isolate, context)) {}

V8ContextImpl::~V8ContextImpl() { ReleaseHandle(std::move(handle_)); }

// The result is not owned and is looked up afresh on each call, so don't keep it. The handle scope
// is needed because V8Context makes a local handle.
Document* V8ContextImpl::document() const {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate) return nullptr;
  v8::HandleScope scope(isolate);
  return Document::FromContext(V8Context(isolate));
}

bool V8ContextImpl::IsValid() { return document() != nullptr; }

CefRefPtr<CefBrowser> V8ContextImpl::GetBrowser() {
  Document* doc = document();
  return doc ? doc->frame()->GetBrowser() : nullptr;
}

CefRefPtr<CefFrame> V8ContextImpl::GetFrame() {
  Document* doc = document();
  return doc ? doc->frame() : nullptr;
}

CefRefPtr<CefV8Value> V8ContextImpl::GetGlobal() {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || !document()) return nullptr;
  v8::HandleScope scope(isolate);
  return V8ValueImpl::FromV8(isolate, V8Context(isolate)->Global()).get();
}

bool V8ContextImpl::Enter() {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || !document()) return false;
  v8::HandleScope scope(isolate);
  V8Context(isolate)->Enter();
  // Counts the entries made through this wrapper, so that Exit can refuse one that has no matching
  // Enter.
  ++entered_;
  return true;
}

// Unlike Enter, this does not ask for a document: one that went away after Enter must not keep the
// context from being exited, or V8's stack of entered contexts would stay unbalanced.
bool V8ContextImpl::Exit() {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || entered_ == 0) return false;
  v8::HandleScope scope(isolate);
  V8Context(isolate)->Exit();
  --entered_;
  return true;
}

bool V8ContextImpl::IsSame(CefRefPtr<CefV8Context> that) {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || !that) return false;
  v8::HandleScope scope(isolate);
  // Comparing locals compares the contexts they refer to, so two separate wrappers of one context
  // are the same. The cast relies on each CefV8Context being a V8ContextImpl.
  return V8Context(isolate) == static_cast<V8ContextImpl*>(that.get())->V8Context(isolate);
}

bool V8ContextImpl::Eval(const CefString& code, CefRefPtr<CefV8Value>& retval, CefRefPtr<CefV8Exception>& exception) {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || !document()) return false;
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = V8Context(isolate);
  v8::Context::Scope context_scope(context);
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Script> script;
  v8::Local<v8::Value> result;
  // A syntax error leaves the script empty and a throw leaves the result empty, so both end in the
  // catch below; retval is then left as the caller passed it.
  if (v8::Script::Compile(context, ToV8String(isolate, code)).ToLocal(&script) &&
      script->Run(context).ToLocal(&result)) {
    retval = V8ValueImpl::FromV8(isolate, result).get();
    return true;
  }
  if (try_catch.HasCaught()) {
    exception = new V8ExceptionImpl(context, try_catch.Message());
    ReportUncaughtException(context, try_catch);
  }
  return false;
}

V8ExceptionImpl::V8ExceptionImpl(v8::Local<v8::Context> context, v8::Local<v8::Message> message) {
  // With no message the fields keep their initial values. Below, positions that V8 cannot tell
  // become 0.
  if (message.IsEmpty()) return;
  v8::Isolate* isolate = context->GetIsolate();
  message_ = ToCefString(isolate, message->Get());
  v8::Local<v8::String> source_line;
  if (message->GetSourceLine(context).ToLocal(&source_line)) source_line_ = ToCefString(isolate, source_line);
  resource_name_ = ScriptNameText(isolate, message->GetScriptResourceName());
  line_number_ = message->GetLineNumber(context).FromMaybe(0);
  start_position_ = message->GetStartPosition();
  end_position_ = message->GetEndPosition();
  start_column_ = message->GetStartColumn(context).FromMaybe(0);
  end_column_ = message->GetEndColumn(context).FromMaybe(0);
}

// 0 stands for a context without a document, so console reports can still be written for it.
int BrowserIdOfContext(v8::Local<v8::Context> context) {
  Document* document = Document::FromContext(context);
  return document ? document->frame()->browser()->GetIdentifier() : 0;
}

}  // namespace engine

CefRefPtr<CefV8Context> CefV8Context::GetCurrentContext() {
  v8::Isolate* isolate = engine::ScriptIsolate();
  if (!isolate || !isolate->InContext()) return nullptr;
  v8::HandleScope scope(isolate);
  // Each call makes a new wrapper, so compare contexts with IsSame and not by pointer.
  return new engine::V8ContextImpl(isolate, isolate->GetCurrentContext());
}

CefRefPtr<CefV8Context> CefV8Context::GetEnteredContext() {
  v8::Isolate* isolate = engine::ScriptIsolate();
  if (!isolate || !isolate->InContext()) return nullptr;
  v8::HandleScope scope(isolate);
  // This is the context last entered through the C++ API, or that of the running microtask; it can
  // differ from the current one, which belongs to the function being run.
  v8::Local<v8::Context> context = isolate->GetEnteredOrMicrotaskContext();
  if (context.IsEmpty()) return nullptr;
  return new engine::V8ContextImpl(isolate, context);
}

bool CefV8Context::InContext() {
  v8::Isolate* isolate = engine::ScriptIsolate();
  return isolate && isolate->InContext();
}
