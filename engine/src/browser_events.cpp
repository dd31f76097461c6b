/*
 * Holds the one listener for browser events of the whole process, behind a mutex, and passes it
 * each reported event.
 */
#include "engine/internal/browser_events.h"

#include <mutex>
#include <utility>

namespace engine {
namespace {

struct BrowserListener {
  std::mutex mutex;
  std::function<void(const CefBrowserEvent&)> listener;
};

BrowserListener& Listener() {
  static BrowserListener* listener = new BrowserListener;  // used until the process ends
  return *listener;
}

}  // namespace

void ReportBrowserEvent(const CefBrowserEvent& event) {
  std::function<void(const CefBrowserEvent&)> listener;
  {
    BrowserListener& state = Listener();
    std::lock_guard lock(state.mutex);
    listener = state.listener;
  }
  // A copy is called, after unlocking, so a listener may set another one without deadlock; the
  // former one can still get an event whose report had already copied it.
  if (listener) listener(event);
}

}  // namespace engine

void CefEngineSetBrowserListener(std::function<void(const CefBrowserEvent&)> listener) {
  engine::BrowserListener& state = engine::Listener();
  std::lock_guard lock(state.mutex);
  state.listener = std::move(listener);
}
