/*
 * Carries property reads and writes from the renderer thread to the host thread and back, and ties
 * each wrapper to its script object and its class's member table. A read or write first needs a
 * run in progress, then posts a task that refers to the caller's variables and waits for it.
 * Writes are converted and checked before the task is posted; results are converted after the
 * wait, back on the renderer thread. Member lookups go through one cached table pointer, which is
 * renewed when the run state's key changes.
 */
#include "bridge/wrappers/js_api_base.h"

#include <QString>

#include <array>
#include <cstdint>
#include <typeinfo>

#include "bridge/wrappers/message_texts.h"
#include "bridge/wrappers/run_state.h"
#include "bridge/wrappers/script_call_task.h"
#include "bridge/wrappers/value_conversion.h"
#include "bridge/wrappers/wrapper_identity.h"
#include "platform/com/variant_holder.h"

// The token is issued for the browser of the context current at this moment, so a wrapper is to be
// constructed while its own page's context is current.
ZJSApiBase::ZJSApiBase(IUnknown* host_interface)
    : host_interface_(host_interface), identity_(ZJSWrapperRegistry::Issue(this, CurrentContextBrowserId())) {}

ZJSApiBase::ZJSApiBase(IUnknown* host_interface, SharedByAllPages)
    : host_interface_(host_interface), identity_(ZJSWrapperRegistry::Issue(this, ZJSWrapperRegistry::kAllPages)) {}

ZJSApiBase::~ZJSApiBase() = default;

void ZJSApiBase::AddRef() const { ref_count_.fetch_add(1, std::memory_order_relaxed); }

bool ZJSApiBase::Release() const {
  if (ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    // No lookup can take a reference from now on (AddRefIfAlive sees 0).
    ZJSWrapperRegistry::Revoke(identity_);
    delete this;
    return true;
  }
  return false;
}

bool ZJSApiBase::HasOneRef() const { return ref_count_.load(std::memory_order_acquire) == 1; }

bool ZJSApiBase::AddRefIfAlive() const {
  int count = ref_count_.load(std::memory_order_acquire);
  // A failed exchange loads the present count into count, so the loop tests a fresh value each
  // time. Once it reads 0 the wrapper is being deleted, or has not been given its first reference,
  // and must not be handed out.
  while (count > 0) {
    if (ref_count_.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) return true;
  }
  return false;
}

RunState* ZJSApiBase::RunInProgress(CefString& exception, const char* refusal) {
  RunState* run = GetRunState();
  // A run state alone is not enough: at depth 0 no run is in progress, and the access is refused
  // just as without a run state.
  if (run != nullptr && run->GetDepth() > 0) return run;
  exception = refusal;
  ReportScriptError(exception);
  return nullptr;
}

bool ZJSApiBase::Get(const CefString& name, const CefRefPtr<CefV8Value> object, CefRefPtr<CefV8Value>& retval,
                     CefString& exception) {
  RunState* run = RunInProgress(exception);
  if (run == nullptr) return true;
  ScriptCallTask::Request request;
  request.task().SetGet(this, name, object, &exception);
  // The task holds the address of exception and a pointer to this wrapper, so the call has to wait
  // here and not return while the host thread works.
  run->PostTaskAndWait(&request.task());
  // With an exception set, retval stays as the engine passed it.
  if (exception.empty()) ConvertResult(request.task().result(), name, retval);
  return true;
}

bool ZJSApiBase::Set(const CefString& name, const CefRefPtr<CefV8Value> object, const CefRefPtr<CefV8Value> value,
                     CefString& exception) {
  RunState* run = RunInProgress(exception);
  if (run == nullptr) return true;
  std::vector<VARIANT> values;
  if (!ConvertedForHost(ArgsToVariants(value, MemberConversion(name), values), exception)) return true;
  if (CheckArgs(name, values, exception)) {
    // Copied only after CheckArgs, which may have coerced values[0] in place, so the host gets the
    // checked type and not the one the script wrote.
    VariantHolder checked(values[0]);
    ScriptCallTask::Request request;
    request.task().SetSet(this, name, object, checked.get(), &exception);
    run->PostTaskAndWait(&request.task());
  }
  // Reached whether CheckArgs accepted or refused; the copy in checked is released separately.
  for (VARIANT& v : values) VariantClear(&v);
  return true;
}

bool ZJSApiBase::GetProperty(const CefString&, const CefRefPtr<CefV8Value>&, VARIANT*, CefString&) { return false; }

bool ZJSApiBase::SetProperty(const CefString&, const CefRefPtr<CefV8Value>&, VARIANT*, CefString&) { return false; }

bool ZJSApiBase::CallMethod(const CefString&, const CefRefPtr<CefV8Value>&, std::vector<VARIANT>&, VARIANT*,
                            CefString&) {
  return false;
}

