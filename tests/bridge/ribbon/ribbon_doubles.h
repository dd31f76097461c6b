// Test doubles of the host's ribbon: the ribbon user interface, which
// records what it is asked to do, and a ribbon control with an id. Both
// count their references from 0 and are deleted by their owner.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "host/interfaces/ribbon_interfaces.h"
#include "tests/support/counting_dispatch.h"

namespace ribbon_test {

inline QString FromBSTR(BSTR text) { return text ? QString::fromUtf16(text, SysStringLen(text)) : QString(); }

// Records "Invalidate", "InvalidateControl(id)" and "ActivateTab(id)".
class TestRibbonUI : public CountingDispatchOf<IRibbonUI> {
 public:
  TestRibbonUI() : CountingDispatchOf(0) {}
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

class TestRibbonControl : public CountingDispatchOf<IRibbonControl> {
 public:
  explicit TestRibbonControl(const QString& id) : CountingDispatchOf(0), id_(id) {}
  STDMETHODIMP get_Id(BSTR* id) override {
    if (id == nullptr) return E_POINTER;
    *id = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(id_.utf16()), static_cast<UINT>(id_.size()));
    return S_OK;
  }

 private:
  QString id_;
};

}  // namespace ribbon_test
