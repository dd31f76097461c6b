// ZJSApiEvent: the application-event service. It keeps the listeners that
// pages register through window.ApiEvent (one function name per event and
// page) and, when the host raises an event, runs a call of each listener as
// a script run of its own in the listener's page. The listener's arguments
// are named in its script text by EventArgTokens only.
//
// The derived ZJSApiEvent_Pres names the presentation host's events and
// connects the sink that receives them. The service owns the one object
// (GetApiEvent) and, when a page's state is dropped, removes that page's
// listeners.
//
// Threads: firing, the listener methods and the cancel state run on the
// host thread; RemoveListenersOfBrowser also runs where pages are cleaned up
// (renderer or engine UI thread), so the listener table has a lock, held
// only while the table is read or changed, never while a listener runs.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "bridge/events/event_arg_tokens.h"
#include "engine/base/lock.h"
#include "platform/com/dispatch.h"

class ZJSApiEvent {
 public:
  enum CancelState : int {
    kCancelNotSet = 0,
    kCancelFalse = 1,
    kCancelTrue = 2,
  };

  // One host object that a firing hands to its listeners.
  struct EventArg {
    IUnknown* object;
    EventArgKind kind;
  };

  // |event_names|: event id -> name, the events this host raises.
  explicit ZJSApiEvent(std::map<int, std::u16string> event_names = {});
  virtual ~ZJSApiEvent();
  ZJSApiEvent(const ZJSApiEvent&) = delete;
  ZJSApiEvent& operator=(const ZJSApiEvent&) = delete;

  // Stores |function| as the page's listener of |event| (replacing the
  // page's earlier one).
  virtual void AddListener(const std::u16string& event, int browser_id, const std::u16string& function);
  // Removes the page's listener of |event| when it is exactly |function|;
  // other pages' listeners stay.
  virtual void RemoveListener(const std::u16string& event, int browser_id, const std::u16string& function);
  // Copies the page's listener of |event| into |function|; unchanged when
  // there is none.
  virtual void GetListener(const std::u16string& event, int browser_id, std::u16string& function);

  // Forgets every listener of the page, and the event arguments still
  // pending for it.
  void RemoveListenersOfBrowser(int browser_id);
  // The event's name; empty for an id that names no event.
  std::u16string GetEventName(int event_id) const;

  // The cancel state of the innermost cancellable firing in progress; with
  // none in progress, that of the last one that ended (or the last value
  // set outside any firing).
  int GetCancelState() const;
  void SetCancelState(int state);

  // Runs every listener of |event| with |args|, in increasing browser id.
  void Fire(const std::u16string& event, const std::vector<EventArg>& args);
  void FireEvent(int event_id, IDispatch* presentation);
  void FireWindowEvent(int event_id, IDispatch* presentation, IDispatch* window);
  // Fires with a cancel state of its own and writes a listener's answer into
  // |cancel|; when no listener answers, |cancel| keeps the host's value.
  void FireCancelableEvent(int event_id, IDispatch* presentation, VARIANT_BOOL* cancel);

 private:
  using ListenerMap = std::map<int, std::u16string>;  // browser id -> function

  // The script text that calls |function| in the page of |browser_id|,
  // issuing one token per argument.
  static std::u16string BuildListenerCall(const std::u16string& function, int browser_id,
                                          const std::vector<EventArg>& args);

  std::unordered_map<std::u16string, ListenerMap> listeners_;
  base::Lock lock_;
  const std::map<int, std::u16string> event_names_;
  // One cancel state per cancellable firing in progress, innermost last, so
  // that an event fired while another one's listeners run keeps its own.
  std::vector<int> cancel_frames_;
  int last_cancel_state_ = kCancelNotSet;
};
