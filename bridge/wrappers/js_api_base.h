// ZJSApiBase: the base of every script wrapper and of the window object. It
// is the engine accessor of its script object (reads and writes of
// properties), holds one host interface pointer, makes its script object with
// the members of its class, and hands every get, set and call to the host
// thread as a ScriptCallTask.
//
// A class supplies GetProperty, SetProperty and CallMethod (host thread),
// CheckArgs and GetMemberTable (renderer thread), and usually its own
// CreateObject that registers its members once per page before calling the
// base's.
//
// The script object's read-only "InnerJSApiBase" is the wrapper's identity:
// an opaque integer issued by the registry of live wrappers
// (bridge/wrappers/wrapper_identity.h), never an address.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "bridge/wrappers/member_table.h"
#include "bridge/wrappers/message_texts.h"
#include "engine/cef_v8.h"
#include "platform/com/com_ref.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

class RunState;

class ZJSApiBase : public CefV8Accessor {
 public:
  // Keeps |host_interface| (may be null) with a reference of its own.
  explicit ZJSApiBase(IUnknown* host_interface);
  ZJSApiBase(const ZJSApiBase&) = delete;
  ZJSApiBase& operator=(const ZJSApiBase&) = delete;

  // CefBase: an interlocked count, 0 after construction.
  void AddRef() const override;
  bool Release() const override;
  bool HasOneRef() const override;

  // CefV8Accessor, renderer thread: the property's value through the host
  // thread; outside a host-started run the access is refused. Both always
  // return true.
  bool Get(const CefString& name, const CefRefPtr<CefV8Value> object, CefRefPtr<CefV8Value>& retval,
           CefString& exception) override;
  bool Set(const CefString& name, const CefRefPtr<CefV8Value> object, const CefRefPtr<CefV8Value> value,
           CefString& exception) override;

  // Host thread, with the script object that the renderer thread holds for
  // the call. The base versions return false.
  virtual bool GetProperty(const CefString& name, const CefRefPtr<CefV8Value>& object, VARIANT* result,
                           CefString& exception);
  virtual bool SetProperty(const CefString& name, const CefRefPtr<CefV8Value>& object, VARIANT* value,
                           CefString& exception);
  virtual bool CallMethod(const CefString& name, const CefRefPtr<CefV8Value>& object, std::vector<VARIANT>& args,
                          VARIANT* result, CefString& exception);
  // Renderer thread: the script object of this wrapper, with
  // "InnerJSApiBase" and every member of the class's table. Returns |out|.
  virtual CefRefPtr<CefV8Value>& CreateObject(CefRefPtr<CefV8Value>& out);
  // Renderer thread, before a set or a call is handed over: checks and
  // coerces the arguments in place; false with |exception| set refuses.
  virtual bool CheckArgs(const CefString& name, std::vector<VARIANT>& args, CefString& exception) = 0;
  // The held interface, no reference added.
  virtual IUnknown* GetInterface();
  // The class's member table of the current page. Returns |out|.
  virtual CefRefPtr<ZJSCefV8Handler>& GetMemberTable(CefRefPtr<ZJSCefV8Handler>& out) = 0;

  // The member's dispatch index, -1 when it is not registered (either thread).
  int GetMemberIndex(const CefString& name);
  // Members registered in the current page's table; 0 before the class's
  // first object in the page.
  int GetMemberCount();
  void RegisterMember(const std::string& name, MemberKind kind, int index, WrapFactoryFn factory,
                      ValueConversion conversion = ValueConversion::kSingleValues);
  // The function object of a method of the current page's table.
  CefRefPtr<CefV8Value>& GetMemberFunction(CefRefPtr<CefV8Value>& out, const std::string& name);
  // The script value of a member's result (the table's ConvertResult).
  void ConvertResult(VARIANT* result, const CefString& name, CefRefPtr<CefV8Value>& out);
  // Sends |exception| (a script string literal) to the host as a run-script
  // event for the current context's browser, which shows it in a message box.
  void ReportScriptError(const CefString& exception);
  // The service while a host-started run is in progress; otherwise null, with
  // |refusal| (the out-of-run text of a property access unless given) set as
  // |exception| and reported to the host.
  RunState* RunInProgress(CefString& exception, const char* refusal = kAccessOutsideRunText);

  // The value of "InnerJSApiBase": this wrapper's token.
  int identity() const { return identity_; }

 protected:
  // The wrapper belongs to no page in particular (the window object): its
  // token is accepted in every page.
  struct SharedByAllPages {};
  ZJSApiBase(IUnknown* host_interface, SharedByAllPages);
  ~ZJSApiBase() override;

 private:
  friend class ZJSWrapperRegistry;
  // Takes a reference unless the count has already dropped to 0.
  bool AddRefIfAlive() const;
  // How the member converts a written value; single values for a name that
  // is not registered.
  ValueConversion MemberConversion(const CefString& name);

  mutable std::atomic<int> ref_count_{0};
  // The class's member table of the current page, without a reference: the
  // one looked up last while the run state's MemberTablesKey stays the same.
  // A get, set or call looks it up several times, on both threads, and
  // neither then writes to the table (a thread at a time uses a wrapper:
  // the renderer thread, or the host thread while the renderer waits).
  ZJSCefV8Handler* CurrentMemberTable();

  const ComRef<IUnknown> host_interface_;
  int identity_;
  CefRefPtr<ZJSCefV8Handler> table_;
  std::uint64_t table_key_ = 0;  // 0: none
};
