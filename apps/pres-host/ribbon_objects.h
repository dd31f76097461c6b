// What the host hands to an add-in's ribbon callbacks: the ribbon user
// interface (to the load callback; the bridge invalidates it and activates
// tabs through it) and a control (to every other callback). Both report
// what is done to them. A new object holds its creator's reference.
#pragma once

#include <QString>

#include "host/interfaces/ribbon_interfaces.h"
#include "platform/com/com_object.h"

namespace preshost {

class HostRibbonUI final : public ComObject<IRibbonUI> {
 public:
  explicit HostRibbonUI(const QString& addin) : addin_(addin) {}

  STDMETHODIMP Invalidate() override;
  STDMETHODIMP InvalidateControl(BSTR control_id) override;
  STDMETHODIMP ActivateTab(BSTR tab_id) override;

 private:
  ~HostRibbonUI() override = default;
  QString addin_;
};

class HostRibbonControl final : public ComObject<IRibbonControl> {
 public:
  explicit HostRibbonControl(const QString& id) : id_(id) {}

  STDMETHODIMP get_Id(BSTR* id) override;

 private:
  ~HostRibbonControl() override = default;
  QString id_;
};

}  // namespace preshost