CefRefPtr<CefV8Value>& ZJSApiBase::CreateObject(CefRefPtr<CefV8Value>& out) {
  if (ZJSCefV8Handler* table = CurrentMemberTable()) {
    // The table's layout holds "InnerJSApiBase" and the members: the engine
    // makes the object with all of them at once.
    out = CefEngineCreateObject(this, table->ObjectLayout(), identity_);
    return out;
  }
  // Without a table the object gets the identity alone, and out may be null when the engine makes
  // no object.
  out = CefV8Value::CreateObject(this);
  if (out) out->SetValue(kInnerJSApiBaseName, CefV8Value::CreateInt(identity_), V8_PROPERTY_ATTRIBUTE_READONLY);
  return out;
}

IUnknown* ZJSApiBase::GetInterface() { return host_interface_.get(); }

namespace {

// Each thread's last table of each class, so that a new wrapper finds its
// class's table without asking for it: the classes' objects come in bursts
// (every wrapper made in a page). An entry holds while its key is the one
// it was stored under.
struct ClassTable {
  const std::type_info* type = nullptr;
  std::uint64_t key = 0;
  CefRefPtr<ZJSCefV8Handler> table;
};
constexpr std::size_t kClassTableSlots = 64;
thread_local std::array<ClassTable, kClassTableSlots> t_class_tables;

ClassTable& ClassTableSlot(const std::type_info& type) {
  // Dropping the low four bits spreads neighbouring addresses: 0x1000 goes to slot 0 and 0x1010 to
  // slot 1. Yet 0x1400 also goes to slot 0, so users of a slot must compare the type as well.
  return t_class_tables[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % kClassTableSlots];
}

}  // namespace

// Tries the table this wrapper used last, then the thread's entry for the class, and only then the
// virtual GetMemberTable. Key 0 means that nothing can be reused: both caches are passed over and
// the class is asked on each call. The returned pointer is kept alive by table_, so it is good
// only until a later lookup replaces table_.
ZJSCefV8Handler* ZJSApiBase::CurrentMemberTable() {
  const RunState* run = GetRunState();
  const std::uint64_t key = run ? run->MemberTablesKey() : 0;
  if (key != 0 && key == table_key_) return table_.get();
  ClassTable& known = ClassTableSlot(typeid(*this));
  // typeid(*this) names the derived class, so wrappers of one class share an entry and those of
  // another class in the same slot do not match it.
  if (key != 0 && known.key == key && known.type == &typeid(*this)) {
    table_ = known.table;
  } else {
    CefRefPtr<ZJSCefV8Handler> table;
    GetMemberTable(table);
    table_ = table;
    if (key != 0) known = ClassTable{&typeid(*this), key, table};
  }
  table_key_ = key;
  return table_.get();
}

int ZJSApiBase::GetMemberIndex(const CefString& name) {
  ZJSCefV8Handler* table = CurrentMemberTable();
  return table ? table->LookupIndex(name) : -1;
}

int ZJSApiBase::GetMemberCount() {
  ZJSCefV8Handler* table = CurrentMemberTable();
  return table ? table->MemberCount() : 0;
}

void ZJSApiBase::RegisterMember(const std::string& name, MemberKind kind, int index, WrapFactoryFn factory,
                                ValueConversion conversion) {
  // The table has to exist first: without one the registration is dropped silently.
  if (ZJSCefV8Handler* table = CurrentMemberTable()) table->SetMember(name, kind, index, factory, conversion);
}

ValueConversion ZJSApiBase::MemberConversion(const CefString& name) {
  ZJSCefV8Handler* table = CurrentMemberTable();
  const std::optional<MemberInfo> member = table ? table->LookupMember(name) : std::nullopt;
  return member ? member->conversion : ValueConversion::kSingleValues;
}

CefRefPtr<CefV8Value>& ZJSApiBase::GetMemberFunction(CefRefPtr<CefV8Value>& out, const std::string& name) {
  if (ZJSCefV8Handler* table = CurrentMemberTable()) table->GetFunctionObject(out, name);
  return out;
}

void ZJSApiBase::ConvertResult(VARIANT* result, const CefString& name, CefRefPtr<CefV8Value>& out) {
  if (ZJSCefV8Handler* table = CurrentMemberTable()) table->ConvertResult(result, name, out);
}

void ZJSApiBase::ReportScriptError(const CefString& exception) {
  const QString script = QString::fromUtf8(kShowErrorScriptTemplate).arg(exception.ToQString());
  // Without a run state there is nowhere to post the script, and the message is dropped; the
  // exception itself is still set by the caller.
  if (RunState* run = GetRunState()) run->PostRunScript(script, CurrentContextBrowserId());
}
