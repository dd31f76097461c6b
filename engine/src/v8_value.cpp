/*
 * Carries values between V8 and the CEF interface. A primitive is copied into a field chosen by
 * kind_, while an object is held by a persistent handle or, during a callback, by a borrowed local
 * one. FromV8 and Borrow bring values in and ToV8 gives them back. Object operations share one
 * setup macro and end in Caught, which records, rethrows or reports what the script threw. Handles
 * may be touched only on the renderer thread, so the last Release may pass the deletion there, and
 * a value also turns invalid once its document is gone.
 */
#include "engine/internal/v8_value_impl.h"

#include <cmath>
#include <limits>

#include "engine/internal/console_log.h"
#include "engine/internal/document.h"
#include "engine/internal/v8_context_impl.h"
#include "engine/internal/v8_exception_impl.h"

namespace engine {

CefRefPtr<V8ValueImpl> V8ValueImpl::Primitive(Kind kind) { return new V8ValueImpl(kind); }

// The order of the number tests matters, since each later one also accepts what the earlier ones
// do. So 5 becomes kInt, 3000000000 is too big for that and becomes kUInt, and 1.5 becomes
// kDouble. An empty handle counts as undefined.
CefRefPtr<V8ValueImpl> V8ValueImpl::FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (value.IsEmpty() || value->IsUndefined()) return new V8ValueImpl(Kind::kUndefined);
  if (value->IsNull()) return new V8ValueImpl(Kind::kNull);
  if (value->IsBoolean()) {
    CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kBool);
    result->bool_ = value->IsTrue();
    return result;
  }
  if (value->IsInt32()) {
    CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kInt);
    result->int_ = value.As<v8::Int32>()->Value();
    return result;
  }
  if (value->IsUint32()) {
    CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kUInt);
    result->uint_ = value.As<v8::Uint32>()->Value();
    return result;
  }
  if (value->IsNumber()) {
    CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kDouble);
    result->double_ = value.As<v8::Number>()->Value();
    return result;
  }
  if (value->IsString()) {
    CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kString);
    result->string_ = ToCefString(isolate, value);
    return result;
  }
  if (value->IsObject()) {
    CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kObject);
    result->SetObject(isolate, value.As<v8::Object>());
    return result;
  }
  // Symbols and big integers have no CefV8Value form.
  return new V8ValueImpl(Kind::kUndefined);
}

// Spares an object argument the cost of a persistent handle. The local is good only as long as the
// caller's handle scope, so EndBorrow has to run before that scope closes. Primitives are copied
// and need no such care.
CefRefPtr<V8ValueImpl> V8ValueImpl::Borrow(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (value.IsEmpty() || !value->IsObject()) return FromV8(isolate, value);
  // Its document is looked up only if it is kept beyond the callback.
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kObject, 0);
  result->borrowed_ = value.As<v8::Object>();
  return result;
}

void V8ValueImpl::EndBorrow(v8::Isolate* isolate) {
  if (borrowed_.IsEmpty()) return;
  // One reference means that only the caller holds the value, so it can lose its object. If
  // someone else kept it, the object moves to a persistent handle and the value is tied to the
  // current document.
  if (!HasOneRef()) {
    handle_.Reset(isolate, borrowed_);
    document_id_ = CurrentDocumentId();
  }
  borrowed_.Clear();
}

V8ValueImpl::~V8ValueImpl() {
  // Without the isolate (it is gone) the handle is only forgotten.
  if (OnScriptThread()) handle_.Reset();
}

// Returns true for the call that drops the last reference. A value without a persistent handle can
// be deleted on whichever thread that is; one with a handle is deleted on the renderer thread,
// because the destructor has to reset it there.
bool V8ValueImpl::Release() const {
  if (!ref_count_.Release()) return false;
  auto* self = const_cast<V8ValueImpl*>(this);
  if (handle_.IsEmpty() || OnScriptThread()) {
    delete self;
  } else {
    DeleteOnScriptThread([self] { delete self; });
  }
  return true;
}

void V8ValueImpl::SetObject(v8::Isolate* isolate, v8::Local<v8::Object> object) { handle_.Reset(isolate, object); }

