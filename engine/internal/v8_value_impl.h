// The engine's CefV8Value. Primitive values are held natively and become
// V8 values only when handed to script; objects, arrays and functions hold a
// handle to the script object.
#pragma once

#include <v8.h>

#include <cstdint>
#include <memory>

#include "engine/cef_v8.h"
#include "engine/internal/free_list.h"
#include "engine/internal/script_engine.h"
#include "engine/internal/v8_exception_impl.h"

namespace engine {

class V8ValueImpl : public CefV8Value {
 public:
  enum class Kind { kUndefined, kNull, kBool, kInt, kUInt, kDouble, kString, kObject };

  // The value of a script value (renderer thread).
  static CefRefPtr<V8ValueImpl> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value);
  // The same for a value that a callback receives: an object keeps the
  // callback's local handle instead of a handle of its own, until
  // EndBorrow at the end of the callback gives it one if native code still
  // holds it. Saves making and dropping a handle per call.
  static CefRefPtr<V8ValueImpl> Borrow(v8::Isolate* isolate, v8::Local<v8::Value> value);
  void EndBorrow(v8::Isolate* isolate);
  static CefRefPtr<V8ValueImpl> Primitive(Kind kind);
  // The value of a new object of the document |document_id|'s context.
  static CefRefPtr<V8ValueImpl> ForNewObject(v8::Isolate* isolate, v8::Local<v8::Object> object,
                                             std::uint32_t document_id);

  ~V8ValueImpl() override;

  // From the renderer thread's free list: a value is made for nearly every
  // script access.
  static void* operator new(std::size_t size) { return RendererFreeList<V8ValueImpl>::Take(size); }
  static void operator delete(void* memory, std::size_t size) { RendererFreeList<V8ValueImpl>::Give(memory, size); }

  // CefBase. The last reference dropped on another thread hands the value to
  // the renderer thread, which deletes it: its handle is reset there.
  void AddRef() const override { ref_count_.AddRef(); }
  bool Release() const override;
  bool HasOneRef() const override { return ref_count_.HasOneRef(); }

  // The script value (renderer thread).
  v8::Local<v8::Value> ToV8(v8::Isolate* isolate) const;

  // CefV8Value
  bool IsValid() override;
  bool IsUndefined() override { return kind_ == Kind::kUndefined; }
  bool IsNull() override { return kind_ == Kind::kNull; }
  bool IsBool() override { return kind_ == Kind::kBool; }
  bool IsInt() override;
  bool IsUInt() override;
  bool IsDouble() override;
  bool IsDate() override;
  bool IsString() override { return kind_ == Kind::kString; }
  bool IsObject() override { return kind_ == Kind::kObject; }
  bool IsArray() override;
  bool IsFunction() override;
  bool IsSame(CefRefPtr<CefV8Value> that) override;
  bool GetBoolValue() override;
  int32 GetIntValue() override;
  uint32 GetUIntValue() override;
  double GetDoubleValue() override;
  CefString GetStringValue() override;
  bool IsUserCreated() override;
  bool HasException() override;
  CefRefPtr<CefV8Exception> GetException() override;
  bool ClearException() override;
  bool WillRethrowExceptions() override;
  bool SetRethrowExceptions(bool rethrow) override;
  bool HasValue(const CefString& key) override;
  bool HasValue(int index) override;
  bool DeleteValue(const CefString& key) override;
  bool DeleteValue(int index) override;
  CefRefPtr<CefV8Value> GetValue(const CefString& key) override;
  CefRefPtr<CefV8Value> GetValue(int index) override;
  bool SetValue(const CefString& key, CefRefPtr<CefV8Value> value, PropertyAttribute attribute) override;
  bool SetValue(int index, CefRefPtr<CefV8Value> value) override;
  bool SetValue(const CefString& key, AccessControl settings, PropertyAttribute attribute) override;
  bool GetKeys(std::vector<CefString>& keys) override;
  int GetArrayLength() override;
  CefString GetFunctionName() override;
  CefRefPtr<CefV8Handler> GetFunctionHandler() override;
  CefRefPtr<CefV8Value> ExecuteFunction(CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments) override;
  CefRefPtr<CefV8Value> ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context, CefRefPtr<CefV8Value> object,
                                                   const CefV8ValueList& arguments) override;

  void SetBool(bool value) { bool_ = value; }
  void SetInt(int32 value) { int_ = value; }
  void SetUInt(uint32 value) { uint_ = value; }
  void SetDouble(double value) { double_ = value; }
  void SetString(CefString value) { string_ = std::move(value); }
  void SetObject(v8::Isolate* isolate, v8::Local<v8::Object> object);

 private:
  explicit V8ValueImpl(Kind kind);
  V8ValueImpl(Kind kind, std::uint32_t document_id);

  // The document of the current context, 0 outside any.
  static std::uint32_t CurrentDocumentId();

  // The object, for object values on the renderer thread; empty otherwise.
  v8::Local<v8::Object> Object(v8::Isolate* isolate) const;
  // The context to run object operations in: the current one, else the
  // object's own.
  v8::Local<v8::Context> OperationContext(v8::Isolate* isolate, v8::Local<v8::Object> object) const;
  // Records an exception caught by |try_catch| (and rethrows it when asked
  // to); clears the last one when nothing was caught. True when caught.
  bool Caught(v8::Local<v8::Context> context, v8::TryCatch& try_catch);

  const Kind kind_;
  // The document whose context the value was made in (0: none); the value
  // is no longer valid once that context is released.
  std::uint32_t document_id_;
  union {
    bool bool_;
    int32 int_;
    uint32 uint_;
    double double_ = 0;
  };
  CefString string_;
  ValueHandle handle_;
  v8::Local<v8::Object> borrowed_;
  CefRefPtr<V8ExceptionImpl> last_exception_;
  bool rethrow_ = false;

  CefRefCount ref_count_;
};

// The script value of what native code hands to script; null gives
// undefined.
v8::Local<v8::Value> ToV8Value(v8::Isolate* isolate, const CefRefPtr<CefV8Value>& value);

}  // namespace engine
