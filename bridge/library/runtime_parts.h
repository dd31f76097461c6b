// The runtime's own parts above the service (ServiceParts): the window
// object, add-in ribbons, the office-automation add-in, the application-event
// service and the task-pane service.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "bridge/service/service_parts.h"

class RuntimeParts : public ServiceParts {
 public:
  RuntimeParts();
  ~RuntimeParts() override;

  CefRefPtr<CefApp> CreateWindowObject(const std::string& function_name, IDispatch* application,
                                       IZJSApiHost* host) override;
  AddinRibbon* CreateRibbon() override;
  IDockAide* LoadDockAide(IZJSApiHost* host) override;
  ZJSApiEvent* GetApiEvent() override;
  ZJSTPService* GetTPService() override;
  void DropBrowserState(int browser_id) override;
  void Shutdown() override;

 private:
  // Made on the host thread, read where pages are cleaned up.
  std::shared_ptr<ZJSApiEvent> api_event_service_;
  std::mutex api_event_service_lock_;
  std::shared_ptr<ZJSTPService> task_pane_service_;
};