// Needs an open handle scope in the caller, since the result is a local handle. A borrowed object
// whose borrow ended without being kept has neither handle left and reads as undefined.
v8::Local<v8::Value> V8ValueImpl::ToV8(v8::Isolate* isolate) const {
  switch (kind_) {
    case Kind::kUndefined:
      return v8::Undefined(isolate);
    case Kind::kNull:
      return v8::Null(isolate);
    case Kind::kBool:
      return v8::Boolean::New(isolate, bool_);
    case Kind::kInt:
      return v8::Integer::New(isolate, int_);
    case Kind::kUInt:
      return v8::Integer::NewFromUnsigned(isolate, uint_);
    case Kind::kDouble:
      return v8::Number::New(isolate, double_);
    case Kind::kString:
      return ToV8String(isolate, string_);
    case Kind::kObject:
      if (!handle_.IsEmpty()) return handle_.Get(isolate);
      if (!borrowed_.IsEmpty()) return borrowed_;
      return v8::Undefined(isolate);
  }
  return v8::Undefined(isolate);
}

// A null reference becomes undefined, so a null entry in an argument list reaches the script as
// undefined.
v8::Local<v8::Value> ToV8Value(v8::Isolate* isolate, const CefRefPtr<CefV8Value>& value) {
  if (!value) return v8::Undefined(isolate);
  return static_cast<V8ValueImpl*>(value.get())->ToV8(isolate);
}

v8::Local<v8::Object> V8ValueImpl::Object(v8::Isolate* isolate) const {
  if (kind_ != Kind::kObject || !isolate) return {};
  if (!handle_.IsEmpty()) return handle_.Get(isolate).As<v8::Object>();
  return borrowed_;
}

// Outside script there is no current context, so the one the object was created in takes its
// place. The result may be empty, and callers check for that.
v8::Local<v8::Context> V8ValueImpl::OperationContext(v8::Isolate* isolate, v8::Local<v8::Object> object) const {
  if (isolate->InContext()) return isolate->GetCurrentContext();
  v8::Local<v8::Context> context;
  if (object->GetCreationContext().ToLocal(&context)) return context;
  return {};
}

// Ends an operation: true means that it threw and the caller must return its failure value. A
// clean run clears the exception kept from before, so HasException speaks of the latest operation
// that got this far. With rethrow_ set the exception goes on to the calling script, otherwise to
// the console.
bool V8ValueImpl::Caught(v8::Local<v8::Context> context, v8::TryCatch& try_catch) {
  if (!try_catch.HasCaught()) {
    last_exception_ = nullptr;
    return false;
  }
  last_exception_ = new V8ExceptionImpl(context, try_catch.Message());
  // A stop goes on unwinding the script by itself: it is never rethrown as
  // an exception that the script could catch.
  if (rethrow_ && !try_catch.HasTerminated()) {
    try_catch.ReThrow();
  } else {
    ReportUncaughtException(context, try_catch);
  }
  return true;
}

V8ValueImpl::V8ValueImpl(Kind kind) : kind_(kind), document_id_(CurrentDocumentId()) {}

// Takes the document id as given instead of looking up the current one; 0 ties the value to no
// document.
V8ValueImpl::V8ValueImpl(Kind kind, std::uint32_t document_id) : kind_(kind), document_id_(document_id) {}

// For an object whose document the caller already knows, which need not be the current one.
CefRefPtr<V8ValueImpl> V8ValueImpl::ForNewObject(v8::Isolate* isolate, v8::Local<v8::Object> object,
                                                 std::uint32_t document_id) {
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kObject, document_id);
  result->SetObject(isolate, object);
  return result;
}

std::uint32_t V8ValueImpl::CurrentDocumentId() {
  const Document* document = Document::Current();
  return document ? document->id() : 0;
}

// An id of 0 skips the document check. Primitives are also refused once their document is gone,
// although their data is still here; an object needs one of its two handles besides.
bool V8ValueImpl::IsValid() {
  if (!OnScriptThread()) return false;
  if (document_id_ != 0 && Document::Find(document_id_) == nullptr) return false;
  return kind_ != Kind::kObject || !handle_.IsEmpty() || !borrowed_.IsEmpty();
}

