/*
 * Connects the host's ribbon calls to an add-in's page. The host reads the ribbon file through
 * GetCustomUI, turns callback names into ids with GetIDsOfNames, then calls Invoke with such an
 * id. Invoke issues a result token, runs a script carrying it in the page browser, and withdraws
 * it before returning. Each ribbon also registers itself in a locked table of living ribbons,
 * through which other code reaches it by group key.
 */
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
  // Keys count upwards and are not handed out again when a ribbon goes, so an old key cannot find
  // a newer ribbon.
  const BrowserGroupKey key = ++live.last_key;
  live.ribbons.emplace(key, ribbon);
  return key;
}

}  // namespace

ZJSRibbon* ZJSRibbon::CreateInstance() { return ZComObject<ZJSRibbon, ZMultiThreadModel>::CreateInstance(); }

// The lock is held until the ComRef is built, so the destructor cannot erase the entry between the
// lookup and that point.
ComRef<ZJSRibbon> ZJSRibbon::AcquireLive(BrowserGroupKey group) {
  LiveRibbons& live = Live();
  std::lock_guard guard(live.lock);
  const auto it = live.ribbons.find(group);
  return it == live.ribbons.end() ? nullptr : ComRef<ZJSRibbon>(it->second);
}

// The returned pointer shares ownership of the store, which therefore stays usable after the
// ribbon reference taken here is dropped.
std::shared_ptr<ZPluginStorageImpl> ZJSRibbon::StoreOfLiveRibbon(BrowserGroupKey group) {
  const ComRef<ZJSRibbon> ribbon = AcquireLive(group);
  return ribbon ? ribbon->GetPluginStorage() : nullptr;
}

// The key is declared before the client in the class and so is initialised first; the client's
// constructor needs it.
ZJSRibbon::ZJSRibbon() : group_key_(RegisterLive(this)), client_(new ZCefClient(group_key_)) {}

// The entry goes first, so that lookups by key find nothing while the members are torn down.
ZJSRibbon::~ZJSRibbon() {
  {
    LiveRibbons& live = Live();
    std::lock_guard guard(live.lock);
    live.ribbons.erase(group_key_);
  }
  ribbon_ui_.Reset();
}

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
  // The token must exist before the script text is built, because the text contains it.
  const RibbonResultToken token = results.Issue(result, browser_id_, callback);
  const std::optional<QString> text = RibbonCallbackScript(callback, control_id, token);
  // The run ends before ExecuteScript returns; a page that is busy drops
  // the text and the result stays as the host passed it.
  if (ZJSApiService* service = GetService(); service && text) {
    service->ExecuteScript(browser_id_, reinterpret_cast<LPCWSTR>(text->utf16()), kDropIfBusy, kForce);
  }
  // Withdrawn on every path from here, also when no script ran: the result VARIANT belongs to the
  // caller, and a late JS2Variant call must not write to it after the return.
  results.Withdraw(token);
  return S_OK;
}

// Asks for the control interface first. A control with id btn1 gives "btn1"; any other object
// gives an empty text, and only the first ribbon user interface seen is kept.
QString ZJSRibbon::ControlIdOrKeepRibbonUI(IDispatch* argument) {
  if (const ComRef<IRibbonControl> control = QueryAs<IRibbonControl>(argument)) {
    BstrHolder id;
    control->get_Id(id.Receive());
    return QStringFromBstr(id.get());
  }
  if (!ribbon_ui_) ribbon_ui_ = QueryAs<IRibbonUI>(argument);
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
  // The output is written only once the string exists, so each failure return leaves it untouched.
  if (made == nullptr) return E_OUTOFMEMORY;
  *xml = made;
  return S_OK;
}

void ZJSRibbon::SetRibbonFile(const QString& path, int browser_id) {
  ribbon_file_ = path;
  browser_id_ = browser_id;
}

// For "/addins/a/ribbon.xml" this gives "/addins/a/"; a path without a slash, or no path yet,
// gives an empty text.
QString ZJSRibbon::PageFolder() const {
  const qsizetype slash = ribbon_file_.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : ribbon_file_.left(slash + 1);
}

std::shared_ptr<ZPluginStorageImpl> ZJSRibbon::GetPluginStorage() {
  if (!plugin_storage_) plugin_storage_ = std::make_shared<ZPluginStorageImpl>();
  return plugin_storage_;
}
