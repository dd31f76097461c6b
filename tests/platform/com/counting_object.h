// A test object that counts its references and answers IUnknown and, when
// asked to, IDispatch. It lives on the test's stack; Release never deletes.
#pragma once

#include <atomic>

#include "platform/com/com.h"

class CountingObject final : public IDispatch {
 public:
  explicit CountingObject(bool answersDispatch = true) : answersDispatch_(answersDispatch) {}

  ULONG references() const { return references_; }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override {
    if (riid == IID_IUnknown || (answersDispatch_ && riid == IID_IDispatch)) {
      *ppvObject = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override { return --references_; }

  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

 private:
  std::atomic<ULONG> references_{1};
  const bool answersDispatch_;
};