// Goes by kind and range: CreateUInt(5) is also an int, while 3000000000 is above 2147483647 and
// is not. A kDouble holding 5.0 is not an int here, but becomes kInt after a trip through ToV8 and
// FromV8.
bool V8ValueImpl::IsInt() {
  return kind_ == Kind::kInt ||
         (kind_ == Kind::kUInt && uint_ <= static_cast<uint32>(std::numeric_limits<int32>::max()));
}

// The mirror of IsInt: a kInt of 7 qualifies and -1 does not.
bool V8ValueImpl::IsUInt() { return kind_ == Kind::kUInt || (kind_ == Kind::kInt && int_ >= 0); }

// Each number kind can be read as a double without loss, so all three qualify.
bool V8ValueImpl::IsDouble() { return kind_ == Kind::kInt || kind_ == Kind::kUInt || kind_ == Kind::kDouble; }

bool V8ValueImpl::IsDate() {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || kind_ != Kind::kObject) return false;
  v8::HandleScope scope(isolate);
  v8::Local<v8::Object> object = Object(isolate);
  return !object.IsEmpty() && object->IsDate();
}

bool V8ValueImpl::IsArray() {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || kind_ != Kind::kObject) return false;
  v8::HandleScope scope(isolate);
  v8::Local<v8::Object> object = Object(isolate);
  return !object.IsEmpty() && object->IsArray();
}

bool V8ValueImpl::IsFunction() {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || kind_ != Kind::kObject) return false;
  v8::HandleScope scope(isolate);
  v8::Local<v8::Object> object = Object(isolate);
  return !object.IsEmpty() && object->IsFunction();
}

// Objects are the same only if they are one object, whatever they contain. Primitives follow the
// script's ===, so an int 5 equals a double 5.0, and two separate NaN values differ.
bool V8ValueImpl::IsSame(CefRefPtr<CefV8Value> that) {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || !that) return false;
  auto* other = static_cast<V8ValueImpl*>(that.get());
  if (other == this) return true;
  v8::HandleScope scope(isolate);
  if (kind_ == Kind::kObject || other->kind_ == Kind::kObject) {
    return kind_ == other->kind_ && Object(isolate) == other->Object(isolate);
  }
  return ToV8(isolate)->StrictEquals(other->ToV8(isolate));
}

bool V8ValueImpl::GetBoolValue() { return kind_ == Kind::kBool && bool_; }

// The check comes first so that the cast cannot wrap: an unsigned 3000000000 gives 0 and not a
// negative number.
int32 V8ValueImpl::GetIntValue() {
  if (!IsInt()) return 0;
  return kind_ == Kind::kInt ? int_ : static_cast<int32>(uint_);
}

uint32 V8ValueImpl::GetUIntValue() {
  if (!IsUInt()) return 0;
  return kind_ == Kind::kUInt ? uint_ : static_cast<uint32>(int_);
}

double V8ValueImpl::GetDoubleValue() {
  if (kind_ == Kind::kInt) return int_;
  if (kind_ == Kind::kUInt) return uint_;
  if (kind_ == Kind::kDouble) return double_;
  return 0;
}

// No conversion takes place: a number or an object gives an empty string, not its text.
CefString V8ValueImpl::GetStringValue() { return kind_ == Kind::kString ? string_ : CefString(); }

bool V8ValueImpl::IsUserCreated() {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate) return false;
  v8::HandleScope scope(isolate);
  v8::Local<v8::Object> object = Object(isolate);
  if (object.IsEmpty()) return false;
  v8::Local<v8::Context> context = OperationContext(isolate, object);
  return !context.IsEmpty() && IsUserCreatedObject(context, object);
}

// Tells of the last operation that reached Caught. A call that returns earlier, for instance for a
// negative index, leaves the recorded exception as it was.
bool V8ValueImpl::HasException() { return last_exception_ != nullptr; }

CefRefPtr<CefV8Exception> V8ValueImpl::GetException() { return last_exception_.get(); }

bool V8ValueImpl::ClearException() {
  last_exception_ = nullptr;
  return true;
}

bool V8ValueImpl::WillRethrowExceptions() { return rethrow_; }

// Caught reads this after each later operation on this value; it does not carry over to values got
// from it.
bool V8ValueImpl::SetRethrowExceptions(bool rethrow) {
  rethrow_ = rethrow;
  return true;
}

