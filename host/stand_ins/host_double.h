// The programmable core of the generated host test doubles. A test sets what
// an operation answers (HRESULT and out-values), hands the double to the code
// under test, and reads back the calls the double received, their arguments,
// its reference count and how often it was asked for an interface.
//
// Operations are named as the interface declares them: "get_Count" and
// "put_Name" for the accessors of a property, the method's name for a method.
#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/com.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ref.h"
#include "platform/com/variant_holder.h"

namespace hostom::testing {

// One argument a double received. Values are copied; an interface pointer is
// kept for its identity only, without a reference.
class RecordedArg {
 public:
  static RecordedArg Long(LONG v);
  static RecordedArg Int(INT v);
  static RecordedArg ULong(ULONG v);
  static RecordedArg Float(float v);
  static RecordedArg Double(double v);
  static RecordedArg String(BSTR v);
  static RecordedArg Bool(VARIANT_BOOL v);
  static RecordedArg Variant(const VARIANT& v);
  static RecordedArg Object(IUnknown* p);
  static RecordedArg Address(const void* p);
  // A value the host got by address: the value it pointed to at the call.
  static RecordedArg Referenced(const LONG* p);
  static RecordedArg Referenced(const ULONG* p);
  static RecordedArg Referenced(const float* p);
  static RecordedArg Referenced(const double* p);
  static RecordedArg Referenced(const VARIANT* p);

  RecordedArg() = default;

  // The value as a VARIANT: VT_I4, VT_INT, VT_UI4, VT_R4, VT_R8, VT_BSTR,
  // VT_BOOL or whatever a VARIANT argument held. Empty for an object.
  const VARIANT& value() const { return *value_; }
  VARTYPE type() const { return value_->vt; }
  LONG AsLong() const { return value_->lVal; }
  double AsDouble() const;
  VARIANT_BOOL AsBool() const { return value_->boolVal; }
  std::u16string AsString() const;
  // A BSTR argument that was a null pointer (no string at all).
  bool is_null_string() const { return null_string_; }
  bool is_object() const { return is_object_; }
  IUnknown* object() const { return object_; }
  const void* address() const { return address_; }
  bool by_reference() const { return by_reference_; }

 private:
  explicit RecordedArg(VariantHolder value) : value_(std::move(value)) {}
  // |value| as the value a host got at address |p|.
  static RecordedArg ReadThrough(RecordedArg value, const void* p);

  VariantHolder value_;
  bool null_string_ = false;
  bool is_object_ = false;
  bool by_reference_ = false;
  IUnknown* object_ = nullptr;
  const void* address_ = nullptr;
};

struct HostCall {
  std::string operation;
  std::vector<RecordedArg> args;
};

// What an operation answers: its HRESULT and the values it writes into its
// out-parameters, whatever the HRESULT, as a host may do. Out-parameters are
// counted from 0 in the order the operation declares them, its result among
// them. One value is written into every out-parameter; several go one to
// each, and an out-parameter beyond them gets an empty value.
class HostReply {
 public:
  HostReply() = default;
  HostReply(HRESULT hr, const VARIANT& value);
  HostReply(HRESULT hr, std::vector<VariantHolder> outs);

  HRESULT hr() const { return hr_; }

  // Each writes the value of out-parameter |position|, converted to its type.
  void WriteLong(LONG* out, std::size_t position = 0) const;
  void WriteULong(ULONG* out, std::size_t position = 0) const;
  void WriteFloat(float* out, std::size_t position = 0) const;
  void WriteDouble(double* out, std::size_t position = 0) const;
  void WriteBool(VARIANT_BOOL* out, std::size_t position = 0) const;
  // A new BSTR the caller frees; null when the value holds no string.
  void WriteString(BSTR* out, std::size_t position = 0) const;
  // A copy the caller clears.
  void WriteVariant(VARIANT* out, std::size_t position = 0) const;
  // The programmed object with a reference for the caller, or null.
  void WriteObject(IUnknown** out, std::size_t position = 0) const;
  void WriteObject(IDispatch** out, std::size_t position = 0) const;
  // Typed: the object's answer for the interface; an object that does not
  // answer it is handed out as it is, as a host that trusts its types would.
  template <class Interface>
  void WriteObject(Interface** out, std::size_t position = 0) const {
    *out = static_cast<Interface*>(QueryOrPass(Interface::kIID, position));
  }

