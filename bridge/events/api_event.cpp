/*
 * Turns a host event into one script call per listening page. The firing methods map the event id
 * to its name; Fire copies that event's listeners under the lock, releases it, and then builds and
 * runs each call, with a token standing for each host object. A cancellable firing wraps this in a
 * frame on a stack, which SetCancelState writes and FireCancelableEvent reads back afterwards.
 */
#include "bridge/events/api_event.h"

#include <iterator>
#include <string>
#include <utility>

#include "bridge/browsers/browser_registry.h"
#include "bridge/service/js_api_service.h"

namespace {

constexpr char16_t kArgumentCallStart[] = u"window.ApiEvent.CreateApiEventArgObj(";

std::u16string Decimal(int value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

}  // namespace

ZJSApiEvent::ZJSApiEvent(std::map<int, std::u16string> event_names) : event_names_(std::move(event_names)) {}

ZJSApiEvent::~ZJSApiEvent() = default;

void ZJSApiEvent::AddListener(const std::u16string& event, int browser_id, const std::u16string& function) {
  base::AutoLock guard(lock_);
  listeners_[event][browser_id] = function;
}

void ZJSApiEvent::RemoveListener(const std::u16string& event, int browser_id, const std::u16string& function) {
  base::AutoLock guard(lock_);
  const auto event_entry = listeners_.find(event);
  if (event_entry == listeners_.end()) return;
  ListenerMap& pages = event_entry->second;
  const auto page = pages.find(browser_id);
  if (page == pages.end() || page->second != function) return;
  pages.erase(page);
  // An event without listeners loses its entry, so Fire returns at its first lookup.
  if (pages.empty()) listeners_.erase(event_entry);
}

void ZJSApiEvent::GetListener(const std::u16string& event, int browser_id, std::u16string& function) {
  base::AutoLock guard(lock_);
  const auto event_entry = listeners_.find(event);
  if (event_entry == listeners_.end()) return;
  const auto page = event_entry->second.find(browser_id);
  if (page != event_entry->second.end()) function = page->second;
}

void ZJSApiEvent::RemoveListenersOfBrowser(int browser_id) {
  {
    base::AutoLock guard(lock_);
    for (auto it = listeners_.begin(); it != listeners_.end();) {
      it->second.erase(browser_id);
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns and steps
      // forward itself only when the entry stays.
      it = it->second.empty() ? listeners_.erase(it) : std::next(it);
    }
  }
  // Texts that never ran (their page went first) hold no host object.
  PendingEventArgs::Instance().DropBrowser(browser_id);
}

std::u16string ZJSApiEvent::GetEventName(int event_id) const {
  const auto it = event_names_.find(event_id);
  return it == event_names_.end() ? std::u16string() : it->second;
}

int ZJSApiEvent::GetCancelState() const { return cancel_frames_.empty() ? last_cancel_state_ : cancel_frames_.back(); }

void ZJSApiEvent::SetCancelState(int state) {
  if (cancel_frames_.empty()) {
    last_cancel_state_ = state;
  } else {
    // Listeners of one firing share the frame, so a later answer overwrites an earlier one: true
    // and then false ends as false.
    cancel_frames_.back() = state;
  }
}

std::u16string ZJSApiEvent::BuildListenerCall(const std::u16string& function, int browser_id,
                                              const std::vector<EventArg>& args) {
  // The name goes in unescaped and must already be a plain identifier; the script object's
  // AddApiEventListener row checks that.
  std::u16string text = function + u"(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const int token = PendingEventArgs::Instance().Issue(args[i].object, args[i].kind, browser_id);
    if (i > 0) text += u",";
    // For function f and one argument with token 7 and kind number k, the text is
    // f(window.ApiEvent.CreateApiEventArgObj(7,k)); and further arguments follow after a comma.
    // The page hands both numbers back when the call runs.
    text += kArgumentCallStart + Decimal(token) + u"," + Decimal(static_cast<int>(args[i].kind)) + u")";
  }
  return text + u");";
}

void ZJSApiEvent::Fire(const std::u16string& event, const std::vector<EventArg>& args) {
  ListenerMap listeners;
  {
    base::AutoLock guard(lock_);
    const auto it = listeners_.find(event);
    if (it == listeners_.end()) return;
    // A copy: the listeners' runs may change the table, and further events
    // may fire meanwhile.
    listeners = it->second;
  }
  ZJSApiService* service = GetService();
  if (service == nullptr) return;
  for (const auto& [browser_id, function] : listeners) {
    // A page that has closed meanwhile gets no text, so that no argument is
    // issued that nobody would redeem.
    ZJSBrowsersSession* session = service->GetBrowsersSession();
    if (session == nullptr || !session->GetBrowser(browser_id)) continue;
    const std::u16string text = BuildListenerCall(function, browser_id, args);
    service->ExecuteScript(browser_id, text.c_str(), kQueueIfBusy, kForce);
  }
}

void ZJSApiEvent::FireEvent(int event_id, IDispatch* presentation) {
  Fire(GetEventName(event_id), {EventArg{presentation, EventArgKind::kPresentation}});
}

void ZJSApiEvent::FireWindowEvent(int event_id, IDispatch* presentation, IDispatch* window) {
  Fire(GetEventName(event_id),
       {EventArg{presentation, EventArgKind::kPresentation}, EventArg{window, EventArgKind::kDocumentWindow}});
}

void ZJSApiEvent::FireCancelableEvent(int event_id, IDispatch* presentation, VARIANT_BOOL* cancel) {
  // Pushed before the firing so that answers land in this frame. If a listener sets true and a
  // second cancellable event then fires inside the run, that one pushes and pops its own frame,
  // and this one still holds kCancelTrue.
  cancel_frames_.push_back(kCancelNotSet);
  FireEvent(event_id, presentation);
  const int state = cancel_frames_.back();
  cancel_frames_.pop_back();
  // Kept after the frame is gone, for reads of the state outside a firing. This happens even when
  // the host passed no cancel pointer.
  last_cancel_state_ = state;
  if (cancel == nullptr) return;
  if (state == kCancelTrue) *cancel = VARIANT_TRUE;
  if (state == kCancelFalse) *cancel = VARIANT_FALSE;
}
