/*
 * Records the calls made on a host test double and answers them from replies set beforehand.
 * Record logs an operation's name and its arguments, kept as RecordedArg snapshots, and returns
 * the HostReply stored for that name, or the default reply; the reply's Write functions fill out
 * parameters from it. Only the name picks the reply, not the arguments, and a reply serves every
 * call until it is replaced. LastCall and CallCount read the log back.
 */
#include "host/stand_ins/host_double.h"

#include <utility>

namespace hostom::testing {

namespace {

// The VARIANT converted to vt, or an empty one when it cannot be.
VariantHolder Converted(const VARIANT& from, VARTYPE vt) {
  // Stays empty when the conversion fails, which callers detect by vt: a BSTR "abc" asked for as
  // VT_I4 makes WriteLong write 0.
  VariantHolder to;
  if (from.vt != VT_EMPTY) VariantChangeType(to.get(), &from, 0, vt);
  return to;
}

}  // namespace

RecordedArg RecordedArg::Long(LONG v) { return RecordedArg(make_variant::I4(v)); }

RecordedArg RecordedArg::Int(INT v) { return RecordedArg(make_variant::Int(v)); }

RecordedArg RecordedArg::ULong(ULONG v) { return RecordedArg(make_variant::UI4(v)); }

RecordedArg RecordedArg::Float(float v) { return RecordedArg(make_variant::R4(v)); }

RecordedArg RecordedArg::Double(double v) { return RecordedArg(make_variant::R8(v)); }

RecordedArg RecordedArg::String(BSTR v) {
  RecordedArg a(make_variant::Str(v, v ? SysStringLen(v) : 0));
  // AsString gives an empty text for a null BSTR and for an empty one; this flag keeps them apart.
  a.null_string_ = v == nullptr;
  return a;
}

RecordedArg RecordedArg::Bool(VARIANT_BOOL v) { return RecordedArg(make_variant::Bool(v)); }

RecordedArg RecordedArg::Variant(const VARIANT& v) { return RecordedArg(VariantHolder(v)); }

RecordedArg RecordedArg::Object(IUnknown* p) {
  RecordedArg a;
  // Set for a null p too, so a null object is not mistaken for an argument without a value.
  a.is_object_ = true;
  a.object_ = p;
  return a;
}

RecordedArg RecordedArg::Address(const void* p) { return ReadThrough(RecordedArg(), p); }

// The value is copied now, so the record keeps what was passed even if *p changes later. A null p
// gives no value but still counts as by reference, with a null address.
RecordedArg RecordedArg::Referenced(const LONG* p) { return ReadThrough(p ? Long(*p) : RecordedArg(), p); }

RecordedArg RecordedArg::Referenced(const ULONG* p) { return ReadThrough(p ? ULong(*p) : RecordedArg(), p); }

RecordedArg RecordedArg::Referenced(const float* p) { return ReadThrough(p ? Float(*p) : RecordedArg(), p); }

RecordedArg RecordedArg::Referenced(const double* p) { return ReadThrough(p ? Double(*p) : RecordedArg(), p); }

RecordedArg RecordedArg::Referenced(const VARIANT* p) { return ReadThrough(p ? Variant(*p) : RecordedArg(), p); }

RecordedArg RecordedArg::ReadThrough(RecordedArg value, const void* p) {
  value.address_ = p;
  value.by_reference_ = true;
  return value;
}

// Does not convert: the value must be a VT_R4 or VT_R8. A float is widened, so 0.1f comes back as
// about 0.10000000149.
double RecordedArg::AsDouble() const {
  if (value_->vt == VT_R4) return value_->fltVal;
  return value_->dblVal;
}

std::u16string RecordedArg::AsString() const {
  if (value_->vt != VT_BSTR || value_->bstrVal == nullptr) return {};
  return std::u16string(value_->bstrVal, SysStringLen(value_->bstrVal));
}

HostReply::HostReply(HRESULT hr, const VARIANT& value) : hr_(hr) { outs_.emplace_back(value); }

HostReply::HostReply(HRESULT hr, std::vector<VariantHolder> outs) : hr_(hr), outs_(std::move(outs)) {}

const VARIANT& HostReply::ValueAt(std::size_t position) const {
  static const VariantHolder kNone;
  // A lone value answers every position, so an operation with several outs gets it in each. With
  // two values, position 1 gets the second and position 2 gets kNone, which the numeric writers
  // turn into 0.
  if (outs_.size() == 1) return *outs_[0];
  return position < outs_.size() ? *outs_[position] : *kNone;
}

void HostReply::WriteLong(LONG* out, std::size_t position) const {
  const VariantHolder v = Converted(ValueAt(position), VT_I4);
  *out = v->vt == VT_I4 ? v->lVal : 0;
}

void HostReply::WriteULong(ULONG* out, std::size_t position) const {
  const VariantHolder v = Converted(ValueAt(position), VT_UI4);
  *out = v->vt == VT_UI4 ? v->ulVal : 0;
}

void HostReply::WriteFloat(float* out, std::size_t position) const {
  const VariantHolder v = Converted(ValueAt(position), VT_R4);
  *out = v->vt == VT_R4 ? v->fltVal : 0.0f;
}

void HostReply::WriteDouble(double* out, std::size_t position) const {
  const VariantHolder v = Converted(ValueAt(position), VT_R8);
  *out = v->vt == VT_R8 ? v->dblVal : 0.0;
}

void HostReply::WriteBool(VARIANT_BOOL* out, std::size_t position) const {
  const VariantHolder v = Converted(ValueAt(position), VT_BOOL);
  *out = v->vt == VT_BOOL ? v->boolVal : VARIANT_FALSE;
}

void HostReply::WriteString(BSTR* out, std::size_t position) const {
  const VARIANT& value = ValueAt(position);
  *out = nullptr;
  // Nothing is converted here, so a number leaves null. The caller owns the new BSTR; an empty but
  // non-null text stays non-null.
  if (value.vt == VT_BSTR && value.bstrVal != nullptr) {
    *out = SysAllocStringLen(value.bstrVal, SysStringLen(value.bstrVal));
  }
}

// VariantCopy clears the target first, so out must hold an initialised VARIANT.
void HostReply::WriteVariant(VARIANT* out, std::size_t position) const { VariantCopy(out, &ValueAt(position)); }

void HostReply::WriteObject(IUnknown** out, std::size_t position) const {
  *out = static_cast<IUnknown*>(QueryOrPass(IID_IUnknown, position));
}

void HostReply::WriteObject(IDispatch** out, std::size_t position) const {
  *out = static_cast<IDispatch*>(QueryOrPass(IID_IDispatch, position));
}

void* HostReply::QueryOrPass(REFIID iid, std::size_t position) const {
  const VARIANT& value = ValueAt(position);
  if (value.vt != VT_DISPATCH && value.vt != VT_UNKNOWN) return nullptr;
  IUnknown* object = value.punkVal;
  if (object == nullptr) return nullptr;
  void* typed = nullptr;
  if (SUCCEEDED(object->QueryInterface(iid, &typed)) && typed != nullptr) return typed;
  // QueryInterface gave no reference, so one is added here; either way the caller gets one to
  // release.
  object->AddRef();
  return object;
}

HostDouble::HostDouble(REFIID own) : own_(own) {}

HostDouble::~HostDouble() = default;

void HostDouble::SetReply(const std::string& operation, HRESULT hr, const VARIANT& value) {
  replies_.insert_or_assign(operation, HostReply(hr, value));
}

// The single empty VARIANT makes every numeric out 0 and every string or object out null.
void HostDouble::SetReply(const std::string& operation, HRESULT hr) { SetReply(operation, hr, *make_variant::Empty()); }

void HostDouble::SetLong(const std::string& operation, LONG value, HRESULT hr) {
  SetReply(operation, hr, *make_variant::I4(value));
}

void HostDouble::SetDouble(const std::string& operation, double value, HRESULT hr) {
  SetReply(operation, hr, *make_variant::R8(value));
}

void HostDouble::SetBool(const std::string& operation, bool value, HRESULT hr) {
  SetReply(operation, hr, *make_variant::Bool(value ? VARIANT_TRUE : VARIANT_FALSE));
}

void HostDouble::SetString(const std::string& operation, const std::u16string& value, HRESULT hr) {
  SetReply(operation, hr, *make_variant::Str(value));
}

void HostDouble::SetObject(const std::string& operation, IUnknown* value, HRESULT hr) {
  // The stored copy keeps a reference of its own.
  SetReply(operation, hr, *make_variant::Unknown(value));
}

void HostDouble::SetOuts(const std::string& operation, std::vector<VariantHolder> outs, HRESULT hr) {
  replies_.insert_or_assign(operation, HostReply(hr, std::move(outs)));
}

const HostCall* HostDouble::LastCall(const std::string& operation) const {
  // Searches from the newest call back; the result points into calls_, or is null when the
  // operation was not called.
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (it->operation == operation) return &*it;
  }
  return nullptr;
}

int HostDouble::CallCount(const std::string& operation) const {
  int count = 0;
  for (const HostCall& call : calls_) count += call.operation == operation ? 1 : 0;
  return count;
}

const HostReply& HostDouble::Record(const char* operation, std::vector<RecordedArg> args) {
  // Logged before the lookup, so a call with no reply set is recorded too.
  calls_.push_back(HostCall{operation, std::move(args)});
  auto it = replies_.find(operation);
  return it != replies_.end() ? it->second : default_reply_;
}

HostDouble::QueryAnswer HostDouble::Query(REFIID iid) {
  ++queries_;
  // The extra ids are checked first, so one equal to own_ gives kExtra even while answer_own_ is
  // false.
  for (const IID& extra : extra_) {
    if (iid == extra) return QueryAnswer::kExtra;
  }
  return !answer_own_ && iid == own_ ? QueryAnswer::kRefused : QueryAnswer::kAsDeclared;
}

}  // namespace hostom::testing
