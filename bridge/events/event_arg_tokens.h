// PendingEventArgs: the host objects that an application event hands to its
// listeners, each under an EventArgToken until the listener's page redeems
// it. A listener's script text names its arguments by token only
// ("window.ApiEvent.CreateApiEventArgObj(<token>,<kind>)"), so no page ever
// sees or hands back an address.
//
// - Tokens are positive, issued in increasing order, never 0, and name one
//   object for one page: only that page redeems it, once, with the kind it
//   was issued with.
// - An entry holds one reference to its object until it is redeemed or its
//   page's entries are dropped (the page's context was released or its
//   browser closed), or every entry is dropped when the service shuts down.
//
// Issued on the host thread, redeemed on the renderer thread, dropped on
// whichever thread cleans a page up: every operation takes the table's lock.
// The table is never destroyed: at unload the host objects an entry could
// still hold may be gone, so nothing is released then.
#pragma once

#include <map>

#include "engine/base/lock.h"
#include "platform/com/com_ref.h"

// Which wrapper a redeemed object becomes.
enum class EventArgKind : int {
  kPresentation = 1,
  kDocumentWindow = 2,
};

class PendingEventArgs {
 public:
  // The process's table.
  static PendingEventArgs& Instance();

  PendingEventArgs() = default;
  PendingEventArgs(const PendingEventArgs&) = delete;
  PendingEventArgs& operator=(const PendingEventArgs&) = delete;

  // A new token for |object| (a reference is taken) for the page of
  // |browser_id|.
  int Issue(IUnknown* object, EventArgKind kind, int browser_id);
  // The object of |token| with the entry's reference; the entry is gone.
  // Null (nothing changes) when the token is not pending, was issued with
  // another kind or for another page.
  ComRef<IUnknown> Redeem(int token, int kind, int browser_id);
  // Drops the entries of one page, or every entry, releasing their objects.
  void DropBrowser(int browser_id);
  void DropAll();

  // Entries pending now.
  int PendingCount();

 private:
  struct Entry {
    ComRef<IUnknown> object;
    EventArgKind kind;
    int browser_id;
  };

  base::Lock lock_;
  std::map<int, Entry> entries_;
  int last_token_ = 0;
};
