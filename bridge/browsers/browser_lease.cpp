/*
 * A null session gives a lease without a browser, so the destructor never touches session_.
 */
#include "bridge/browsers/browser_lease.h"

BrowserLease::BrowserLease(ZJSBrowsersSession* session, int browser_id)
    : session_(session), browser_id_(browser_id), browser_(session ? session->AcquireBrowser(browser_id) : nullptr) {}

BrowserLease::~BrowserLease() {
  if (browser_) session_->ReleaseBrowser(browser_id_);
}
