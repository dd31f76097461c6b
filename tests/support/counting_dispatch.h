// The reference-counting test double: a COM object of Interface that counts
// its references and notes when a Release brought the count to 0 (when it
// would have been destroyed). It answers IUnknown, IDispatch when Interface
// is a dispatch interface, and its own id when it is given one. Release never
// deletes: the object lives where its test put it, or a class built on it
// deletes itself.
//
//   CountingDispatch object;                  // an IDispatch, one reference
//   CountingUnknownOf<IUnknown> plain;        // answers IUnknown only
//   class TestRibbonUI : public CountingDispatchOf<IRibbonUI> { ... };
#pragma once

#include <atomic>
#include <type_traits>

#include "platform/com/dispatch.h"

template <class Interface>
class CountingUnknownOf : public Interface {
 public:
  // |references|: the count it starts with (1: its maker's); |own|: an
  // interface id it answers besides IUnknown (and IDispatch).
  explicit CountingUnknownOf(ULONG references = 1, const IID& own = IID_IUnknown)
      : references_(references), own_(own) {}
  CountingUnknownOf(const CountingUnknownOf&) = delete;
  CountingUnknownOf& operator=(const CountingUnknownOf&) = delete;

  ULONG references() const { return references_; }
  // True once a Release brought the count to 0.
  bool reached_zero() const { return reached_zero_; }

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == own_ || (kIsDispatch && riid == IID_IDispatch)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --references_;
    if (left == 0) reached_zero_ = true;
    return left;
  }

 private:
  static constexpr bool kIsDispatch = std::is_base_of_v<IDispatch, Interface>;

  std::atomic<ULONG> references_;
  std::atomic<bool> reached_zero_{false};
  const IID own_;
};

// The same for a dispatch interface, whose dispatch methods answer E_NOTIMPL.
template <class Interface>
class CountingDispatchOf : public CountingUnknownOf<Interface> {
 public:
  using CountingUnknownOf<Interface>::CountingUnknownOf;

  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
};

using CountingDispatch = CountingDispatchOf<IDispatch>;
