// Test doubles of the host's ribbon: the ribbon user interface, which
// records what it is asked to do, and a ribbon control with an id. Both
// count their references and are deleted by their owner.
#pragma once

#include <QString>
#include <atomic>
#include <string>
#include <vector>

#include "host/interfaces/ribbon_interfaces.h"

namespace ribbon_test {

template <typename Interface>
class CountedDispatch : public Interface {
 public:
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override { return --references_; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  int references() const { return references_; }

 protected:
  // Answers IUnknown, IDispatch and |iid|.
  HRESULT Answer(REFIID riid, const IID& iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == iid) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

 private:
  std::atomic<int> references_{0};
};

inline QString FromBSTR(BSTR text) { return text ? QString::fromUtf16(text, SysStringLen(text)) : QString(); }

// Records "Invalidate", "InvalidateControl(id)" and "ActivateTab(id)".
class TestRibbonUI : public CountedDispatch<IRibbonUI> {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override { return Answer(riid, IID_IRibbonUI, object); }
  STDMETHODIMP Invalidate() override {
    calls_.push_back("Invalidate");
    return S_OK;
  }
  STDMETHODIMP InvalidateControl(BSTR control_id) override {
    calls_.push_back("InvalidateControl(" + FromBSTR(control_id).toStdString() + ")");
    return S_OK;
  }
  STDMETHODIMP ActivateTab(BSTR tab_id) override {
    calls_.push_back("ActivateTab(" + FromBSTR(tab_id).toStdString() + ")");
    return S_OK;
  }
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  std::vector<std::string> calls_;
};

class TestRibbonControl : public CountedDispatch<IRibbonControl> {
 public:
  explicit TestRibbonControl(const QString& id) : id_(id) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override { return Answer(riid, IID_IRibbonControl, object); }
  STDMETHODIMP get_Id(BSTR* id) override {
    if (id == nullptr) return E_POINTER;
    *id = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(id_.utf16()), static_cast<UINT>(id_.size()));
    return S_OK;
  }

 private:
  QString id_;
};

// An object that is neither a control nor a ribbon user interface.
class PlainDispatch : public CountedDispatch<IDispatch> {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override { return Answer(riid, IID_IDispatch, object); }
};

}  // namespace ribbon_test
