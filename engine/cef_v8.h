// Script values, contexts and the callbacks that native code supplies to
// script. Everything here is used on the renderer thread (TID_RENDERER);
// called on another thread the functions fail (false, null or empty).
// References to values may be dropped on any thread.
#pragma once

#include <vector>

#include "engine/cef_ref_counted.h"
#include "engine/cef_string.h"
#include "engine/cef_types.h"

class CefBrowser;
class CefFrame;
class CefV8Exception;
class CefV8Handler;
class CefV8Value;

using CefV8ValueList = std::vector<CefRefPtr<CefV8Value>>;

// A script context: the global object of one frame's document and what
// runs in it. A context stops being valid when its frame releases it
// (CefRenderProcessHandler::OnContextReleased).
class CefV8Context : public virtual CefBase {
 public:
  // The context of the script that is running now, or null.
  static CefRefPtr<CefV8Context> GetCurrentContext();
  // The context that was entered first in the running call chain, or null.
  static CefRefPtr<CefV8Context> GetEnteredContext();
  // True while some context is entered.
  static bool InContext();

  virtual bool IsValid() = 0;
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  virtual CefRefPtr<CefFrame> GetFrame() = 0;
  // The global object (`window`).
  virtual CefRefPtr<CefV8Value> GetGlobal() = 0;
  // Enter makes this the current context until the matching Exit; calls
  // nest. Both return false on an invalid context.
  virtual bool Enter() = 0;
  virtual bool Exit() = 0;
  virtual bool IsSame(CefRefPtr<CefV8Context> that) = 0;
  // Runs |code| in this context. On success |retval| holds the completion
  // value; on an exception |exception| describes it and false is returned.
  virtual bool Eval(const CefString& code, CefRefPtr<CefV8Value>& retval, CefRefPtr<CefV8Exception>& exception) = 0;
};

// Native functions called from script.
class CefV8Handler : public virtual CefBase {
 public:
  // Called when a function made with CefV8Value::CreateFunction runs:
  // |name| is the function's name, |object| the `this` of the call. Return
  // true when handled: with |exception| set, an Error with that message is
  // thrown into the script, otherwise |retval| is the result (undefined when
  // left null). Return false to let the call give undefined.
  virtual bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
                       CefRefPtr<CefV8Value>& retval, CefString& exception) = 0;
};

// Native accessor properties of an object made with
// CefV8Value::CreateObject(accessor) and declared with
// SetValue(key, AccessControl, PropertyAttribute).
class CefV8Accessor : public virtual CefBase {
 public:
  // A read of property |name| of |object|. Return true when handled: with
  // |exception| set an Error with that message is thrown, otherwise
  // |retval| is the value (undefined when left null). False gives undefined.
  virtual bool Get(const CefString& name, const CefRefPtr<CefV8Value> object, CefRefPtr<CefV8Value>& retval,
                   CefString& exception) = 0;
  // A write of |value| to property |name| of |object|. Return true when
  // handled; with |exception| set an Error with that message is thrown.
  // The value is never stored by the engine.
  virtual bool Set(const CefString& name, const CefRefPtr<CefV8Value> object, const CefRefPtr<CefV8Value> value,
                   CefString& exception) = 0;
};

// An exception raised by script.
class CefV8Exception : public virtual CefBase {
 public:
  // The script engine's message: for `throw new Error('x')` it is
  // "Uncaught Error: x".
  virtual CefString GetMessage() = 0;
  virtual CefString GetSourceLine() = 0;
  virtual CefString GetScriptResourceName() = 0;
  // 1-based; 0 when unknown.
  virtual int GetLineNumber() = 0;
  virtual int GetStartPosition() = 0;
  virtual int GetEndPosition() = 0;
  virtual int GetStartColumn() = 0;
  virtual int GetEndColumn() = 0;
};

// A script value. Values of primitive types hold their value; objects,
// arrays and functions refer to the script object, which stays alive while
// the CefV8Value does.
class CefV8Value : public virtual CefBase {
 public:
  using AccessControl = cef_v8_accesscontrol_t;
  using PropertyAttribute = cef_v8_propertyattribute_t;

