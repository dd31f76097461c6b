// The engine's CefV8Context: a handle to one frame's script context.
#pragma once

#include <v8.h>

#include <memory>

#include "engine/cef_v8.h"
#include "engine/internal/script_engine.h"

namespace engine {

class Document;

class V8ContextImpl : public CefV8Context {
 public:
  V8ContextImpl(v8::Isolate* isolate, v8::Local<v8::Context> context);
  ~V8ContextImpl() override;

  // The context (renderer thread).
  v8::Local<v8::Context> V8Context(v8::Isolate* isolate) const { return handle_->Get(isolate); }
  // Its document, null once released or off the renderer thread.
  Document* document() const;

  bool IsValid() override;
  CefRefPtr<CefBrowser> GetBrowser() override;
  CefRefPtr<CefFrame> GetFrame() override;
  CefRefPtr<CefV8Value> GetGlobal() override;
  bool Enter() override;
  bool Exit() override;
  bool IsSame(CefRefPtr<CefV8Context> that) override;
  bool Eval(const CefString& code, CefRefPtr<CefV8Value>& retval, CefRefPtr<CefV8Exception>& exception) override;

 private:
  std::unique_ptr<ContextHandle> handle_;
  int entered_ = 0;

  IMPLEMENT_REFCOUNTING(V8ContextImpl);
};

}  // namespace engine
