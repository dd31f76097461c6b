#include "engine/engine_object_layout.h"

#include <atomic>

#include "engine/internal/browser_impl.h"
#include "engine/internal/document.h"
#include "engine/internal/script_engine.h"
#include "engine/internal/v8_value_impl.h"

namespace {

std::uint64_t NextLayoutSerial() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

}  // namespace

CefEngineObjectLayout::CefEngineObjectLayout() : serial_(NextLayoutSerial()) {}

void CefEngineObjectLayout::AddAccessor(const CefString& name, cef_v8_accesscontrol_t settings,
                                        cef_v8_propertyattribute_t attribute) {
  Append(Property{Kind::kAccessor, name, settings, attribute, nullptr});
}

void CefEngineObjectLayout::AddValue(const CefString& name, CefRefPtr<CefV8Value> value,
                                     cef_v8_propertyattribute_t attribute) {
  Append(Property{Kind::kValue, name, V8_ACCESS_CONTROL_DEFAULT, attribute, value});
}

void CefEngineObjectLayout::AddOwnValue(const CefString& name, cef_v8_propertyattribute_t attribute) {
  Append(Property{Kind::kOwnValue, name, V8_ACCESS_CONTROL_DEFAULT, attribute, nullptr});
}

void CefEngineObjectLayout::Append(Property property) {
  properties_.push_back(std::move(property));
  serial_ = NextLayoutSerial();
}

namespace engine {
namespace {

// The model of |layout| in |context|: a new object with every property of
// the layout, defined one by one.
v8::MaybeLocal<v8::Object> BuildModel(v8::Local<v8::Context> context, const CefEngineObjectLayout& layout) {
  using Kind = CefEngineObjectLayout::Kind;
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> model;
  if (!NewModelObject(context).ToLocal(&model)) return {};
  bool has_own_value = false;
  for (const CefEngineObjectLayout::Property& property : layout.properties()) {
    const v8::Local<v8::String> key = ToV8Key(isolate, property.name);
    bool defined = false;
    switch (property.kind) {
      case Kind::kAccessor:
        defined = DefineModelAccessor(context, model, key, property.settings, property.attribute);
        break;
      case Kind::kValue:
        defined = model
                      ->DefineOwnProperty(context, key, ToV8Value(isolate, property.value),
                                          static_cast<v8::PropertyAttribute>(property.attribute))
                      .FromMaybe(false);
        break;
      case Kind::kOwnValue:
        if (has_own_value) return {};
        has_own_value = true;
        defined = DefineModelOwnValue(context, model, key, property.attribute);
        break;
    }
    if (!defined) return {};
  }
  return model;
}

// The model of |layout| in the context of |document| (null: a context of no
// document), built on first use.
v8::MaybeLocal<v8::Object> ModelOf(v8::Local<v8::Context> context, Document* document,
                                   const CefEngineObjectLayout& layout) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> model;
  if (document) model = document->LayoutModel(isolate, layout.serial());
  if (!model.IsEmpty()) return model;
  if (!BuildModel(context, layout).ToLocal(&model)) return {};
  if (document) document->StoreLayoutModel(isolate, layout.serial(), model);
  return model;
}

}  // namespace
}  // namespace engine

CefRefPtr<CefV8Value> CefEngineCreateObject(CefRefPtr<CefV8Accessor> accessor,
                                            CefRefPtr<CefEngineObjectLayout> layout,
                                            std::optional<int32> own_value) {
  v8::Isolate* isolate = engine::ScriptIsolate();
  if (!isolate || !isolate->InContext() || !layout) return nullptr;
  v8::HandleScope scope(isolate);
  const v8::Local<v8::Context> context = isolate->GetCurrentContext();
  engine::Document* document = engine::Document::FromContext(context);
  v8::Local<v8::Object> model;
  if (!engine::ModelOf(context, document, *layout).ToLocal(&model)) return nullptr;
  v8::Local<v8::Object> object;
  if (!engine::CopyModelObject(context, model, std::move(accessor), own_value).ToLocal(&object)) {
    return nullptr;
  }
  return engine::V8ValueImpl::ForNewObject(isolate, object, document ? document->id() : 0).get();
}

int CefEngineCurrentBrowserId() {
  const engine::Document* document = engine::Document::Current();
  return document ? document->frame()->browser()->GetIdentifier() : -1;
}
