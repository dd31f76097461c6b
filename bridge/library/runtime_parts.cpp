/*
 * Supplies the parts the service asks for: most calls create an object or hand back one held here.
 * The application-event service and the task-pane service are made on first request and kept. Only
 * the event service has a lock, as page clean-up reads it too; calls into it and its destruction
 * happen with the lock released.
 */
#include "bridge/library/runtime_parts.h"

#include "bridge/events/api_event_pres.h"
#include "bridge/events/event_arg_tokens.h"
#include "bridge/ribbon/ribbon_bridge.h"
#include "bridge/storage/plugin_store_source.h"
#include "bridge/task_panes/task_pane_service.h"
#include "bridge/window/dock_aide.h"
#include "bridge/window/window_object.h"

// window.PluginStorage finds its add-in's store through the add-in's ribbon.
RuntimeParts::RuntimeParts() { SetPluginStoreSource(&ZJSRibbon::StoreOfLiveRibbon); }

RuntimeParts::~RuntimeParts() = default;

CefRefPtr<CefApp> RuntimeParts::CreateWindowObject(const std::string& function_name, IDispatch* application,
                                                   IZJSApiHost* host) {
  return new ZJSCommonGlobal(function_name, application, host);
}

AddinRibbon* RuntimeParts::CreateRibbon() { return ZJSRibbon::CreateInstance(); }

IDockAide* RuntimeParts::LoadDockAide(IZJSApiHost* host) { return LoadDockAideObject(host); }

ZJSApiEvent* RuntimeParts::GetApiEvent() {
  {
    std::lock_guard guard(api_event_service_lock_);
    if (api_event_service_) return api_event_service_.get();
  }
  // Made outside the lock (its sink connects to the host); only the host
  // thread makes it.
  std::shared_ptr<ZJSApiEvent> made = std::make_shared<ZJSApiEvent_Pres>();
  // The lock is taken again only to publish the finished object, so DropBrowserState sees either
  // null or a complete service.
  std::lock_guard guard(api_event_service_lock_);
  api_event_service_ = std::move(made);
  return api_event_service_.get();
}

ZJSTPService* RuntimeParts::GetTPService() {
  if (!task_pane_service_) task_pane_service_ = std::make_shared<ZJSTPService>();
  return task_pane_service_.get();
}

void RuntimeParts::DropBrowserState(int browser_id) {
  // This copy keeps the service alive through the call below, even if Shutdown empties the member
  // meanwhile.
  std::shared_ptr<ZJSApiEvent> events;
  {
    std::lock_guard guard(api_event_service_lock_);
    events = api_event_service_;
  }
  if (events) events->RemoveListenersOfBrowser(browser_id);
}

void RuntimeParts::Shutdown() {
  // The event service disconnects its sink as it goes.
  std::shared_ptr<ZJSApiEvent> events;
  {
    std::lock_guard guard(api_event_service_lock_);
    // After the swap the member is null, so the reset below runs outside the lock.
    events.swap(api_event_service_);
  }
  events.reset();
  PendingEventArgs::Instance().DropAll();
  if (task_pane_service_) task_pane_service_->ForgetPanes();
}
