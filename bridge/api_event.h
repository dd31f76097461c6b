// ZJSApiEvent: the application-event service, which forwards the host
// application's events to the listeners that pages registered through
// window.ApiEvent. The service keeps it once made and, when a page's state is
// dropped, removes that page's listeners.
#pragma once

class ZJSApiEvent {
 public:
  virtual ~ZJSApiEvent() = default;
  // Removes every listener registered by the page of |browser_id|.
  virtual void RemoveListenersOfBrowser(int browser_id) = 0;
};