// Runs |operation| (context, object) -> bool on this object value inside a
// handle scope and a try block; false when this is no object, it is not the
// renderer thread or the operation threw.
#define WITH_OBJECT(failure)                                          \
  v8::Isolate* isolate = ScriptIsolate();                             \
  if (!isolate || kind_ != Kind::kObject) return failure;             \
  v8::HandleScope handle_scope(isolate);                              \
  v8::Local<v8::Object> object = Object(isolate);                     \
  if (object.IsEmpty()) return failure;                               \
  v8::Local<v8::Context> context = OperationContext(isolate, object); \
  if (context.IsEmpty()) return failure;                              \
  v8::Context::Scope context_scope(context);                          \
  v8::TryCatch try_catch(isolate)

// The macro declares isolate, object, context and try_catch for the lines that follow. Even a
// lookup can run script, such as a proxy trap, and throw. Caught stands first in the return so
// that it runs even when result is false; the other way round, a throw would go unrecorded.
bool V8ValueImpl::HasValue(const CefString& key) {
  WITH_OBJECT(false);
  bool result = object->Has(context, ToV8Key(isolate, key)).FromMaybe(false);
  return !Caught(context, try_catch) && result;
}

bool V8ValueImpl::HasValue(int index) {
  WITH_OBJECT(false);
  // Checked before the cast, which would turn -1 into 4294967295 and ask for a different property.
  if (index < 0) return false;
  bool result = object->Has(context, static_cast<uint32_t>(index)).FromMaybe(false);
  return !Caught(context, try_catch) && result;
}

// As in script, deleting a property that is not there succeeds, so true does not show that it
// existed. One that is not configurable gives false.
bool V8ValueImpl::DeleteValue(const CefString& key) {
  WITH_OBJECT(false);
  bool result = object->Delete(context, ToV8Key(isolate, key)).FromMaybe(false);
  return !Caught(context, try_catch) && result;
}

bool V8ValueImpl::DeleteValue(int index) {
  WITH_OBJECT(false);
  if (index < 0) return false;
  bool result = object->Delete(context, static_cast<uint32_t>(index)).FromMaybe(false);
  return !Caught(context, try_catch) && result;
}

// A missing property comes back as an undefined value. nullptr is kept for failure, such as a
// getter that threw.
CefRefPtr<CefV8Value> V8ValueImpl::GetValue(const CefString& key) {
  WITH_OBJECT(nullptr);
  v8::Local<v8::Value> value;
  bool got = object->Get(context, ToV8Key(isolate, key)).ToLocal(&value);
  if (Caught(context, try_catch) || !got) return nullptr;
  return FromV8(isolate, value).get();
}

CefRefPtr<CefV8Value> V8ValueImpl::GetValue(int index) {
  WITH_OBJECT(nullptr);
  if (index < 0) return nullptr;
  v8::Local<v8::Value> value;
  bool got = object->Get(context, static_cast<uint32_t>(index)).ToLocal(&value);
  if (Caught(context, try_catch) || !got) return nullptr;
  return FromV8(isolate, value).get();
}

bool V8ValueImpl::SetValue(const CefString& key, CefRefPtr<CefV8Value> value, PropertyAttribute attribute) {
  WITH_OBJECT(false);
  if (!value) return false;
  const v8::Local<v8::String> name = ToV8Key(isolate, key);
  const v8::Local<v8::Value> new_value = ToV8Value(isolate, value);
  // An accessor property is written through its accessor; any other key
  // becomes a data property.
  const std::optional<bool> written = WriteAccessorProperty(context, object, name, new_value);
  // When the accessor path took the write, its answer is final: a false there does not fall back
  // to defining a property. The attribute applies only to a newly defined data property, which is
  // set on the object itself without running setters from its prototypes.
  const bool result =
      written ? *written
              : object->DefineOwnProperty(context, name, new_value, static_cast<v8::PropertyAttribute>(attribute))
                    .FromMaybe(false);
  return !Caught(context, try_catch) && result;
}