 private:
  const VARIANT& ValueAt(std::size_t position) const;
  void* QueryOrPass(REFIID iid, std::size_t position) const;

  HRESULT hr_ = S_OK;
  std::vector<VariantHolder> outs_;
};

class HostDouble {
 public:
  HostDouble(const HostDouble&) = delete;
  HostDouble& operator=(const HostDouble&) = delete;
  virtual ~HostDouble();

  // Programs an operation's answer; an operation never programmed answers
  // S_OK with an empty value (0, null string, null object). The value goes
  // into every out-parameter of the operation.
  void SetReply(const std::string& operation, HRESULT hr, const VARIANT& value);
  void SetReply(const std::string& operation, HRESULT hr);
  void SetLong(const std::string& operation, LONG value, HRESULT hr = S_OK);
  void SetDouble(const std::string& operation, double value, HRESULT hr = S_OK);
  void SetBool(const std::string& operation, bool value, HRESULT hr = S_OK);
  void SetString(const std::string& operation, const std::u16string& value, HRESULT hr = S_OK);
  // The double keeps a reference to the object until it is destroyed.
  void SetObject(const std::string& operation, IUnknown* value, HRESULT hr = S_OK);
  // One value for each out-parameter, in the order the operation declares
  // them (its result among them): a result and seven more floats take eight.
  void SetOuts(const std::string& operation, std::vector<VariantHolder> outs, HRESULT hr = S_OK);

  const std::vector<HostCall>& calls() const { return calls_; }
  // The last call of an operation, or null when it was never called.
  const HostCall* LastCall(const std::string& operation) const;
  int CallCount(const std::string& operation) const;
  void ClearCalls() { calls_.clear(); }
  // Drops the programmed replies and the recorded calls, and the references
  // they hold, so that doubles that answer with each other are freed.
  void Forget() {
    replies_.clear();
    calls_.clear();
  }

  virtual ULONG references() const = 0;
  int queries() const { return queries_.load(); }

  // false: the double refuses its own interface, as an object of another
  // class would. It still answers IUnknown, IDispatch and AlsoAnswer ids.
  void AnswerOwnInterface(bool answer) { answer_own_ = answer; }
  void AlsoAnswer(REFIID iid) { extra_.push_back(iid); }

 protected:
  explicit HostDouble(REFIID own);

  const HostReply& Record(const char* operation, std::vector<RecordedArg> args);
  // Counts a query for |iid|: whether the double answers it among its extra
  // ids, or refuses it as its own interface.
  enum class QueryAnswer { kExtra, kRefused, kAsDeclared };
  QueryAnswer Query(REFIID iid);

 private:
  IID own_;
  std::atomic<int> queries_{0};
  bool answer_own_ = true;
  std::vector<IID> extra_;
  std::map<std::string, HostReply> replies_;
  HostReply default_reply_;
  std::vector<HostCall> calls_;
};

// The COM part of every generated double: its interface and that
// interface's bases (IDispatch, IUnknown) as the test programs them. A new
// double holds one reference, its creator's; the last Release deletes it.
template <class Interface>
class DoubleOf : public ComObject<Interface>, public HostDouble {
 public:
  DoubleOf() : HostDouble(kIidOf<Interface>) {}

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    switch (Query(iid)) {
      case QueryAnswer::kExtra:
        if (out == nullptr) return E_POINTER;
        *out = this->identity();
        this->AddRef();
        return S_OK;
      case QueryAnswer::kRefused:
        if (out != nullptr) *out = nullptr;
        return E_NOINTERFACE;
      case QueryAnswer::kAsDeclared:
        break;
    }
    return ComObject<Interface>::QueryInterface(iid, out);
  }
  ULONG references() const override { return ComObject<Interface>::references(); }
};

// Owns one reference to a double: MakeDouble<SlidesDouble>() for a test.
template <class Double>
class DoubleRef {
 public:
  DoubleRef() = default;
  DoubleRef(const DoubleRef&) = delete;
  DoubleRef& operator=(const DoubleRef&) = delete;
  ~DoubleRef() { double_->Forget(); }
  Double* operator->() const { return double_.get(); }
  Double* get() const { return double_.get(); }
  IUnknown* unknown() const { return double_.get(); }

 private:
  const ComRef<Double> double_ = ComRef<Double>::Adopt(new Double);
};

}  // namespace hostom::testing
