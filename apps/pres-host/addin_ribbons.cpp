/*
 * Opens add-in folders as hidden pages through the bridge service and works their ribbons by
 * late-bound IDispatch calls. Load adds one entry to addins_ for each page that opens, together
 * with the layout read from its custom UI. PrintRibbons and Press take callback names from that
 * stored layout and send them through Call, which turns the result into text. Lookups go by add-in
 * name and control id, and MissingTarget words the reason when one of them leads nowhere.
 */
#include "apps/pres-host/addin_ribbons.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

#include "apps/pres-host/host_log.h"
#include "apps/pres-host/ribbon_objects.h"
#include "bridge/service/izjs_api_service.h"
#include "host/interfaces/ribbon_interfaces.h"
#include "platform/com/bstr_qstring.h"
#include "platform/com/variant_holder.h"

namespace preshost {
namespace {

// Gives an empty string both for an empty variant and for one that cannot be converted to text, so
// a caller cannot tell the two apart.
QString VariantText(const VARIANT& value) {
  if (value.vt == VT_EMPTY) return QString();
  VariantHolder text;
  if (FAILED(VariantChangeType(text.get(), &value, 0, VT_BSTR))) return QString();
  return QStringFromBstr(text->bstrVal);
}

}  // namespace

AddinRibbons::~AddinRibbons() { Clear(); }

void AddinRibbons::Clear() { addins_.clear(); }

bool AddinRibbons::Load(const QString& folder) {
  // Cleaning the path drops a trailing slash, which would otherwise leave fileName() empty:
  // "addins/agenda/" becomes ".../addins/agenda", giving the parent ".../addins/" and the name
  // "agenda".
  const QFileInfo info(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
  // The bridge joins the add-ins folder and the name without a separator.
  const QString parent = info.path() + QLatin1Char('/');
  const QString name = info.fileName();
  if (!QFileInfo::exists(info.filePath() + QStringLiteral("/index.html"))) {
    Log(QStringLiteral("host"), QStringLiteral("%1 holds no add-in page (index.html)").arg(info.filePath()));
    return false;
  }
  ComRef<IDispatch> ribbon;
  const int browser_id = service_.CreateRibbon(WideFromQString(parent), WideFromQString(name), ribbon.Receive());
  // A negative id means that the page did not open. Nothing has been stored by then, so the
  // add-ins loaded earlier stay as they were.
  if (browser_id < 0) {
    Log(QStringLiteral("host"), QStringLiteral("could not open the add-in %1").arg(info.filePath()));
    return false;
  }
  LoadedAddin addin;
  addin.name = name;
  addin.browser_id = browser_id;
  addin.ribbon = std::move(ribbon);
  Log(QStringLiteral("host"), QStringLiteral("loaded add-in %1 (page %2)").arg(name).arg(browser_id));

  // The custom UI is optional: when the ribbon lacks this interface, or GetCustomUI fails, the
  // add-in still loads and keeps its default layout.
  if (const ComRef<IRibbonExtensibility> extensibility = addin.ribbon.Query<IRibbonExtensibility>()) {
    const BstrHolder ribbon_id = BstrHolder::Adopt(SysAllocString(u"Presentation.Main"));
    BstrHolder xml;
    if (SUCCEEDED(extensibility->GetCustomUI(ribbon_id.get(), xml.Receive()))) {
      addin.layout = ReadRibbonLayout(QStringFromBstr(xml.get()));
      // Text that is not well formed is only logged; the add-in is kept with whatever layout the
      // reader returned.
      if (!addin.layout.error.isEmpty()) {
        Log(QStringLiteral("ribbon"),
            QStringLiteral("%1: the custom UI is not well formed: %2").arg(name, addin.layout.error));
      }
    } else {
      Log(QStringLiteral("ribbon"), QStringLiteral("%1: no custom UI").arg(name));
    }
  }
  // The entry is stored before the load callback runs, so Find already knows the add-in by then.
  // The local is moved from here, which is why the code below goes through back().
  addins_.push_back(std::move(addin));

  if (!addins_.back().layout.on_load.isEmpty()) {
    const auto ribbon_ui = ComRef<HostRibbonUI>::Adopt(new HostRibbonUI(name));
    Call(addins_.back(), addins_.back().layout.on_load, ribbon_ui.get());
  }
  return true;
}

// Gives nothing when there is no ribbon or callback name, when the ribbon does not know the name,
// when the call fails or when it returns an empty variant. A result that has no text form comes
// back as an empty string instead.
std::optional<QString> AddinRibbons::Call(const LoadedAddin& addin, const QString& callback, IDispatch* argument) {
  if (!addin.ribbon || callback.isEmpty()) return std::nullopt;
  Log(QStringLiteral("ribbon"), QStringLiteral("%1: callback %2").arg(addin.name, callback));
  LPOLESTR names[] = {const_cast<LPOLESTR>(WideFromQString(callback))};
  DISPID id = 0;
  if (FAILED(addin.ribbon->GetIDsOfNames(IID_NULL, names, 1, 0, &id))) return std::nullopt;
  // The argument is lent, not given: this plain VARIANT is never cleared, so the caller's
  // reference has to last until Invoke returns.
  VARIANT arguments[1];
  VariantInit(&arguments[0]);
  arguments[0].vt = VT_DISPATCH;
  arguments[0].pdispVal = argument;
  DISPPARAMS params{arguments, nullptr, 1, 0};
  VariantHolder result;
  const HRESULT hr = addin.ribbon->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result.get(), nullptr, nullptr);
  if (FAILED(hr) || result->vt == VT_EMPTY) return std::nullopt;
  return VariantText(*result);
}

void AddinRibbons::PrintRibbons() {
  for (const LoadedAddin& addin : addins_) {
    Log(QStringLiteral("ribbon"), QStringLiteral("%1:").arg(addin.name));
    for (const RibbonControl& control : addin.layout.controls) {
      QString label = control.label;
      const QString get_label = control.callbacks.value(QStringLiteral("getLabel"));
      if (!get_label.isEmpty()) {
        const auto argument = ComRef<HostRibbonControl>::Adopt(new HostRibbonControl(control.id));
        // The label from the layout stays when the callback gives nothing; an answer that is an
        // empty string does replace it.
        if (std::optional<QString> answer = Call(addin, get_label, argument.get())) label = *answer;
      }
      // Nesting shows as indentation: depth 0 gets two spaces, depth 2 gets six.
      QString line = QString(2 + 2 * control.depth, QLatin1Char(' ')) +
                     QStringLiteral("%1 %2 \"%3\"").arg(control.kind, control.id, label);
      if (control.callbacks.contains(QStringLiteral("onAction"))) {
        line += QStringLiteral("  (press: %1:%2)").arg(addin.name, control.id);
      }
      Log(QStringLiteral("ribbon"), line);
    }
  }
}

// Names are compared exactly, and of two add-ins with the same folder name the first one loaded is
// found. The pointer leads into addins_, so it must not be kept across a Load or Clear.
const LoadedAddin* AddinRibbons::Find(const QString& addin) const {
  for (const LoadedAddin& loaded : addins_) {
    if (loaded.name == addin) return &loaded;
  }
  return nullptr;
}

namespace {

// The control |id| of |addin| with an action, or null.
const RibbonControl* PressableControl(const LoadedAddin& addin, const QString& id) {
  for (const RibbonControl& control : addin.layout.controls) {
    // The first control with this id decides; when it has no action, later ones with the same id
    // are not tried.
    if (control.id == id) return control.callbacks.value(QStringLiteral("onAction")).isEmpty() ? nullptr : &control;
  }
  return nullptr;
}

}  // namespace

QString AddinRibbons::MissingTarget(const QString& addin_name, const QString& control_id) const {
  const LoadedAddin* addin = Find(addin_name);
  if (addin == nullptr) return QStringLiteral("no add-in named %1").arg(addin_name);
  if (!control_id.isEmpty() && PressableControl(*addin, control_id) == nullptr) {
    return QStringLiteral("%1 has no control %2 to press").arg(addin_name, control_id);
  }
  return QString();
}

bool AddinRibbons::Press(const QString& addin_name, const QString& control_id) {
  if (const QString missing = MissingTarget(addin_name, control_id); !missing.isEmpty()) {
    Log(QStringLiteral("host"), missing);
    return false;
  }
  // For a control id that is not empty, an empty answer from MissingTarget means that both lookups
  // here succeed. An empty id skips the control check there, so callers must pass a real one, as
  // splitting ADDIN:CONTROL ensures.
  const LoadedAddin& addin = *Find(addin_name);
  const RibbonControl& control = *PressableControl(addin, control_id);
  Log(QStringLiteral("ribbon"), QStringLiteral("pressed %1:%2").arg(addin_name, control_id));
  const auto argument = ComRef<HostRibbonControl>::Adopt(new HostRibbonControl(control.id));
  // The callback's result is dropped, so true means that the control was found and its callback
  // attempted, not that the callback succeeded.
  Call(addin, control.callbacks.value(QStringLiteral("onAction")), argument.get());
  return true;
}

}  // namespace preshost
