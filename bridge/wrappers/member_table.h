// Member tables: ZJSCefV8Handler is the table of one wrapper class in one
// page (member name -> MemberInfo), the engine's function handler for the
// class's methods, and the cache of the class's function objects and of the
// layout of its script objects in that page. The service keeps the tables
// per browser id and class name (ZJSApiService::FindOrCreateMemberTable).
//
// The renderer thread fills and reads a table, the host thread looks indices
// up while the renderer waits for it, and a closing browser empties its
// tables on the engine's UI thread: changes are made under a lock of the
// table's own, lookups of members read without it (see members_).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bridge/wrappers/value_conversion.h"
#include "engine/cef_v8.h"
#include "engine/engine_object_layout.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

enum class MemberKind : int {
  kMethod = 0,
  kReadOnly = 1,   // read-only property
  kReadWrite = 2,  // read/write property
};

// Turns a host interface pointer that a member returned into the script value
// of a new wrapper object (an object, or null for a null pointer).
using WrapFactoryFn = void (*)(CefRefPtr<CefV8Value>& out, IUnknown* host_pointer);

struct MemberInfo {
  MemberKind kind = MemberKind::kMethod;
  int index = -1;                                               // class-local dispatch index, 0-based
  WrapFactoryFn factory = nullptr;                              // null unless the member returns a host object
  ValueConversion conversion = ValueConversion::kSingleValues;  // of its written value and result
};

class ZJSCefV8Handler : public CefV8Handler {
 public:
  ZJSCefV8Handler();
  ZJSCefV8Handler(const ZJSCefV8Handler&) = delete;
  ZJSCefV8Handler& operator=(const ZJSCefV8Handler&) = delete;

  // CefBase: an interlocked count, 0 after construction.
  void AddRef() const override;
  bool Release() const override;
  bool HasOneRef() const override;

  // Adds a member, or replaces what a name already present has.
  void SetMember(const std::string& name, MemberKind kind, int index, WrapFactoryFn factory,
                 ValueConversion conversion = ValueConversion::kSingleValues);
  // The member's dispatch index, or -1 when the name is not registered.
  int LookupIndex(const CefString& name);
  std::optional<MemberInfo> LookupMember(const CefString& name);
  int MemberCount();

  // The function object of |name| in this page, made on the first request
  // (renderer thread) with this table as its handler.
  CefRefPtr<CefV8Value>& GetFunctionObject(CefRefPtr<CefV8Value>& out, const std::string& name);
  // The layout of the class's script objects in this page (renderer
  // thread): "InnerJSApiBase", each object's own value, then every member
  // as DefineMembers puts it. Made on the first request and again after the
  // members changed; every object of the class shares it, so that the
  // engine makes each at once.
  CefRefPtr<CefEngineObjectLayout> ObjectLayout();
  // Puts every member on |layout|: methods as read-only functions with this
  // table as their handler, properties as accessor properties (read-only or
  // read/write).
  void DefineMembers(CefRefPtr<CefEngineObjectLayout> layout);
  // The script value of a member's result: through the member's factory
  // when it has one and the VARIANT holds an interface (else undefined),
  // otherwise VariantToV8 with the member's conversion. An unknown member
  // leaves |out| unset.
  void ConvertResult(VARIANT* result, const CefString& name, CefRefPtr<CefV8Value>& out);
  // Empties both maps and forgets the layout (a page's script state is
  // dropped).
  void Clear();

  // CefV8Handler: a method call on a wrapper's script object, carried to the
  // host thread. Always returns true; failures show as |exception|.
  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override;

 protected:
  ~ZJSCefV8Handler() override = default;

 private:
  // Looked up by a view of the name (std::string's own hash), so that a
  // lookup makes no string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  using Members = std::unordered_map<std::string, MemberInfo, NameHash, std::equal_to<>>;

  // Finds a member in the table itself; LookupMember asks it only when the
  // calling thread's own memory of recent lookups has no answer.
  std::optional<MemberInfo> FindMember(const CefString& name);

  mutable std::atomic<int> ref_count_{0};
  std::mutex lock_;
  // The members, looked up without the lock at every get, set and call,
  // from either thread: only the renderer thread adds to them, while no host
  // call runs, and Clear (any thread) puts an empty map in their place but
  // keeps the one it replaces until the table goes, so that a lookup racing
  // it reads a whole map. Both maps are kept in member_maps_.
  std::atomic<Members*> members_;
  std::vector<std::unique_ptr<Members>> member_maps_;
  // The size of the members, read without the lock (at every object made).
  std::atomic<int> member_count_{0};
  std::unordered_map<std::string, CefRefPtr<CefV8Value>> functions_;
  CefRefPtr<CefEngineObjectLayout> layout_;
  // Counts the changes of the members: a layout made meanwhile is not kept.
  std::uint64_t version_ = 0;
  // Names the members as they are now, among every table's: each thread
  // keeps its last lookups by it (LookupMember), read without the lock.
  std::atomic<std::uint64_t> members_stamp_;
};
