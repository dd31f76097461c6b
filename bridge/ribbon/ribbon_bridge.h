// ZJSRibbon: an add-in's ribbon object. To the host it is the add-in's
// IRibbonExtensibility: it serves the add-in's ribbon file as the custom UI,
// maps the callback names of that UI to dispatch ids (shared by every
// add-in) and turns each callback into a call of the page function of that
// name in the add-in's hidden page, whose value becomes the callback's
// result. It keeps the host's ribbon user interface, handed to the first
// callback whose argument is not a control, for UpdateRibbon and ActivateTab.
//
// Inside the runtime it stands for the add-in: its group key is the one under
// which the add-in's browsers are registered, and it owns the hidden page's
// client and the add-in's plug-in storage. CreateRibbon makes one per add-in
// and hands it to the host.
//
// The host calls it on the host thread.
#pragma once

#include <QString>

#include <memory>

#include "bridge/browsers/browser_registry.h"
#include "bridge/browsers/page_client.h"
#include "bridge/service/service_parts.h"
#include "bridge/storage/plugin_storage.h"
#include "host/interfaces/ribbon_interfaces.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ref.h"

class ZJSRibbon : public ComInterfaces<IRibbonExtensibility>, public AddinRibbon {
 public:
  // A new ribbon holding one reference, in memory of the host's fast
  // allocator (ZComObject); null when there is no memory.
  static ZJSRibbon* CreateInstance();
  // The ribbon whose group key |group| is, while it lives; null for
  // kNoBrowserGroup or a ribbon already destroyed.
  static ComRef<ZJSRibbon> AcquireLive(BrowserGroupKey group);
  // The store of a living ribbon's add-in (where window.PluginStorage
  // looks); null when the group's ribbon is gone.
  static std::shared_ptr<ZPluginStorageImpl> StoreOfLiveRibbon(BrowserGroupKey group);

  // IUnknown (the reference count is the component object's): IUnknown,
  // IDispatch and IRibbonExtensibility give this object.
  // IDispatch: no type information; callback names and calls.
  // The first name's id (shared by every add-in) in ids[0].
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  // A callback: its last argument is the control (or, for the load
  // callback, the ribbon user interface). E_FAIL without an object argument;
  // S_OK otherwise, also when the page function failed or could not run.
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argument_error) override;
  // IRibbonExtensibility: the ribbon file, read anew, decoded as UTF-8 up
  // to its first zero byte. E_FAIL when it cannot be read.
  STDMETHODIMP GetCustomUI(BSTR ribbon_id, BSTR* xml) override;

  // The add-in's group key, never kNoBrowserGroup and never another
  // ribbon's.
  BrowserGroupKey group_key() const { return group_key_; }
  // AddinRibbon: the ribbon as IRibbonExtensibility; the client of the
  // hidden page, registering under this ribbon's key; the add-in's ribbon
  // file ("<page folder>/ribbon.xml") and page browser.
  IDispatch* AsDispatch() override { return static_cast<IRibbonExtensibility*>(this); }
  CefRefPtr<ZCefClient> GetClient() override { return client_; }
  void SetRibbonFile(const QString& path, int browser_id) override;
  QString ribbon_file() const { return ribbon_file_; }
  int browser_id() const { return browser_id_; }
  // The ribbon file's folder, ending in "/".
  QString PageFolder() const;
  // The host's ribbon user interface, no reference added; null until the
  // host has handed it over.
  IRibbonUI* GetRibbonUI() const { return ribbon_ui_.get(); }
  // The add-in's plug-in storage, made on first use (host thread).
  std::shared_ptr<ZPluginStorageImpl> GetPluginStorage();

 protected:
  ZJSRibbon();
  virtual ~ZJSRibbon();
  // Run once after construction; does nothing.
  HRESULT FinalConstruct() { return S_OK; }

 private:
  // The id of the control |argument| is; empty when it is none, and then,
  // while none is kept, |argument|'s ribbon user interface is kept.
  QString ControlIdOrKeepRibbonUI(IDispatch* argument);

  const BrowserGroupKey group_key_;
  QString ribbon_file_;
  int browser_id_ = -1;
  ComRef<IRibbonUI> ribbon_ui_;
  CefRefPtr<ZCefClient> client_;
  std::shared_ptr<ZPluginStorageImpl> plugin_storage_;
};
