#include "engine/internal/script_engine.h"

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/engine_object_layout.h"
#include "engine/internal/engine_threads.h"
#include "engine/internal/free_list.h"
#include "engine/internal/script_memory.h"
#include "engine/internal/script_platform.h"
#include "engine/internal/script_stop.h"
#include "engine/internal/v8_value_impl.h"

namespace engine {
namespace {

// What a script object made by this engine holds: the accessor of an
// accessor object (with its own value, for an object of a layout) or the
// handler of a function, kept until V8 collects the object.
struct Tracked {
  v8::Global<v8::Object> weak;
  CefRefPtr<CefV8Accessor> accessor;
  // The own value of a layout object.
  std::optional<int32> own_value;
  CefRefPtr<CefV8Handler> handler;
  CefString function_name;
  // The compiled layout of an object of a layout: its method properties
  // point into it.
  CefRefPtr<CompiledLayout> layout;
  // The records of the objects not yet collected form a list.
  Tracked* previous = nullptr;
  Tracked* next = nullptr;

  static void* operator new(std::size_t size) { return RendererFreeList<Tracked>::Take(size); }
  static void operator delete(void* memory, std::size_t size) { RendererFreeList<Tracked>::Give(memory, size); }
};

// A native write of an accessor property in progress (WriteAccessorProperty),
// which the property's setter tells from a script write.
struct NativeWrite {
  Tracked* tracked = nullptr;
  v8::Local<v8::Name> key;
};

struct ScriptState {
  std::unique_ptr<v8::ArrayBuffer::Allocator> allocator;
  v8::Isolate* isolate = nullptr;
  // Accessor objects are its instances: their internal field holds their
  // record.
  v8::Global<v8::FunctionTemplate> accessor_class;
  // Functions hold their record in this private property.
  v8::Global<v8::Private> tracked_key;
  Tracked* live = nullptr;  // the first record of the list
  // Collected objects whose references are released after the current task.
  std::vector<std::unique_ptr<Tracked>> collected;
  NativeWrite native_write;
};

thread_local ScriptState* t_state = nullptr;
thread_local int t_native_callbacks = 0;

// Counts a native callback of script for its length.
class NativeCallbackScope {
 public:
  NativeCallbackScope() { ++t_native_callbacks; }
  ~NativeCallbackScope() { --t_native_callbacks; }
  NativeCallbackScope(const NativeCallbackScope&) = delete;
  NativeCallbackScope& operator=(const NativeCallbackScope&) = delete;
};

void Unlink(ScriptState& state, Tracked* tracked) {
  if (tracked->previous) {
    tracked->previous->next = tracked->next;
  } else {
    state.live = tracked->next;
  }
  if (tracked->next) tracked->next->previous = tracked->previous;
  tracked->previous = tracked->next = nullptr;
}

void OnCollected(const v8::WeakCallbackInfo<Tracked>& info) {
  Tracked* tracked = info.GetParameter();
  tracked->weak.Reset();
  if (!t_state) return;
  Unlink(*t_state, tracked);
  t_state->collected.emplace_back(tracked);
}

// |object| holds |tracked| (owned by the engine from here on) until V8
// collects it.
Tracked* Track(v8::Isolate* isolate, v8::Local<v8::Object> object, Tracked* tracked) {
  tracked->weak.Reset(isolate, object);
  tracked->weak.SetWeak(tracked, OnCollected, v8::WeakCallbackType::kParameter);
  tracked->next = t_state->live;
  if (tracked->next) tracked->next->previous = tracked;
  t_state->live = tracked;
  return tracked;
}

Tracked* TrackedOf(v8::Local<v8::Context> context, v8::Local<v8::Object> object) {
  v8::Isolate* isolate = context->GetIsolate();
  if (t_state->accessor_class.Get(isolate)->HasInstance(object)) {
    return static_cast<Tracked*>(object->GetAlignedPointerFromInternalField(0));
  }
  v8::Local<v8::Value> value;
  if (!object->GetPrivate(context, t_state->tracked_key.Get(isolate)).ToLocal(&value) || !value->IsExternal()) {
    return nullptr;
  }
  return static_cast<Tracked*>(value.As<v8::External>()->Value());
}

// A native callback's exception text; a stop that unwinds the script is
// never replaced by it (the script could catch the error and go on).
void ThrowError(v8::Isolate* isolate, const CefString& message) {
  if (isolate->IsExecutionTerminating()) return;
  isolate->ThrowException(v8::Exception::Error(ToV8String(isolate, message)));
}

// The accessor and handler callbacks: the hot path of script access to
// native objects. The record outlives the call (its object is on the
// stack), so no reference is taken on it.

// An accessor property's name as native code gets it: a layout's accessor
// has it made already (its data is the property's record in the compiled
// layout, which the object holds); any other is converted into |converted|.
const CefString& AccessorName(v8::Isolate* isolate, v8::Local<v8::Name> property, v8::Local<v8::Value> data,
                              CefString& converted) {
  if (data->IsExternal()) return static_cast<const CompiledLayout::Accessor*>(data.As<v8::External>()->Value())->name;
  converted = ToCefString(isolate, property);
  return converted;
}

// Whether the accessor property is read-only to script.
bool IsReadOnlyAccessor(v8::Local<v8::Value> data) {
  if (data->IsExternal())
    return static_cast<const CompiledLayout::Accessor*>(data.As<v8::External>()->Value())->read_only;
  return data->IsTrue();
}

void AccessorGetter(v8::Local<v8::Name> property, const v8::PropertyCallbackInfo<v8::Value>& info) {
  NativeCallbackScope in_callback;
  v8::Isolate* isolate = info.GetIsolate();
  auto* tracked = static_cast<Tracked*>(info.Holder()->GetAlignedPointerFromInternalField(0));
  if (!tracked || !tracked->accessor) return;
  CefRefPtr<V8ValueImpl> object = V8ValueImpl::Borrow(isolate, info.This());
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  CefString converted;
  if (tracked->accessor->Get(AccessorName(isolate, property, info.Data(), converted), object.get(), retval,
                             exception)) {
    if (!exception.empty()) {
      ThrowError(isolate, exception);
    } else if (retval) {
      info.GetReturnValue().Set(ToV8Value(isolate, retval));
    }
  }
  object->EndBorrow(isolate);
}

// True when this setter call is the native write of |property| of the
// object of |tracked|; ends that write either way.
bool TakeNativeWrite(Tracked* tracked, v8::Local<v8::Name> property) {
  const NativeWrite write = std::exchange(t_state->native_write, NativeWrite{});
  return write.tracked == tracked && write.key == property;
}

// The setter's data says whether the property is read-only.
void AccessorSetter(v8::Local<v8::Name> property, v8::Local<v8::Value> value,
                    const v8::PropertyCallbackInfo<void>& info) {
  NativeCallbackScope in_callback;
  v8::Isolate* isolate = info.GetIsolate();
  auto* tracked = static_cast<Tracked*>(info.Holder()->GetAlignedPointerFromInternalField(0));
  if (!tracked || !tracked->accessor) return;
  if (TakeNativeWrite(tracked, property) && IsReadOnlyAccessor(info.Data())) return;
  CefRefPtr<V8ValueImpl> object = V8ValueImpl::Borrow(isolate, info.This());
  CefRefPtr<V8ValueImpl> new_value = V8ValueImpl::Borrow(isolate, value);
  CefString exception;
  CefString converted;
  if (tracked->accessor->Set(AccessorName(isolate, property, info.Data(), converted), object.get(), new_value.get(),
                             exception) &&
      !exception.empty()) {
    ThrowError(isolate, exception);
  }
  object->EndBorrow(isolate);
  new_value->EndBorrow(isolate);
}

// A layout object's method property: its context's function of the method
// (the object holds the compiled layout that the data points into).
void MethodGetter(v8::Local<v8::Name>, const v8::PropertyCallbackInfo<v8::Value>& info) {
  const auto* method = static_cast<const CompiledLayout::Method*>(info.Data().As<v8::External>()->Value());
  if (!method->function.IsEmpty()) info.GetReturnValue().Set(method->function.Get(info.GetIsolate()));
}

void OwnValueGetter(v8::Local<v8::Name>, const v8::PropertyCallbackInfo<v8::Value>& info) {
  auto* tracked = static_cast<Tracked*>(info.Holder()->GetAlignedPointerFromInternalField(0));
  if (!tracked || !tracked->own_value) return;
  info.GetReturnValue().Set(*tracked->own_value);
}

// A call of a function whose calls go to |handler| as |name|.
void CallHandler(const v8::FunctionCallbackInfo<v8::Value>& info, CefV8Handler* handler, const CefString& name) {
  NativeCallbackScope in_callback;
  v8::Isolate* isolate = info.GetIsolate();
  CefV8ValueList arguments;
  arguments.reserve(info.Length());
  for (int i = 0; i < info.Length(); ++i) arguments.push_back(V8ValueImpl::Borrow(isolate, info[i]).get());
  CefRefPtr<V8ValueImpl> object = V8ValueImpl::Borrow(isolate, info.This());
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  if (handler->Execute(name, object.get(), arguments, retval, exception)) {
    if (!exception.empty()) {
      ThrowError(isolate, exception);
    } else if (retval) {
      info.GetReturnValue().Set(ToV8Value(isolate, retval));
    }
  }
  object->EndBorrow(isolate);
  for (const auto& argument : arguments) static_cast<V8ValueImpl*>(argument.get())->EndBorrow(isolate);
}

void HandlerCallback(const v8::FunctionCallbackInfo<v8::Value>& info) {
  auto* tracked = static_cast<Tracked*>(info.Data().As<v8::External>()->Value());
  if (tracked->handler) CallHandler(info, tracked->handler.get(), tracked->function_name);
}

void ReleaseCollected() {
  // Releasing may run native destructors that drop more values; take the
  // list first so that those can add to a new one.
  while (t_state && !t_state->collected.empty()) {
    std::vector<std::unique_ptr<Tracked>> batch;
    batch.swap(t_state->collected);
    batch.clear();
  }
}

template <typename Handle>
void ReleaseOnScriptThread(std::unique_ptr<Handle> handle) {
  if (!handle) return;
  if (t_state) {
    handle->Reset();
    return;
  }
  // Posted tasks that never run are destroyed on the renderer thread; the
  // handle is then freed without a reset, which the isolate's disposal
  // completes.
  auto shared = std::shared_ptr<Handle>(handle.release());
  RendererThread().Post([shared] {
    if (t_state) shared->Reset();
  });
}

}  // namespace

bool OnScriptThread() { return t_state != nullptr; }

bool InNativeCallback() { return t_native_callbacks > 0; }

v8::Isolate* ScriptIsolate() { return t_state ? t_state->isolate : nullptr; }

void StartScriptEngine() {
  ScriptPlatform();
  auto* state = new ScriptState;
  state->allocator.reset(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator = state->allocator.get();
  state->isolate = v8::Isolate::New(params);
  state->isolate->Enter();
  state->isolate->SetMicrotasksPolicy(v8::MicrotasksPolicy::kExplicit);
  StartScriptStops(state->isolate);
  StartWatchingScriptHeap(state->isolate);
  {
    v8::HandleScope scope(state->isolate);
    v8::Local<v8::FunctionTemplate> accessor_class = v8::FunctionTemplate::New(state->isolate);
    accessor_class->InstanceTemplate()->SetInternalFieldCount(1);
    state->accessor_class.Reset(state->isolate, accessor_class);
    state->tracked_key.Reset(
        state->isolate, v8::Private::New(state->isolate, v8::String::NewFromUtf8Literal(state->isolate, "engine")));
  }
  t_state = state;
}

void StopScriptEngine() {
  ScriptState* state = t_state;
  if (!state) return;
  // Objects still alive release what they hold now: the isolate's disposal
  // runs no weak callbacks.
  {
    v8::HandleScope scope(state->isolate);
    while (state->live) {
      std::vector<std::unique_ptr<Tracked>> batch;
      while (Tracked* tracked = state->live) {
        Unlink(*state, tracked);
        tracked->weak.Reset();
        batch.emplace_back(tracked);
      }
      batch.clear();
      ReleaseCollected();
    }
  }
  ReleaseCollected();
  state->accessor_class.Reset();
  state->tracked_key.Reset();
  EndScriptStops();
  t_state = nullptr;
  state->isolate->Exit();
  state->isolate->Dispose();
  delete state;
}

void AfterScriptTask() {
  if (!t_state) return;
  ReleaseCollected();
  v8::Isolate* isolate = t_state->isolate;
  EndScriptStop(isolate);
  {
    v8::HandleScope scope(isolate);
    isolate->PerformMicrotaskCheckpoint();
  }
  EndScriptStop(isolate);
  ReleaseCollected();
}

void AfterScriptWork() {
  if (!t_state) return;
  // About as long as a browser's idle period between two frames.
  constexpr double kIdlePeriodSeconds = 0.01;
  RunIdleWork(t_state->isolate, PlatformSeconds() + kIdlePeriodSeconds);
  CheckScriptHeap(t_state->isolate);
  ReleaseCollected();
}

void CollectGarbageNow() {
  if (!t_state) return;
  t_state->isolate->LowMemoryNotification();
  ReleaseCollected();
}

void ReleaseHandle(std::unique_ptr<ContextHandle> handle) { ReleaseOnScriptThread(std::move(handle)); }

void DeleteOnScriptThread(std::function<void()> deletion) {
  if (t_state) {
    deletion();
    return;
  }
  // Runs the deletion as the last holder goes: the posted task, whether it
  // runs or is only destroyed, or this function when nothing was posted.
  struct Pending {
    std::function<void()> deletion;
    ~Pending() {
      if (deletion) deletion();
    }
  };
  auto pending = std::make_shared<Pending>();
  pending->deletion = std::move(deletion);
  RendererThread().Post([pending] {});
}

v8::Local<v8::String> ToV8String(v8::Isolate* isolate, const CefString& text) {
  return v8::String::NewFromTwoByte(isolate, reinterpret_cast<const uint16_t*>(text.c_str()),
                                    v8::NewStringType::kNormal, static_cast<int>(text.length()))
      .FromMaybe(v8::String::Empty(isolate));
}

v8::Local<v8::String> ToV8Key(v8::Isolate* isolate, const CefString& key) {
  return v8::String::NewFromTwoByte(isolate, reinterpret_cast<const uint16_t*>(key.c_str()),
                                    v8::NewStringType::kInternalized, static_cast<int>(key.length()))
      .FromMaybe(v8::String::Empty(isolate));
}

CefString ToCefString(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  v8::Local<v8::String> string;
  if (value.IsEmpty()) return CefString();
  if (value->IsString()) {
    string = value.As<v8::String>();
  } else if (!isolate->InContext() || !value->ToString(isolate->GetCurrentContext()).ToLocal(&string)) {
    return CefString();
  }
  std::u16string text(static_cast<std::size_t>(string->Length()), u'\0');
  string->Write(isolate, reinterpret_cast<uint16_t*>(text.data()), 0, string->Length(),
                v8::String::NO_NULL_TERMINATION);
  return CefString(std::move(text));
}

std::string ToUtf8(v8::Isolate* isolate, v8::Local<v8::Value> value) { return ToCefString(isolate, value).ToString(); }

CefString ScriptNameText(v8::Isolate* isolate, v8::Local<v8::Value> name) {
  if (name.IsEmpty() || !name->IsString()) return CefString();
  return ToCefString(isolate, name);
}

v8::MaybeLocal<v8::Script> CompileScript(v8::Local<v8::Context> context, const CefString& code, const std::string& url,
                                         int line) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::ScriptOrigin origin(isolate, ToV8String(isolate, CefString(url)), line > 0 ? line - 1 : 0);
  return v8::Script::Compile(context, ToV8String(isolate, code), &origin);
}

v8::MaybeLocal<v8::Object> NewAccessorObject(v8::Local<v8::Context> context, CefRefPtr<CefV8Accessor> accessor) {
  v8::Local<v8::Object> object;
  if (!t_state->accessor_class.Get(context->GetIsolate())->InstanceTemplate()->NewInstance(context).ToLocal(&object)) {
    return {};
  }
  Tracked* tracked = Track(context->GetIsolate(), object, new Tracked);
  tracked->accessor = accessor;
  object->SetAlignedPointerInInternalField(0, tracked);
  return object;
}

namespace {

bool SetAccessorOn(v8::Local<v8::Context> context, v8::Local<v8::Object> object, v8::Local<v8::Name> key,
                   cef_v8_accesscontrol_t settings, cef_v8_propertyattribute_t attribute) {
  v8::Isolate* isolate = context->GetIsolate();
  // V8 would drop script writes of a read-only property before any setter
  // runs; they go to the accessor instead, which refuses them itself. The
  // setter knows the property is read-only from its data.
  const bool read_only = (attribute & V8_PROPERTY_ATTRIBUTE_READONLY) != 0;
  const auto v8_attribute = static_cast<v8::PropertyAttribute>(attribute & ~V8_PROPERTY_ATTRIBUTE_READONLY);
  return object
      ->SetAccessor(context, key, AccessorGetter, AccessorSetter, v8::Boolean::New(isolate, read_only),
                    static_cast<v8::AccessControl>(settings), v8_attribute)
      .FromMaybe(false);
}

}  // namespace

bool DefineAccessorProperty(v8::Local<v8::Context> context, v8::Local<v8::Object> object, const CefString& key,
                            cef_v8_accesscontrol_t settings, cef_v8_propertyattribute_t attribute) {
  Tracked* tracked = TrackedOf(context, object);
  if (!tracked || !tracked->accessor) return false;
  return SetAccessorOn(context, object, ToV8Key(context->GetIsolate(), key), settings, attribute);
}

void CompiledLayout::Forget() {
  object_template.Reset();
  for (const std::unique_ptr<Method>& method : methods) method->function.Reset();
}

CefRefPtr<CompiledLayout> CompileLayout(v8::Local<v8::Context> context, const CefEngineObjectLayout& layout) {
  using Kind = CefEngineObjectLayout::Kind;
  v8::Isolate* isolate = context->GetIsolate();
  CefRefPtr<CompiledLayout> compiled = new CompiledLayout();
  // Its objects are accessor objects as NewAccessorObject makes them.
  v8::Local<v8::ObjectTemplate> object_template =
      v8::ObjectTemplate::New(isolate, t_state->accessor_class.Get(isolate));
  object_template->SetInternalFieldCount(1);
  const std::vector<CefEngineObjectLayout::Property>& properties = layout.properties();
  int own_values = 0;
  for (const CefEngineObjectLayout::Property& property : properties) {
    if (property.kind == Kind::kOwnValue && ++own_values > 1) return nullptr;
  }
  // V8 gives an object the native properties of its template from the last
  // one declared to the first.
  for (auto property = properties.rbegin(); property != properties.rend(); ++property) {
    const v8::Local<v8::String> key = ToV8Key(isolate, property->name);
    const auto attribute = static_cast<v8::PropertyAttribute>(property->attribute);
    switch (property->kind) {
      case Kind::kAccessor: {
        // As on an accessor object: writes of a read-only property reach
        // the accessor, which refuses them.
        auto accessor = std::make_unique<CompiledLayout::Accessor>();
        accessor->name = property->name;
        accessor->read_only = (property->attribute & V8_PROPERTY_ATTRIBUTE_READONLY) != 0;
        object_template->SetAccessor(key, AccessorGetter, AccessorSetter, v8::External::New(isolate, accessor.get()),
                                     static_cast<v8::AccessControl>(property->settings),
                                     static_cast<v8::PropertyAttribute>(attribute & ~v8::ReadOnly));
        compiled->accessors.push_back(std::move(accessor));
        break;
      }
      case Kind::kMethod: {
        v8::Local<v8::Function> function;
        if (!NewHandlerFunction(context, property->name, property->handler).ToLocal(&function)) return nullptr;
        auto method = std::make_unique<CompiledLayout::Method>();
        method->name = property->name;
        method->function.Reset(isolate, function);
        object_template->SetNativeDataProperty(key, MethodGetter, nullptr, v8::External::New(isolate, method.get()),
                                               attribute);
        compiled->methods.push_back(std::move(method));
        break;
      }
      case Kind::kOwnValue:
        object_template->SetNativeDataProperty(key, OwnValueGetter, nullptr, v8::Local<v8::Value>(),
                                               static_cast<v8::PropertyAttribute>(attribute | v8::ReadOnly));
        break;
    }
  }
  compiled->object_template.Reset(isolate, object_template);
  return compiled;
}

v8::MaybeLocal<v8::Object> NewLayoutObject(v8::Local<v8::Context> context, CefRefPtr<CompiledLayout> compiled,
                                           CefRefPtr<CefV8Accessor> accessor, std::optional<int32> own_value) {
  v8::Isolate* isolate = context->GetIsolate();
  if (compiled->object_template.IsEmpty()) return {};
  v8::Local<v8::Object> object;
  if (!compiled->object_template.Get(isolate)->NewInstance(context).ToLocal(&object)) return {};
  Tracked* tracked = Track(isolate, object, new Tracked);
  tracked->accessor = std::move(accessor);
  tracked->layout = std::move(compiled);
  tracked->own_value = own_value;
  object->SetAlignedPointerInInternalField(0, tracked);
  return object;
}

std::optional<bool> WriteAccessorProperty(v8::Local<v8::Context> context, v8::Local<v8::Object> object,
                                          v8::Local<v8::Name> key, v8::Local<v8::Value> value) {
  // Most writes define a new property: the cheaper test goes first.
  if (!object->HasRealNamedCallbackProperty(context, key).FromMaybe(false)) return std::nullopt;
  Tracked* tracked = TrackedOf(context, object);
  if (!tracked || !tracked->accessor) return std::nullopt;
  // An own value of a layout object (the only callback property that V8
  // knows as read-only) is redefined, as a data property is.
  const v8::PropertyAttribute attributes =
      object->GetRealNamedPropertyAttributes(context, key).FromMaybe(v8::PropertyAttribute::None);
  if (attributes & v8::PropertyAttribute::ReadOnly) return std::nullopt;
  // An assignment calls the setter alone, where defining the property would
  // read it first.
  t_state->native_write = NativeWrite{tracked, key};
  const bool written = object->Set(context, key, value).FromMaybe(false);
  t_state->native_write = NativeWrite{};
  return written;
}

v8::MaybeLocal<v8::Function> NewHandlerFunction(v8::Local<v8::Context> context, const CefString& name,
                                                CefRefPtr<CefV8Handler> handler) {
  v8::Isolate* isolate = context->GetIsolate();
  auto tracked = std::make_unique<Tracked>();
  tracked->handler = handler;
  tracked->function_name = name;
  v8::Local<v8::Function> function;
  if (!v8::Function::New(context, HandlerCallback, v8::External::New(isolate, tracked.get())).ToLocal(&function)) {
    return {};
  }
  function->SetName(ToV8String(isolate, name));
  Tracked* raw = Track(isolate, function, tracked.release());
  if (function->SetPrivate(context, t_state->tracked_key.Get(isolate), v8::External::New(isolate, raw)).IsNothing()) {
    return {};
  }
  return function;
}

CefRefPtr<CefV8Handler> HandlerOfFunction(v8::Local<v8::Context> context, v8::Local<v8::Function> function) {
  Tracked* tracked = TrackedOf(context, function);
  return tracked ? tracked->handler : nullptr;
}

bool IsUserCreatedObject(v8::Local<v8::Context> context, v8::Local<v8::Object> object) {
  return TrackedOf(context, object) != nullptr;
}

}  // namespace engine
