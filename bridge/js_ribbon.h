// ZJSRibbon: an add-in's ribbon object and its identity inside the runtime.
// It is the group key under which the add-in's browsers are registered, owns
// the client of the add-in's hidden page, and knows the add-in's ribbon file
// and page. CreateRibbon makes one per add-in and hands it to the host.
//
// This is the object's minimal form: a reference-counted IDispatch with the
// set-up that CreateRibbon uses; serving the ribbon to the host comes with
// the ribbon bridge.
#pragma once

#include <atomic>
#include <cstddef>

#include <QString>

#include "bridge/cef_client.h"
#include "platform/com/dispatch.h"

class ZJSRibbon : public IDispatch {
 public:
  // A new ribbon holding one reference, in memory of the host's fast
  // allocator; the last Release destroys it and gives the memory back.
  static ZJSRibbon* CreateInstance();

  // IUnknown: IUnknown and IDispatch give this object.
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // IDispatch: not served yet.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argument_error) override;

  // The client of the hidden page, with this ribbon as its group key.
  CefRefPtr<ZCefClient> GetClient() { return client_; }
  // The add-in's ribbon file ("<page folder>/ribbon.xml") and page browser.
  void SetRibbonFile(const QString& path, int browser_id);
  QString ribbon_file() const { return ribbon_file_; }
  int browser_id() const { return browser_id_; }
  // The ribbon file's folder, ending in "/".
  QString PageFolder() const;

  static void* operator new(std::size_t bytes);
  static void operator delete(void* memory, std::size_t bytes);

 private:
  ZJSRibbon();
  virtual ~ZJSRibbon();

  std::atomic<ULONG> ref_count_{1};
  QString ribbon_file_;
  int browser_id_ = -1;
  CefRefPtr<ZCefClient> client_;
};
