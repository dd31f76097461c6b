#include "bridge/ribbon/ribbon_bridge.h"

#include <QByteArray>
#include <QFile>
#include <map>
#include <mutex>

#include "bridge/ribbon/callback_ids.h"
#include "bridge/ribbon/callback_script.h"
#include "bridge/ribbon/com_object.h"
#include "bridge/ribbon/ribbon_results.h"
#include "bridge/service/js_api_service.h"
#include "platform/com/bstr_qstring.h"
#include "platform/com/variant_holder.h"
#include "platform/win32/wide_text.h"

namespace {

// The ribbons alive now, by group key: a key that outlives its ribbon (a
// page or dialog still open after the host released the add-in) names none.
struct LiveRibbons {
  std::mutex lock;
  BrowserGroupKey last_key = kNoBrowserGroup;
  std::map<BrowserGroupKey, ZJSRibbon*> ribbons;
};

LiveRibbons& Live() {
  static LiveRibbons live;
  return live;
}

// A key of its own for a new ribbon, registered as alive.
BrowserGroupKey RegisterLive(ZJSRibbon* ribbon) {
  LiveRibbons& live = Live();
  std::lock_guard guard(live.lock);
  const BrowserGroupKey key = ++live.last_key;
  live.ribbons.emplace(key, ribbon);
  return key;
}

}  // namespace

ZJSRibbon* ZJSRibbon::CreateInstance() { return ZComObject<ZJSRibbon, ZMultiThreadModel>::CreateInstance(); }

ZJSRibbon* ZJSRibbon::AcquireLive(BrowserGroupKey group) {
  LiveRibbons& live = Live();
  std::lock_guard guard(live.lock);
  const auto it = live.ribbons.find(group);
  if (it == live.ribbons.end()) return nullptr;
  it->second->AddRef();
  return it->second;
}

std::shared_ptr<ZPluginStorageImpl> ZJSRibbon::StoreOfLiveRibbon(BrowserGroupKey group) {
  ZJSRibbon* ribbon = AcquireLive(group);
  if (ribbon == nullptr) return nullptr;
  std::shared_ptr<ZPluginStorageImpl> store = ribbon->GetPluginStorage();
  ribbon->Release();
  return store;
}

ZJSRibbon::ZJSRibbon() : group_key_(RegisterLive(this)), client_(new ZCefClient(group_key_)) {}

ZJSRibbon::~ZJSRibbon() {
  {
    LiveRibbons& live = Live();
    std::lock_guard guard(live.lock);
    live.ribbons.erase(group_key_);
  }
  if (ribbon_ui_) ribbon_ui_->Release();
}

STDMETHODIMP ZJSRibbon::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IRibbonExtensibility) {
    *object = static_cast<IRibbonExtensibility*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP ZJSRibbon::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }

STDMETHODIMP ZJSRibbon::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

STDMETHODIMP ZJSRibbon::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (names == nullptr || count == 0 || names[0] == nullptr || ids == nullptr) return E_INVALIDARG;
  ids[0] = RibbonDispIdOf(QStringView(names[0]).toString());
  return S_OK;
}

STDMETHODIMP ZJSRibbon::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) {
  if (params == nullptr || params->cArgs == 0 || params->rgvarg == nullptr) return E_FAIL;
  // rgvarg[0] is the call's last argument; a copy that fails stays empty.
  const VariantHolder argument(params->rgvarg[0]);
  if (argument->vt != VT_DISPATCH || argument->pdispVal == nullptr) return E_FAIL;
  const QString control_id = ControlIdOrKeepRibbonUI(argument->pdispVal);

  PendingRibbonResults& results = PendingRibbonResults::Instance();
  const QString callback = RibbonNameOfDispId(id);
  const RibbonResultToken token = results.Issue(result, browser_id_, callback);
  const std::optional<QString> text = RibbonCallbackScript(callback, control_id, token);
  // The run ends before ExecuteScript returns; a page that is busy drops
  // the text and the result stays as the host passed it.
  if (ZJSApiService* service = GetService(); service && text) {
    service->ExecuteScript(browser_id_, reinterpret_cast<LPCWSTR>(text->utf16()), kDropIfBusy, kForce);
  }
  results.Withdraw(token);
  return S_OK;
}

QString ZJSRibbon::ControlIdOrKeepRibbonUI(IDispatch* argument) {
  IRibbonControl* control = nullptr;
  if (SUCCEEDED(argument->QueryInterface(IID_IRibbonControl, reinterpret_cast<void**>(&control))) && control) {
    BSTR id = nullptr;
    control->get_Id(&id);
    const QString control_id = QStringFromBstr(id);
    SysFreeString(id);
    control->Release();
    return control_id;
  }
  if (ribbon_ui_ == nullptr) {
    IRibbonUI* ui = nullptr;
    if (SUCCEEDED(argument->QueryInterface(IID_IRibbonUI, reinterpret_cast<void**>(&ui)))) ribbon_ui_ = ui;
  }
  return QString();
}

STDMETHODIMP ZJSRibbon::GetCustomUI(BSTR, BSTR* xml) {
  if (xml == nullptr) return E_POINTER;
  QFile file(ribbon_file_);
  if (!file.open(QIODevice::ReadOnly)) return E_FAIL;
  QByteArray bytes = file.readAll();
  const qsizetype zero = bytes.indexOf('\0');
  if (zero >= 0) bytes.truncate(zero);
  const QString text = QString::fromUtf8(bytes);
  BSTR made = BstrFromQString(text);
  if (made == nullptr) return E_OUTOFMEMORY;
  *xml = made;
  return S_OK;
}

void ZJSRibbon::SetRibbonFile(const QString& path, int browser_id) {
  ribbon_file_ = path;
  browser_id_ = browser_id;
}

QString ZJSRibbon::PageFolder() const {
  const qsizetype slash = ribbon_file_.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : ribbon_file_.left(slash + 1);
}

std::shared_ptr<ZPluginStorageImpl> ZJSRibbon::GetPluginStorage() {
  if (!plugin_storage_) plugin_storage_ = std::make_shared<ZPluginStorageImpl>();
  return plugin_storage_;
}