bool V8ValueImpl::SetValue(int index, CefRefPtr<CefV8Value> value) {
  WITH_OBJECT(false);
  if (index < 0 || !value) return false;
  // An ordinary assignment, unlike the keyed form: setters and proxy traps can run, and there is
  // no attribute to pass.
  bool result = object->Set(context, static_cast<uint32_t>(index), ToV8Value(isolate, value)).FromMaybe(false);
  return !Caught(context, try_catch) && result;
}

bool V8ValueImpl::SetValue(const CefString& key, AccessControl settings, PropertyAttribute attribute) {
  WITH_OBJECT(false);
  bool result = DefineAccessorProperty(context, object, key, settings, attribute);
  return !Caught(context, try_catch) && result;
}

// Lists what a for-in loop would: enumerable string keys, those of the prototypes included, with
// indices turned into text. An array of two elements gives "0" and "1", and an object with a whose
// prototype has b gives both. Names are appended, so what the caller's vector already holds stays;
// if collecting them fails, nothing is added.
bool V8ValueImpl::GetKeys(std::vector<CefString>& keys) {
  WITH_OBJECT(false);
  v8::Local<v8::Array> names;
  if (!object
           ->GetPropertyNames(context, v8::KeyCollectionMode::kIncludePrototypes,
                              static_cast<v8::PropertyFilter>(v8::ONLY_ENUMERABLE | v8::SKIP_SYMBOLS),
                              v8::IndexFilter::kIncludeIndices, v8::KeyConversionMode::kConvertToString)
           .ToLocal(&names)) {
    Caught(context, try_catch);
    return false;
  }
  for (uint32_t i = 0; i < names->Length(); ++i) {
    v8::Local<v8::Value> name;
    if (names->Get(context, i).ToLocal(&name)) keys.push_back(ToCefString(isolate, name));
  }
  return !Caught(context, try_catch);
}

// Reading the length of a true array runs no script, so there is nothing to catch and the recorded
// exception stays.
int V8ValueImpl::GetArrayLength() {
  WITH_OBJECT(0);
  if (!object->IsArray()) return 0;
  return static_cast<int>(object.As<v8::Array>()->Length());
}

CefString V8ValueImpl::GetFunctionName() {
  WITH_OBJECT(CefString());
  if (!object->IsFunction()) return CefString();
  return ToCefString(isolate, object.As<v8::Function>()->GetName());
}

CefRefPtr<CefV8Handler> V8ValueImpl::GetFunctionHandler() {
  WITH_OBJECT(nullptr);
  if (!object->IsFunction()) return nullptr;
  return HandlerOfFunction(context, object.As<v8::Function>());
}

// Without a context the function runs in the current one, so this fails when none is entered.
CefRefPtr<CefV8Value> V8ValueImpl::ExecuteFunction(CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments) {
  return ExecuteFunctionWithContext(nullptr, object, arguments);
}

// Runs in the given context, or in the current one if none is given. A missing or non-object
// receiver is replaced by that context's global object. nullptr means that this is no function,
// there was no context or the call threw; a function that returns nothing gives an undefined value
// instead. The exception is recorded on the function's value, not on the receiver's.
CefRefPtr<CefV8Value> V8ValueImpl::ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context,
                                                              CefRefPtr<CefV8Value> object,
                                                              const CefV8ValueList& arguments) {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || kind_ != Kind::kObject) return nullptr;
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Object> function = Object(isolate);
  if (function.IsEmpty() || !function->IsFunction()) return nullptr;
  v8::Local<v8::Context> run_context;
  if (context) {
    run_context = static_cast<V8ContextImpl*>(context.get())->V8Context(isolate);
  } else if (isolate->InContext()) {
    run_context = isolate->GetCurrentContext();
  }
  if (run_context.IsEmpty()) return nullptr;
  v8::Context::Scope context_scope(run_context);
  v8::Local<v8::Value> receiver;
  if (object && object->IsObject()) {
    receiver = ToV8Value(isolate, object);
  } else {
    receiver = run_context->Global();
  }
  // The locals in here belong to handle_scope, which stays open until the call has returned.
  std::vector<v8::Local<v8::Value>> argv;
  argv.reserve(arguments.size());
  for (const auto& argument : arguments) argv.push_back(ToV8Value(isolate, argument));
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Value> result;
  bool ran = function.As<v8::Function>()
                 ->Call(run_context, receiver, static_cast<int>(argv.size()), argv.data())
                 .ToLocal(&result);
  if (Caught(run_context, try_catch) || !ran) return nullptr;
  return FromV8(isolate, result).get();
}

}  // namespace engine

