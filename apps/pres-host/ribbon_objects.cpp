#include "apps/pres-host/ribbon_objects.h"

#include "apps/pres-host/host_log.h"
#include "platform/com/bstr_qstring.h"

namespace preshost {
namespace {

template <class Interface>
HRESULT AnswerQuery(Interface* self, REFIID own, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == own) {
    *object = self;
    self->AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

}  // namespace

STDMETHODIMP HostRibbonUI::QueryInterface(REFIID riid, void** object) {
  return AnswerQuery(this, IID_IRibbonUI, riid, object);
}

STDMETHODIMP_(ULONG) HostRibbonUI::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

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
  Log(QStringLiteral("ribbon"),
      QStringLiteral("%1: the add-in activated tab %2").arg(addin_, QStringFromBstr(tab_id)));
  return S_OK;
}

STDMETHODIMP HostRibbonControl::QueryInterface(REFIID riid, void** object) {
  return AnswerQuery(this, IID_IRibbonControl, riid, object);
}

STDMETHODIMP_(ULONG) HostRibbonControl::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP HostRibbonControl::get_Id(BSTR* id) {
  if (id == nullptr) return E_POINTER;
  *id = BstrFromQString(id_);
  return S_OK;
}

}  // namespace preshost
