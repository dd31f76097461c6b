#include "host/stand_ins/host_double.h"

#include <utility>

namespace hostom::testing {

namespace {

VARIANT Empty() {
  VARIANT v;
  VariantInit(&v);
  return v;
}

// The VARIANT converted to vt, or an empty one when it cannot be.
VARIANT Converted(const VARIANT& from, VARTYPE vt) {
  VARIANT to = Empty();
  if (from.vt != VT_EMPTY) VariantChangeType(&to, &from, 0, vt);
  return to;
}

}  // namespace

RecordedArg::RecordedArg() : value_(Empty()) {}

RecordedArg::RecordedArg(const RecordedArg& other)
    : value_(Empty()),
      null_string_(other.null_string_),
      is_object_(other.is_object_),
      by_reference_(other.by_reference_),
      object_(other.object_),
      address_(other.address_) {
  VariantCopy(&value_, &other.value_);
}

RecordedArg& RecordedArg::operator=(const RecordedArg& other) {
  if (this != &other) {
    VariantCopy(&value_, &other.value_);
    null_string_ = other.null_string_;
    is_object_ = other.is_object_;
    by_reference_ = other.by_reference_;
    object_ = other.object_;
    address_ = other.address_;
  }
  return *this;
}

RecordedArg::~RecordedArg() { VariantClear(&value_); }

RecordedArg RecordedArg::Long(LONG v) {
  RecordedArg a;
  a.value_.vt = VT_I4;
  a.value_.lVal = v;
  return a;
}

RecordedArg RecordedArg::Int(INT v) {
  RecordedArg a;
  a.value_.vt = VT_INT;
  a.value_.intVal = v;
  return a;
}

RecordedArg RecordedArg::ULong(ULONG v) {
  RecordedArg a;
  a.value_.vt = VT_UI4;
  a.value_.ulVal = v;
  return a;
}

RecordedArg RecordedArg::Float(float v) {
  RecordedArg a;
  a.value_.vt = VT_R4;
  a.value_.fltVal = v;
  return a;
}

RecordedArg RecordedArg::Double(double v) {
  RecordedArg a;
  a.value_.vt = VT_R8;
  a.value_.dblVal = v;
  return a;
}

RecordedArg RecordedArg::String(BSTR v) {
  RecordedArg a;
  a.value_.vt = VT_BSTR;
  a.value_.bstrVal = v ? SysAllocStringLen(v, SysStringLen(v)) : nullptr;
  a.null_string_ = v == nullptr;
  return a;
}

RecordedArg RecordedArg::Bool(VARIANT_BOOL v) {
  RecordedArg a;
  a.value_.vt = VT_BOOL;
  a.value_.boolVal = v;
  return a;
}

RecordedArg RecordedArg::Variant(const VARIANT& v) {
  RecordedArg a;
  VariantCopy(&a.value_, &v);
  return a;
}

RecordedArg RecordedArg::Object(IUnknown* p) {
  RecordedArg a;
  a.is_object_ = true;
  a.object_ = p;
  return a;
}

RecordedArg RecordedArg::Address(const void* p) {
  RecordedArg a;
  a.address_ = p;
  a.by_reference_ = true;
  return a;
}

RecordedArg RecordedArg::Referenced(const LONG* p) {
  RecordedArg a = p ? Long(*p) : Address(p);
  a.address_ = p;
  a.by_reference_ = true;
  return a;
}

RecordedArg RecordedArg::Referenced(const ULONG* p) {
  RecordedArg a = p ? ULong(*p) : Address(p);
  a.address_ = p;
  a.by_reference_ = true;
  return a;
}

RecordedArg RecordedArg::Referenced(const float* p) {
  RecordedArg a = p ? Float(*p) : Address(p);
  a.address_ = p;
  a.by_reference_ = true;
  return a;
}

RecordedArg RecordedArg::Referenced(const double* p) {
  RecordedArg a = p ? Double(*p) : Address(p);
  a.address_ = p;
  a.by_reference_ = true;
  return a;
}

RecordedArg RecordedArg::Referenced(const VARIANT* p) {
  RecordedArg a = p ? Variant(*p) : Address(p);
  a.address_ = p;
  a.by_reference_ = true;
  return a;
}

double RecordedArg::AsDouble() const {
  if (value_.vt == VT_R4) return value_.fltVal;
  return value_.dblVal;
}

std::u16string RecordedArg::AsString() const {
  if (value_.vt != VT_BSTR || value_.bstrVal == nullptr) return {};
  return std::u16string(value_.bstrVal, SysStringLen(value_.bstrVal));
}

HostReply::HostReply() : hr_(S_OK), value_(Empty()) {}

HostReply::HostReply(HRESULT hr, const VARIANT& value) : hr_(hr), value_(Empty()) {
  VariantCopy(&value_, &value);
}

HostReply::HostReply(const HostReply& other) : hr_(other.hr_), value_(Empty()) {
  VariantCopy(&value_, &other.value_);
}

HostReply& HostReply::operator=(const HostReply& other) {
  if (this != &other) {
    hr_ = other.hr_;
    VariantCopy(&value_, &other.value_);
  }
  return *this;
}

HostReply::~HostReply() { VariantClear(&value_); }

void HostReply::WriteLong(LONG* out) const {
  VARIANT v = Converted(value_, VT_I4);
  *out = v.vt == VT_I4 ? v.lVal : 0;
}

void HostReply::WriteULong(ULONG* out) const {
  VARIANT v = Converted(value_, VT_UI4);
  *out = v.vt == VT_UI4 ? v.ulVal : 0;
}

void HostReply::WriteFloat(float* out) const {
  VARIANT v = Converted(value_, VT_R4);
  *out = v.vt == VT_R4 ? v.fltVal : 0.0f;
}

void HostReply::WriteDouble(double* out) const {
  VARIANT v = Converted(value_, VT_R8);
  *out = v.vt == VT_R8 ? v.dblVal : 0.0;
}

void HostReply::WriteBool(VARIANT_BOOL* out) const {
  VARIANT v = Converted(value_, VT_BOOL);
  *out = v.vt == VT_BOOL ? v.boolVal : VARIANT_FALSE;
}

void HostReply::WriteString(BSTR* out) const {
  *out = nullptr;
  if (value_.vt == VT_BSTR && value_.bstrVal != nullptr) {
    *out = SysAllocStringLen(value_.bstrVal, SysStringLen(value_.bstrVal));
  }
}

void HostReply::WriteVariant(VARIANT* out) const { VariantCopy(out, &value_); }

void HostReply::WriteObject(IUnknown** out) const {
  *out = static_cast<IUnknown*>(QueryOrPass(IID_IUnknown));
}

void HostReply::WriteObject(IDispatch** out) const {
  *out = static_cast<IDispatch*>(QueryOrPass(IID_IDispatch));
}

void* HostReply::QueryOrPass(REFIID iid) const {
  if (value_.vt != VT_DISPATCH && value_.vt != VT_UNKNOWN) return nullptr;
  IUnknown* object = value_.punkVal;
  if (object == nullptr) return nullptr;
  void* typed = nullptr;
  if (SUCCEEDED(object->QueryInterface(iid, &typed)) && typed != nullptr) return typed;
  object->AddRef();
  return object;
}

HostDouble::HostDouble(REFIID own) : own_(own) {}

HostDouble::~HostDouble() = default;

void HostDouble::SetReply(const std::string& operation, HRESULT hr, const VARIANT& value) {
  replies_.insert_or_assign(operation, HostReply(hr, value));
}

void HostDouble::SetReply(const std::string& operation, HRESULT hr) {
  SetReply(operation, hr, Empty());
}

void HostDouble::SetLong(const std::string& operation, LONG value, HRESULT hr) {
  VARIANT v = Empty();
  v.vt = VT_I4;
  v.lVal = value;
  SetReply(operation, hr, v);
}

void HostDouble::SetDouble(const std::string& operation, double value, HRESULT hr) {
  VARIANT v = Empty();
  v.vt = VT_R8;
  v.dblVal = value;
  SetReply(operation, hr, v);
}

void HostDouble::SetBool(const std::string& operation, bool value, HRESULT hr) {
  VARIANT v = Empty();
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  SetReply(operation, hr, v);
}

void HostDouble::SetString(const std::string& operation, const std::u16string& value,
                           HRESULT hr) {
  VARIANT v = Empty();
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
  SetReply(operation, hr, v);
  VariantClear(&v);
}

void HostDouble::SetObject(const std::string& operation, IUnknown* value, HRESULT hr) {
  VARIANT v = Empty();
  v.vt = VT_UNKNOWN;
  v.punkVal = value;
  SetReply(operation, hr, v);  // the stored copy takes its own reference
}

const HostCall* HostDouble::LastCall(const std::string& operation) const {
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
  calls_.push_back(HostCall{operation, std::move(args)});
  auto it = replies_.find(operation);
  return it != replies_.end() ? it->second : default_reply_;
}

HRESULT HostDouble::Answer(IUnknown* self, REFIID iid, void** out, bool is_dispatch) {
  ++queries_;
  bool answers = iid == IID_IUnknown || (is_dispatch && iid == IID_IDispatch) ||
                 (answer_own_ && iid == own_);
  for (const IID& extra : extra_) answers = answers || iid == extra;
  if (!answers) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  self->AddRef();
  *out = self;
  return S_OK;
}

}  // namespace hostom::testing
