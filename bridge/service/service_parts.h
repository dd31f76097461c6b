// The parts of the runtime above the service that the service makes, asks
// and stops: the window object (the engine's application object and the
// window global of every page), the ribbon of each add-in, the office-
// automation add-in's object, and the application-event and task-pane
// services. The library hands the service one set of parts when it creates
// it (bridge/library), so that the service depends on none of them.
#pragma once

#include <string>

#include <QString>

#include "bridge/browsers/page_client.h"
#include "bridge/wrappers/member_table.h"
#include "engine/cef_app.h"
#include "engine/cef_ref_ptr.h"

struct IDispatch;
struct IDockAide;
struct IZJSApiHost;
class ZJSApiEvent;
class ZJSTPService;

// An add-in's ribbon while the service opens the add-in.
class AddinRibbon {
 public:
  // The ribbon as the host gets it; releasing it releases the ribbon.
  virtual IDispatch* AsDispatch() = 0;
  // The client of the add-in's hidden page.
  virtual CefRefPtr<ZCefClient> GetClient() = 0;
  // Where the add-in's ribbon.xml lies, and the id of the page that serves
  // its callbacks.
  virtual void SetRibbonFile(const QString& path, int browser_id) = 0;

 protected:
  ~AddinRibbon() = default;
};

class ServiceParts {
 public:
  virtual ~ServiceParts() = default;

  // The engine's application object for an application whose script
  // function is |function_name|.
  virtual CefRefPtr<CefApp> CreateWindowObject(const std::string& function_name, IDispatch* application,
                                               IZJSApiHost* host) = 0;
  // A new add-in ribbon holding one reference; null when none can be made.
  virtual AddinRibbon* CreateRibbon() = 0;
  // The office-automation add-in's object, or null (renderer thread).
  virtual IDockAide* LoadDockAide(IZJSApiHost* host) = 0;
  // The application-event and task-pane services, made on first use (host
  // thread).
  virtual ZJSApiEvent* GetApiEvent() = 0;
  virtual ZJSTPService* GetTPService() = 0;
  // Forgets a page's state beyond its member tables: its event listeners.
  virtual void DropBrowserState(int browser_id) = 0;
  // At shut-down, while the host is still there: gives back what refers to
  // the host's objects (the event sink, pending event arguments, panes).
  virtual void Shutdown() = 0;
};
