// The renderer thread's script engine: one V8 isolate, owned by the
// renderer thread for the life of the engine, and the bookkeeping that ties
// script objects to the native accessors and handlers they keep alive.
#pragma once

#include <v8.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/cef_ref_counted.h"
#include "engine/cef_string.h"
#include "engine/cef_v8.h"

class CefEngineObjectLayout;

namespace engine {

// True on the renderer thread while its isolate exists.
bool OnScriptThread();

// The isolate; only on the renderer thread (null elsewhere).
v8::Isolate* ScriptIsolate();

// True while the renderer thread runs native code that script called (an
// accessor, a function's handler): V8's handle scope of that call is open,
// so code beneath it may make a handle without a scope of its own.
bool InNativeCallback();

// Creates the isolate on the calling thread (the renderer) and disposes of
// it; V8 itself is initialised once per process.
void StartScriptEngine();
void StopScriptEngine();

// Runs on the renderer thread after each of its tasks: releases what
// collected objects held and runs due microtasks.
void AfterScriptTask();
// Runs on the renderer thread when it has run tasks and has none left for
// now: V8's idle work, for a short idle period.
void AfterScriptWork();

// A full garbage collection followed by the releases it made due.
void CollectGarbageNow();

// Handles that native code keeps to script values and contexts. They are
// never reset by their destructor: a context's handle is reset by
// ReleaseHandle on the renderer thread (at once there, else by a posted
// task), a value's with its value (DeleteOnScriptThread); once the isolate
// is going away they are only freed, as the isolate frees every handle
// itself.
using ValueHandle = v8::Persistent<v8::Value>;
using ContextHandle = v8::Persistent<v8::Context>;
void ReleaseHandle(std::unique_ptr<ContextHandle> handle);
// Runs |deletion| on the renderer thread: at once there, else in a posted
// task; a task that never runs is destroyed, and |deletion| run, on the
// renderer thread once the isolate is gone (or here, when the renderer
// thread has stopped).
void DeleteOnScriptThread(std::function<void()> deletion);

// Strings.
v8::Local<v8::String> ToV8String(v8::Isolate* isolate, const CefString& text);
v8::Local<v8::String> ToV8Key(v8::Isolate* isolate, const CefString& key);  // internalized
CefString ToCefString(v8::Isolate* isolate, v8::Local<v8::Value> value);    // String(value); empty for an empty handle
std::string ToUtf8(v8::Isolate* isolate, v8::Local<v8::Value> value);
// The name of the script that code came from, as a stack frame or a message
// gives it: empty for code without one (made by eval, new Function or a
// code string), whose name handle is empty or not a string.
CefString ScriptNameText(v8::Isolate* isolate, v8::Local<v8::Value> name);

// Compiles |code| as a classic script of |context|, from |url| starting at
// its 1-based |line| (0 when unknown), without running it.
v8::MaybeLocal<v8::Script> CompileScript(v8::Local<v8::Context> context, const CefString& code, const std::string& url,
                                         int line);

// A new object of native code; with an accessor, its accessor properties
// call it, and it holds the accessor until V8 collects it.
v8::MaybeLocal<v8::Object> NewAccessorObject(v8::Local<v8::Context> context, CefRefPtr<CefV8Accessor> accessor);
// Declares the accessor property |key| on such an object; false for other
// objects. Script writes reach the accessor's Set whether the property is
// read-only or not.
bool DefineAccessorProperty(v8::Local<v8::Context> context, v8::Local<v8::Object> object, const CefString& key,
                            cef_v8_accesscontrol_t settings, cef_v8_propertyattribute_t attribute);

// Object layouts (engine_object_layout.h) as V8 knows them in one context:
// an object template with every property of the layout, whose objects are
// like those of NewAccessorObject, and the context's function of each
// method, which the objects' method properties give. Every property is a
// native property of the template, which V8 lays out in the order given.
// The document of the
// context holds what the context needs (Forget lets go of it when the
// document goes); each object holds its compiled layout, so that a method
// property read from another context after that finds no function rather
// than freed memory.
class CompiledLayout : public virtual CefBase {
 public:
  struct Method {
    CefString name;
    v8::Global<v8::Function> function;  // empty once forgotten
  };
  // An accessor property: its name as native code gets it, made once.
  struct Accessor {
    CefString name;
    bool read_only = false;
  };

  // Lets go of the template and the functions (renderer thread).
  void Forget();

  // The compiled form of |layout| that it keeps for |document_id|, or null;
  // and keeping one (renderer thread).
  static CefRefPtr<CompiledLayout> KeptBy(const CefEngineObjectLayout& layout, std::uint32_t document_id);
  static void KeepIn(CefEngineObjectLayout& layout, std::uint32_t document_id, CefRefPtr<CompiledLayout> compiled);

  v8::Global<v8::ObjectTemplate> object_template;
  // By address: the template's properties point to them.
  std::vector<std::unique_ptr<Method>> methods;
  std::vector<std::unique_ptr<Accessor>> accessors;

 private:
  IMPLEMENT_REFCOUNTING(CompiledLayout);
};
// The layout compiled for |context|; null for a layout that makes no
// objects (two own values).
CefRefPtr<CompiledLayout> CompileLayout(v8::Local<v8::Context> context, const CefEngineObjectLayout& layout);
// A new object of |compiled| in |context| with |accessor| and |own_value|,
// which it holds until V8 collects it.
v8::MaybeLocal<v8::Object> NewLayoutObject(v8::Local<v8::Context> context, CefRefPtr<CompiledLayout> compiled,
                                           CefRefPtr<CefV8Accessor> accessor, std::optional<int32> own_value);
// Writes |value| to the accessor property |key| of such an object as native
// code does: through the accessor's Set alone, and for a read-only property
// not at all, which counts as written. False when Set threw; nullopt when
// |key| is no own accessor property of an object with an accessor.
std::optional<bool> WriteAccessorProperty(v8::Local<v8::Context> context, v8::Local<v8::Object> object,
                                          v8::Local<v8::Name> key, v8::Local<v8::Value> value);
// A function named |name| whose calls go to |handler|; it holds the handler
// until V8 collects it.
v8::MaybeLocal<v8::Function> NewHandlerFunction(v8::Local<v8::Context> context, const CefString& name,
                                                CefRefPtr<CefV8Handler> handler);
// The handler of such a function, or null.
CefRefPtr<CefV8Handler> HandlerOfFunction(v8::Local<v8::Context> context, v8::Local<v8::Function> function);
// True for objects and functions made by the two functions above.
bool IsUserCreatedObject(v8::Local<v8::Context> context, v8::Local<v8::Object> object);

}  // namespace engine
