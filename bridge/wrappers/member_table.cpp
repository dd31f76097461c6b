/*
 * Keeps a class's members by name, describes them to the engine, and serves the script's method
 * calls. SetMember fills the map; ObjectLayout turns it into a layout that is reused until the
 * members change. Lookups take no lock: they read the published map through an atomic pointer,
 * helped by a cache per thread that is checked against the table's stamp. Execute finds the
 * wrapper behind the script's object, checks the arguments, waits for the host thread and passes
 * the answer to ConvertResult. Clear publishes an empty map and lets go of the functions and the
 * layout.
 */
#include "bridge/wrappers/member_table.h"

#include <array>
#include <vector>

#include "bridge/wrappers/js_api_base.h"
#include "bridge/wrappers/message_texts.h"
#include "bridge/wrappers/run_state.h"
#include "bridge/wrappers/script_call_task.h"
#include "bridge/wrappers/value_conversion.h"
#include "bridge/wrappers/wrapper_identity.h"

namespace {

// Stamps that no two states of any tables share.
std::uint64_t NextMembersStamp() {
  static std::atomic<std::uint64_t> next{0};
  // The first stamp is 1, so an unused cache entry, whose stamp is 0, matches no table. Relaxed
  // order is enough because only uniqueness counts here.
  return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Each thread's last member lookups: a member is looked up at every get, set
// and call, by a name that mostly comes from the engine's record of the
// property, at one address. An entry holds while its table's stamp is the
// one it was made under and the name is the same, text compared.
struct LookedUp {
  static constexpr std::size_t kLongestName = 40;
  const ZJSCefV8Handler* table = nullptr;
  std::uint64_t stamp = 0;
  const char16_t* text = nullptr;
  std::size_t length = 0;
  char16_t copy[kLongestName];  // the text, which may be gone from its address
  std::optional<MemberInfo> member;
};
constexpr std::size_t kLookedUpSlots = 128;
thread_local std::array<LookedUp, kLookedUpSlots> t_looked_up;

LookedUp& LookedUpSlot(const ZJSCefV8Handler* table, const char16_t* text) {
  const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(table) ^ (reinterpret_cast<std::uintptr_t>(text) >> 3);
  // The remainder by 128 sees only the low seven bits, so the next seven are folded in: keys 0 and
  // 0x80 would both go to slot 0, but 0x80 becomes 0x81 and goes to slot 1.
  return t_looked_up[(key ^ (key >> 7)) % kLookedUpSlots];
}

}  // namespace

ZJSCefV8Handler::ZJSCefV8Handler() : members_stamp_(NextMembersStamp()) {
  member_maps_.push_back(std::make_unique<Members>());
  members_.store(member_maps_.back().get(), std::memory_order_release);
}

void ZJSCefV8Handler::AddRef() const { ref_count_.fetch_add(1, std::memory_order_relaxed); }

bool ZJSCefV8Handler::Release() const {
  if (ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete this;
    return true;
  }
  return false;
}

bool ZJSCefV8Handler::HasOneRef() const { return ref_count_.load(std::memory_order_acquire) == 1; }

void ZJSCefV8Handler::SetMember(const std::string& name, MemberKind kind, int index, WrapFactoryFn factory,
                                ValueConversion conversion) {
  std::lock_guard guard(lock_);
  // The published map is changed in place, and FindMember reads it without the lock, so
  // registration must not overlap with a lookup on another thread.
  Members& members = *members_.load(std::memory_order_relaxed);
  members[name] = MemberInfo{kind, index, factory, conversion};
  member_count_.store(static_cast<int>(members.size()), std::memory_order_release);
  // The old layout lacks this member; the next ObjectLayout call builds a new one.
  layout_ = nullptr;
  ++version_;
  // Comes after the change to the map, so that a lookup which sees the new stamp also sees the new
  // member.
  members_stamp_.store(NextMembersStamp(), std::memory_order_release);
}

int ZJSCefV8Handler::LookupIndex(const CefString& name) {
  const std::optional<MemberInfo> member = LookupMember(name);
  return member ? member->index : -1;
}

std::optional<MemberInfo> ZJSCefV8Handler::LookupMember(const CefString& name) {
  const std::u16string& text = name.str();
  // Read before the search: if the table changes in between, the answer is stored under the old
  // stamp and is not used again.
  const std::uint64_t stamp = members_stamp_.load(std::memory_order_acquire);
  LookedUp& known = LookedUpSlot(this, text.data());
  // The same address can later hold other text, hence the comparison of characters. It stays
  // within copy because the lengths are compared first and no stored length is above 40.
  if (known.table == this && known.stamp == stamp && known.text == text.data() && known.length == text.size() &&
      std::char_traits<char16_t>::compare(known.copy, text.data(), text.size()) == 0) {
    return known.member;
  }
  const std::optional<MemberInfo> member = FindMember(name);
  // A name of 41 characters or more is searched for on each lookup. For shorter names a miss is
  // remembered as well, as an empty member.
  if (text.size() <= LookedUp::kLongestName) {
    known.table = this;
    known.stamp = stamp;
    known.text = text.data();
    known.length = text.size();
    std::char_traits<char16_t>::copy(known.copy, text.data(), text.size());
    known.member = member;
  }
  return member;
}

std::optional<MemberInfo> ZJSCefV8Handler::FindMember(const CefString& name) {
  const Members& members = *members_.load(std::memory_order_acquire);
  // Member names are short and plain ASCII: their 8-bit form is made on the
  // stack; any other name is converted.
  char ascii[64];
  std::size_t length = 0;
  const std::u16string& text = name.str();
  // Stops at the first character that is not ASCII or after 64 characters. For "setItem" length
  // reaches 7, the full size, and the stack copy is the key; a name of 65 letters stops at 64 and
  // takes the converted string.
  while (length < text.size() && length < sizeof(ascii) && text[length] < 0x80) {
    ascii[length] = static_cast<char>(text[length]);
    ++length;
  }
  const std::string converted = length == text.size() ? std::string() : name.ToString();
  const auto it = members.find(length == text.size() ? std::string_view(ascii, length) : std::string_view(converted));
  if (it == members.end()) return std::nullopt;
  return it->second;
}

int ZJSCefV8Handler::MemberCount() { return member_count_.load(std::memory_order_acquire); }

CefRefPtr<CefV8Value>& ZJSCefV8Handler::GetFunctionObject(CefRefPtr<CefV8Value>& out, const std::string& name) {
  {
    std::lock_guard guard(lock_);
    const auto it = functions_.find(name);
    if (it != functions_.end()) {
      out = it->second;
      return out;
    }
  }
  // Made outside the lock: the engine may call back into this table.
  CefRefPtr<CefV8Value> function = CefV8Value::CreateFunction(name, this);
  std::lock_guard guard(lock_);
  // If another call stored a function under this name in the meantime, emplace keeps that one and
  // it is returned, so the script sees one function object per name until Clear.
  auto [it, inserted] = functions_.emplace(name, function);
  out = it->second;
  return out;
}

CefRefPtr<CefEngineObjectLayout> ZJSCefV8Handler::ObjectLayout() {
  std::uint64_t version;
  {
    std::lock_guard guard(lock_);
    if (layout_) return layout_;
    // Remembered to notice a SetMember or Clear that runs while the layout is built without the
    // lock. The caller then still gets the new layout, but it is not kept for later objects.
    version = version_;
  }
  CefRefPtr<CefEngineObjectLayout> layout = new CefEngineObjectLayout();
  layout->AddOwnValue(kInnerJSApiBaseName, V8_PROPERTY_ATTRIBUTE_NONE);
  DefineMembers(layout);
  std::lock_guard guard(lock_);
  // A table emptied meanwhile keeps no layout: its methods would hold the
  // table.
  if (version_ == version) layout_ = layout;
  return layout;
}

void ZJSCefV8Handler::DefineMembers(CefRefPtr<CefEngineObjectLayout> layout) {
  // Names and kinds are copied under the lock so that the layout calls below run without it.
  std::vector<std::pair<std::string, MemberKind>> members;
  {
    std::lock_guard guard(lock_);
    const Members& current = *members_.load(std::memory_order_relaxed);
    members.reserve(current.size());
    for (const auto& [name, info] : current) members.emplace_back(name, info.kind);
  }
  for (const auto& [name, kind] : members) {
    switch (kind) {
      case MemberKind::kMethod:
        // Methods name this table as their handler, so calls arrive in Execute; the accessors
        // below carry no handler of their own.
        layout->AddMethod(name, this, V8_PROPERTY_ATTRIBUTE_READONLY);
        break;
      case MemberKind::kReadOnly:
        layout->AddAccessor(name, V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_READONLY);
        break;
      case MemberKind::kReadWrite:
        layout->AddAccessor(name, V8_ACCESS_CONTROL_DEFAULT, V8_PROPERTY_ATTRIBUTE_NONE);
        break;
    }
  }
}

namespace {

// The interface a VARIANT of an interface type holds: a by-reference VARIANT
// holds it behind its reference.
IUnknown* HeldInterface(const VARIANT& value) {
  // With VT_BYREF the field is the address of a pointer, so it needs one more step, and either
  // level may be null.
  if (value.vt & VT_BYREF) return value.ppunkVal ? *value.ppunkVal : nullptr;
  return value.punkVal;
}

}  // namespace

void ZJSCefV8Handler::ConvertResult(VARIANT* result, const CefString& name, CefRefPtr<CefV8Value>& out) {
  const std::optional<MemberInfo> member = LookupMember(name);
  if (!member) return;
  // Without a factory the value is converted as plain data, in the way chosen when the member was
  // registered.
  if (member->factory == nullptr) {
    out = VariantToV8(*result, member->conversion);
    return;
  }
  if (!IsInterfaceVariant(*result)) return;
  const VARIANT* held = result;
  // Looks through one reference to another VARIANT, so the array test and HeldInterface see the
  // type of the inner value.
  if (held->vt == (VT_BYREF | VT_VARIANT)) held = held->pvarVal;
  // An array of interfaces is no one object: it reads as undefined.
  if (held->vt & VT_ARRAY) return;
  // The pointer may be null and is passed on as it is.
  member->factory(out, HeldInterface(*held));
}

void ZJSCefV8Handler::Clear() {
  std::unordered_map<std::string, CefRefPtr<CefV8Value>> functions;
  CefRefPtr<CefEngineObjectLayout> layout;
  {
    std::lock_guard guard(lock_);
    // A new map is published and the old one is left in member_maps_, because a lookup without the
    // lock may still be reading it.
    member_maps_.push_back(std::make_unique<Members>());
    members_.store(member_maps_.back().get(), std::memory_order_release);
    member_count_.store(0, std::memory_order_release);
    // These functions were created with this table as their handler, and so were the layout's
    // methods; letting go of both ends their hold on the table.
    functions.swap(functions_);
    layout.swap(layout_);
    ++version_;
    members_stamp_.store(NextMembersStamp(), std::memory_order_release);
  }
  // The function objects are dropped outside the lock.
}

bool ZJSCefV8Handler::Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
                              CefRefPtr<CefV8Value>& retval, CefString& exception) {
  ConversionOutcome this_read = ConversionOutcome::kConverted;
  // The wrapper comes from the object the method was called on, not from this table, which serves
  // a whole class. The reference held here keeps it alive until the host has answered.
  CefRefPtr<ZJSApiBase> wrapper = WrapperOfObject(object, this_read);
  if (!ConvertedForHost(this_read, exception)) return true;
  if (!wrapper) {
    // Reached for example when a script takes a method off its object and calls it on a plain one.
    exception = kNoWrapperLinkText;
    return true;
  }
  RunState* run = wrapper->RunInProgress(exception, kCallOutsideRunText);
  if (run == nullptr) return true;
  std::vector<VARIANT> args;
  if (!ConvertedForHost(ArgsToVariants(arguments, args), exception)) return true;
  // May coerce args in place; the task below gets the address of that same vector, so the host
  // sees the coerced values.
  if (wrapper->CheckArgs(name, args, exception)) {
    ScriptCallTask::Request request;
    request.task().SetCall(wrapper.get(), name, object, &args, &exception);
    run->PostTaskAndWait(&request.task());
    if (exception.empty()) ConvertResult(request.task().result(), name, retval);
  }
  for (VARIANT& arg : args) VariantClear(&arg);
  return true;
}
