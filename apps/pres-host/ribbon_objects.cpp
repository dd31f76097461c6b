/*
 * Answers an add-in's ribbon calls: the three UI requests only write a log entry naming the add-in
 * and succeed, with no redraw or tab switch here, while a control hands back its stored id.
 */
#include "apps/pres-host/ribbon_objects.h"

#include "apps/pres-host/host_log.h"
#include "platform/com/bstr_qstring.h"

namespace preshost {

STDMETHODIMP HostRibbonUI::Invalidate() {
  Log(QStringLiteral("ribbon"), QStringLiteral("%1: the add-in invalidated its ribbon").arg(addin_));
  return S_OK;
}

STDMETHODIMP HostRibbonUI::InvalidateControl(BSTR control_id) {
  Log(QStringLiteral("ribbon"),
      QStringLiteral("%1: the add-in invalidated control %2").arg(addin_, QStringFromBstr(control_id)));
  return S_OK;
}

STDMETHODIMP HostRibbonUI::ActivateTab(BSTR tab_id) {
  Log(QStringLiteral("ribbon"), QStringLiteral("%1: the add-in activated tab %2").arg(addin_, QStringFromBstr(tab_id)));
  return S_OK;
}

STDMETHODIMP HostRibbonControl::get_Id(BSTR* id) {
  // By COM convention the caller frees the string it receives.
  if (id == nullptr) return E_POINTER;
  *id = BstrFromQString(id_);
  return S_OK;
}

}  // namespace preshost
