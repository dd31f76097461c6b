/*
 * Creates script objects from layouts and avoids compiling a layout twice for the same document. A
 * compiled form is kept in two places: in the layout, for the last document that used it, and in
 * each document, under the layout's serial. Every added property gives the layout a new serial, so
 * forms compiled before the change are no longer found.
 */
#include "engine/engine_object_layout.h"

#include <atomic>

#include "engine/internal/browser_impl.h"
#include "engine/internal/document.h"
#include "engine/internal/script_engine.h"
#include "engine/internal/v8_value_impl.h"

namespace {

std::uint64_t NextLayoutSerial() {
  // Counts atomically, so layouts made on different threads never share a serial. The first one is
  // 1.
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

}  // namespace

CefEngineObjectLayout::CefEngineObjectLayout() : serial_(NextLayoutSerial()) {}

CefEngineObjectLayout::~CefEngineObjectLayout() = default;

void CefEngineObjectLayout::AddAccessor(const CefString& name, cef_v8_accesscontrol_t settings,
                                        cef_v8_propertyattribute_t attribute) {
  Append(Property{Kind::kAccessor, name, settings, attribute, nullptr});
}

void CefEngineObjectLayout::AddMethod(const CefString& name, CefRefPtr<CefV8Handler> handler,
                                      cef_v8_propertyattribute_t attribute) {
  Append(Property{Kind::kMethod, name, V8_ACCESS_CONTROL_DEFAULT, attribute, std::move(handler)});
}

void CefEngineObjectLayout::AddOwnValue(const CefString& name, cef_v8_propertyattribute_t attribute) {
  Append(Property{Kind::kOwnValue, name, V8_ACCESS_CONTROL_DEFAULT, attribute, nullptr});
}

void CefEngineObjectLayout::Append(Property property) {
  properties_.push_back(std::move(property));
  // The new serial hides the forms that documents store under the old one; the two resets below
  // drop the layout's own copy. Without both steps, new objects could lack the added property.
  serial_ = NextLayoutSerial();
  compiled_for_document_ = 0;
  compiled_ = nullptr;
}

namespace engine {
namespace {

// The layout as compiled for |context| (of |document|, which keeps it; a
// context of no document compiles it anew).
CefRefPtr<CompiledLayout> CompiledFor(v8::Local<v8::Context> context, Document* document,
                                      CefEngineObjectLayout& layout) {
  if (!document) return CompileLayout(context, layout);
  // A layout is mostly used in one context: it keeps its compiled form for
  // the last one.
  if (CefRefPtr<CompiledLayout> kept = CompiledLayout::KeptBy(layout, document->id())) return kept;
  // Reached when the layout last served another document. If it alternates between two documents,
  // each switch misses above but finds the form here, without compiling again.
  CefRefPtr<CompiledLayout> compiled = document->Layout(layout.serial());
  if (!compiled) {
    compiled = CompileLayout(context, layout);
    // A failure is not stored, so the next call tries again.
    if (!compiled) return nullptr;
    document->StoreLayout(layout.serial(), compiled);
  }
  CompiledLayout::KeepIn(layout, document->id(), compiled);
  return compiled;
}

}  // namespace

CefRefPtr<CompiledLayout> CompiledLayout::KeptBy(const CefEngineObjectLayout& layout, std::uint32_t document_id) {
  // Returns null when the kept form belongs to another document, which sends CompiledFor on to the
  // document's own store.
  return layout.compiled_for_document_ == document_id ? layout.compiled_ : nullptr;
}

void CompiledLayout::KeepIn(CefEngineObjectLayout& layout, std::uint32_t document_id,
                            CefRefPtr<CompiledLayout> compiled) {
  layout.compiled_for_document_ = document_id;
  layout.compiled_ = std::move(compiled);
}
}  // namespace engine

CefRefPtr<CefV8Value> CefEngineCreateObject(CefRefPtr<CefV8Accessor> accessor, CefRefPtr<CefEngineObjectLayout> layout,
                                            std::optional<int32> own_value) {
  v8::Isolate* isolate = engine::ScriptIsolate();
  // Must run with a context entered, since the object is created in the current one. InContext is
  // checked before GetCurrentContext is relied on.
  if (!isolate || !isolate->InContext() || !layout) return nullptr;
  v8::HandleScope scope(isolate);
  const v8::Local<v8::Context> context = isolate->GetCurrentContext();
  engine::Document* document = engine::Document::FromContext(context);
  CefRefPtr<engine::CompiledLayout> compiled = engine::CompiledFor(context, document, *layout);
  v8::Local<v8::Object> object;
  // An empty result from NewLayoutObject makes ToLocal return false, so both a failed compilation
  // and a failed creation end in null.
  if (!compiled ||
      !engine::NewLayoutObject(context, std::move(compiled), std::move(accessor), own_value).ToLocal(&object)) {
    return nullptr;
  }
  // Id 0 marks an object made in a context that has no document.
  return engine::V8ValueImpl::ForNewObject(isolate, object, document ? document->id() : 0).get();
}

int CefEngineCurrentBrowserId() {
  const engine::Document* document = engine::Document::Current();
  // -1 tells the caller that no document is current.
  return document ? document->frame()->browser()->GetIdentifier() : -1;
}
