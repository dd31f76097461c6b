// What the host hands to an add-in's ribbon callbacks: the ribbon user
// interface (to the load callback; the bridge invalidates it and activates
// tabs through it) and a control (to every other callback). Both report
// what is done to them.
#pragma once

#include <QString>

#include <atomic>

#include "host/interfaces/ribbon_interfaces.h"

namespace preshost {

class HostRibbonUI : public IRibbonUI {
 public:
  explicit HostRibbonUI(const QString& addin) : addin_(addin) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP Invalidate() override;
  STDMETHODIMP InvalidateControl(BSTR control_id) override;
  STDMETHODIMP ActivateTab(BSTR tab_id) override;

 private:
  virtual ~HostRibbonUI() = default;
  QString addin_;
  std::atomic<ULONG> references_{1};
};

class HostRibbonControl : public IRibbonControl {
 public:
  explicit HostRibbonControl(const QString& id) : id_(id) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP get_Id(BSTR* id) override;

 private:
  virtual ~HostRibbonControl() = default;
  QString id_;
  std::atomic<ULONG> references_{1};
};

}  // namespace preshost