  static CefRefPtr<CefV8Value> CreateUndefined();
  static CefRefPtr<CefV8Value> CreateNull();
  static CefRefPtr<CefV8Value> CreateBool(bool value);
  static CefRefPtr<CefV8Value> CreateInt(int32 value);
  static CefRefPtr<CefV8Value> CreateUInt(uint32 value);
  static CefRefPtr<CefV8Value> CreateDouble(double value);
  static CefRefPtr<CefV8Value> CreateString(const CefString& value);
  // A new object in the current context (null outside a context). With an
  // accessor, the object keeps a reference to it until the object is
  // collected, and its accessor properties are served by it.
  static CefRefPtr<CefV8Value> CreateObject(CefRefPtr<CefV8Accessor> accessor);
  static CefRefPtr<CefV8Value> CreateArray(int length);
  // A function named |name| whose calls go to |handler|; the function keeps
  // a reference to the handler until it is collected.
  static CefRefPtr<CefV8Value> CreateFunction(const CefString& name, CefRefPtr<CefV8Handler> handler);

  // False off the renderer thread and once the context the value was made
  // in has been released.
  virtual bool IsValid() = 0;
  virtual bool IsUndefined() = 0;
  virtual bool IsNull() = 0;
  virtual bool IsBool() = 0;
  // True for numbers with an integral value in the int32 range.
  virtual bool IsInt() = 0;
  // True for numbers with an integral value in the uint32 range.
  virtual bool IsUInt() = 0;
  // True for every number.
  virtual bool IsDouble() = 0;
  virtual bool IsDate() = 0;
  virtual bool IsString() = 0;
  // True for objects, arrays and functions.
  virtual bool IsObject() = 0;
  virtual bool IsArray() = 0;
  virtual bool IsFunction() = 0;
  // True when both refer to the same object, or hold the same primitive.
  virtual bool IsSame(CefRefPtr<CefV8Value> that) = 0;

  // The getters give 0, false or empty for values of another type.
  virtual bool GetBoolValue() = 0;
  virtual int32 GetIntValue() = 0;
  virtual uint32 GetUIntValue() = 0;
  virtual double GetDoubleValue() = 0;
  virtual CefString GetStringValue() = 0;

  // True for objects made through this API (CreateObject and the like).
  virtual bool IsUserCreated() = 0;

  // The exception raised by the last GetValue, SetValue, DeleteValue,
  // HasValue or ExecuteFunction on this value, if any.
  virtual bool HasException() = 0;
  virtual CefRefPtr<CefV8Exception> GetException() = 0;
  virtual bool ClearException() = 0;
  // When set, such exceptions also propagate to the calling script.
  virtual bool WillRethrowExceptions() = 0;
  virtual bool SetRethrowExceptions(bool rethrow) = 0;

  // Object properties. Keys are property names; indices are array elements.
  virtual bool HasValue(const CefString& key) = 0;
  virtual bool HasValue(int index) = 0;
  virtual bool DeleteValue(const CefString& key) = 0;
  virtual bool DeleteValue(int index) = 0;
  virtual CefRefPtr<CefV8Value> GetValue(const CefString& key) = 0;
  virtual CefRefPtr<CefV8Value> GetValue(int index) = 0;
  // Defines an own data property; a read-only one ignores writes from
  // script (sloppy mode) and keeps its value. An accessor property |key|
  // (below) is written through the accessor's Set instead, never its Get;
  // a read-only one is left alone and true is returned.
  virtual bool SetValue(const CefString& key, CefRefPtr<CefV8Value> value, PropertyAttribute attribute) = 0;
  virtual bool SetValue(int index, CefRefPtr<CefV8Value> value) = 0;
  // Declares an accessor property served by the object's accessor; false
  // for an object made without one. Script reads go to the accessor's Get
  // and script writes to its Set, read-only or not: the accessor refuses
  // the writes it does not take.
  virtual bool SetValue(const CefString& key, AccessControl settings, PropertyAttribute attribute) = 0;
  // The enumerable property names, own and inherited.
  virtual bool GetKeys(std::vector<CefString>& keys) = 0;

  virtual int GetArrayLength() = 0;

  virtual CefString GetFunctionName() = 0;
  virtual CefRefPtr<CefV8Handler> GetFunctionHandler() = 0;
  // Calls this function with |object| as `this` (the global object when
  // null) in the current context. Null on an exception (see HasException).
  virtual CefRefPtr<CefV8Value> ExecuteFunction(CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments) = 0;
  // The same in |context| (the current context when null).
  virtual CefRefPtr<CefV8Value> ExecuteFunctionWithContext(CefRefPtr<CefV8Context> context,
                                                           CefRefPtr<CefV8Value> object,
                                                           const CefV8ValueList& arguments) = 0;
};