// Creation.

using engine::OnScriptThread;
using engine::ScriptIsolate;
using engine::V8ValueImpl;

// Like the other primitives below, this needs the renderer thread but no entered context, as no V8
// object is made.
CefRefPtr<CefV8Value> CefV8Value::CreateUndefined() {
  if (!OnScriptThread()) return nullptr;
  return V8ValueImpl::Primitive(V8ValueImpl::Kind::kUndefined).get();
}

CefRefPtr<CefV8Value> CefV8Value::CreateNull() {
  if (!OnScriptThread()) return nullptr;
  return V8ValueImpl::Primitive(V8ValueImpl::Kind::kNull).get();
}

CefRefPtr<CefV8Value> CefV8Value::CreateBool(bool value) {
  if (!OnScriptThread()) return nullptr;
  CefRefPtr<V8ValueImpl> result = V8ValueImpl::Primitive(V8ValueImpl::Kind::kBool);
  result->SetBool(value);
  return result.get();
}

CefRefPtr<CefV8Value> CefV8Value::CreateInt(int32 value) {
  if (!OnScriptThread()) return nullptr;
  CefRefPtr<V8ValueImpl> result = V8ValueImpl::Primitive(V8ValueImpl::Kind::kInt);
  result->SetInt(value);
  return result.get();
}

// The kind stays kUInt even for small numbers; IsInt and GetIntValue allow for that.
CefRefPtr<CefV8Value> CefV8Value::CreateUInt(uint32 value) {
  if (!OnScriptThread()) return nullptr;
  CefRefPtr<V8ValueImpl> result = V8ValueImpl::Primitive(V8ValueImpl::Kind::kUInt);
  result->SetUInt(value);
  return result.get();
}

CefRefPtr<CefV8Value> CefV8Value::CreateDouble(double value) {
  if (!OnScriptThread()) return nullptr;
  CefRefPtr<V8ValueImpl> result = V8ValueImpl::Primitive(V8ValueImpl::Kind::kDouble);
  result->SetDouble(value);
  return result.get();
}

CefRefPtr<CefV8Value> CefV8Value::CreateString(const CefString& value) {
  if (!OnScriptThread()) return nullptr;
  CefRefPtr<V8ValueImpl> result = V8ValueImpl::Primitive(V8ValueImpl::Kind::kString);
  result->SetString(value);
  return result.get();
}

// An object, like an array or a function, is created in the current context, so unlike the
// primitives it cannot be made outside one.
CefRefPtr<CefV8Value> CefV8Value::CreateObject(CefRefPtr<CefV8Accessor> accessor) {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || !isolate->InContext()) return nullptr;
  v8::HandleScope scope(isolate);
  v8::Local<v8::Object> object;
  if (!engine::NewAccessorObject(isolate->GetCurrentContext(), accessor).ToLocal(&object)) return nullptr;
  return V8ValueImpl::FromV8(isolate, object).get();
}

// A negative length gives an empty array instead of a failure. With length 3 the array reports 3
// but has no elements set yet.
CefRefPtr<CefV8Value> CefV8Value::CreateArray(int length) {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || !isolate->InContext()) return nullptr;
  v8::HandleScope scope(isolate);
  return V8ValueImpl::FromV8(isolate, v8::Array::New(isolate, length < 0 ? 0 : length)).get();
}

// A null handler is refused up front, since the function would have nothing to call.
CefRefPtr<CefV8Value> CefV8Value::CreateFunction(const CefString& name, CefRefPtr<CefV8Handler> handler) {
  v8::Isolate* isolate = ScriptIsolate();
  if (!isolate || !isolate->InContext() || !handler) return nullptr;
  v8::HandleScope scope(isolate);
  v8::Local<v8::Function> function;
  if (!engine::NewHandlerFunction(isolate->GetCurrentContext(), name, handler).ToLocal(&function)) return nullptr;
  return V8ValueImpl::FromV8(isolate, function).get();
}
