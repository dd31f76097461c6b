// The parts every hand-written COM object shares.
//
// ComInterfaces<Interfaces...>: derives from the listed interfaces and
// answers QueryInterface for each of them and for their bases (IDispatch,
// IUnknown). IUnknown (and IDispatch) give the first listed interface that
// derives from it, so the object's identity is the same whatever was asked.
// When one of the interfaces is a dispatch interface, GetTypeInfoCount,
// GetTypeInfo, GetIDsOfNames and Invoke answer E_NOTIMPL (an object that
// answers names overrides the last two). AddRef and Release are left open.
//
// ComObject<Interfaces...>: the same with an atomic reference count. The
// count starts where the constructor says (1: the creator's reference);
// the Release that brings it to 0 calls LastReleased, which deletes the
// object unless a derived class says otherwise.
//
// UncountedComObject<Interfaces...>: the same for an object that lives
// inside another or for the program's life: AddRef and Release return 1.
//
//   class Pane final : public ComObject<_CustomTaskPane> { ... };
//   class Store final : public ComObject<IDispatch, IHostPresentationImpl> { ... };
#pragma once

#include <atomic>
#include <tuple>
#include <type_traits>

#include "platform/com/dispatch.h"

// A reference count changed with interlocked operations: references may be
// taken and dropped on any thread.
class ReferenceCount {
 public:
  explicit ReferenceCount(ULONG initial) : count_(initial) {}
  ReferenceCount(const ReferenceCount&) = delete;
  ReferenceCount& operator=(const ReferenceCount&) = delete;

  // Each gives the new count.
  ULONG Increment() { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
  ULONG Decrement() { return count_.fetch_sub(1, std::memory_order_acq_rel) - 1; }
  ULONG value() const { return count_.load(std::memory_order_relaxed); }
  void Set(ULONG count) { count_.store(count, std::memory_order_relaxed); }

 private:
  std::atomic<ULONG> count_;
};

namespace com_parts {

template <class... Interfaces>
class InterfaceTable : public Interfaces... {
  static_assert(sizeof...(Interfaces) > 0, "a COM object implements at least one interface");
  static_assert((std::is_base_of_v<IUnknown, Interfaces> && ...), "every listed type is a COM interface");
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

 public:
  // E_POINTER for a null |out|; otherwise the interface with a reference
  // added and S_OK, or null and E_NOINTERFACE.
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = FindInterface(iid);
    if (*out == nullptr) return E_NOINTERFACE;
    identity()->AddRef();
    return S_OK;
  }

 protected:
  InterfaceTable() = default;
  ~InterfaceTable() = default;

  // The object's IUnknown.
  IUnknown* identity() { return static_cast<First*>(this); }
  // The object's interface for |iid| without a reference added; null when
  // it has none.
  void* FindInterface(REFIID iid) {
    void* found = nullptr;
    ((found = found != nullptr ? found : Match<Interfaces>(iid)), ...);
    return found;
  }

 private:
  template <class Interface>
  void* Match(REFIID iid) {
    Interface* self = this;
    if (iid == kIidOf<Interface>) return self;
    if constexpr (std::is_base_of_v<IDispatch, Interface>) {
      if (iid == IID_IDispatch) return static_cast<IDispatch*>(self);
    }
    if (iid == IID_IUnknown) return static_cast<IUnknown*>(self);
    return nullptr;
  }
};

// The four IDispatch operations of an object that answers no names.
template <class... Interfaces>
class NamelessDispatch : public InterfaceTable<Interfaces...> {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

 protected:
  NamelessDispatch() = default;
  ~NamelessDispatch() = default;
};

template <class... Interfaces>
using InterfacesOf = std::conditional_t<(std::is_base_of_v<IDispatch, Interfaces> || ...),
                                        NamelessDispatch<Interfaces...>, InterfaceTable<Interfaces...>>;

}  // namespace com_parts

template <class... Interfaces>
class ComInterfaces : public com_parts::InterfacesOf<Interfaces...> {
 protected:
  ComInterfaces() = default;
  ~ComInterfaces() = default;
};

template <class... Interfaces>
class ComObject : public ComInterfaces<Interfaces...> {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  STDMETHODIMP_(ULONG) AddRef() override { return references_.Increment(); }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = references_.Decrement();
    if (left == 0) LastReleased();
    return left;
  }
  ULONG references() const { return references_.value(); }

 protected:
  explicit ComObject(ULONG references = 1) : references_(references) {}
  virtual ~ComObject() = default;
  // The count has reached 0.
  virtual void LastReleased() { delete this; }

 private:
  ReferenceCount references_;
};

template <class... Interfaces>
class UncountedComObject : public ComInterfaces<Interfaces...> {
 public:
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

 protected:
  UncountedComObject() = default;
  ~UncountedComObject() = default;
};
