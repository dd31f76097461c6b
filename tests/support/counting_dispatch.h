// A test object that counts its references and notes when its count has
// dropped to 0 (it would have been destroyed). Answers IUnknown and IDispatch.
#pragma once

#include <atomic>

#include "platform/com/dispatch.h"

class CountingDispatch final : public IDispatch {
 public:
  explicit CountingDispatch(ULONG initial_references = 1) : references_(initial_references) {}

  ULONG references() const { return references_; }
  // True once a Release brought the count to 0.
  bool reached_zero() const { return reached_zero_; }

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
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
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

 private:
  std::atomic<ULONG> references_;
  std::atomic<bool> reached_zero_{false};
};
