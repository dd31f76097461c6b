// What the browser clients need of the one who owns the browser registry (the
// service): the registry their browsers join and leave, and the closing flag
// that a browser sets while it closes. The service makes itself the one owner
// when it starts.
#pragma once

class ZJSBrowsersSession;

class BrowserOwner {
 public:
  // The registry, without a reference; null before it is made.
  virtual ZJSBrowsersSession* GetBrowsersSession() = 0;
  virtual void SetClosingFlag(bool closing) = 0;

 protected:
  ~BrowserOwner() = default;
};

// The owner, or null before the service has started. Any thread.
BrowserOwner* GetBrowserOwner();
void SetBrowserOwner(BrowserOwner* owner);
