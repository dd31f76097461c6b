// Downloads started by pages. Pages here have no links or downloads, so
// these notifications are never called; the types exist for clients that
// implement the handler.
#pragma once

#include "engine/cef_browser.h"
#include "engine/cef_ref_counted.h"
#include "engine/cef_string.h"
#include "engine/cef_types.h"

class CefDownloadItem : public virtual CefBase {
 public:
  virtual bool IsValid() = 0;
  virtual bool IsInProgress() = 0;
  virtual bool IsComplete() = 0;
  virtual bool IsCanceled() = 0;
  virtual int64 GetTotalBytes() = 0;
  virtual int64 GetReceivedBytes() = 0;
  virtual uint32 GetId() = 0;
  virtual CefString GetURL() = 0;
  virtual CefString GetSuggestedFileName() = 0;
  virtual CefString GetMimeType() = 0;
};

class CefBeforeDownloadCallback : public virtual CefBase {
 public:
  // Starts the download into |download_path|.
  virtual void Continue(const CefString& download_path, bool show_dialog) = 0;
};

class CefDownloadItemCallback : public virtual CefBase {
 public:
  virtual void Cancel() = 0;
};

class CefDownloadHandler : public virtual CefBase {
 public:
  // Before a download starts; it starts only if |callback| is continued.
  virtual void OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> download_item,
                                const CefString& suggested_name, CefRefPtr<CefBeforeDownloadCallback> callback) = 0;
  virtual void OnDownloadUpdated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> download_item,
                                 CefRefPtr<CefDownloadItemCallback> callback) {}
};
