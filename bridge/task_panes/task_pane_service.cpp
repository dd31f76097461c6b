#include "bridge/task_panes/task_pane_service.h"

#include <cstdint>
#include <utility>

#include "bridge/service/host_application.h"
#include "bridge/task_panes/task_pane_client.h"
#include "platform/win32/wide_text.h"

namespace {

// The host's id of a pane: the low 32 bits of its pointer. It stays between
// the runtime and the host; pages see ids of TaskPaneIds.
int HostPaneId(_CustomTaskPane* pane) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(pane)); }

}  // namespace

ZJSTPService::ZJSTPService() = default;

// Panes still held are not released here: at unload the host that made them
// may be gone (ForgetPanes gives them back while it is there).
ZJSTPService::~ZJSTPService() {
  for (PaneSink& kept : pane_sinks_) static_cast<void>(kept.pane.Detach());
}

int STDMETHODCALLTYPE ZJSTPService::ConsumerCall(void*) { return 0; }

IZJSCTPFactory* ZJSTPService::CurrentFactory() { return CurrentFactory(false); }

IZJSCTPFactory* ZJSTPService::CurrentFactory(bool ask) {
  ZxMainWindow* window = CurrentMainWindow();
  if (window == nullptr) return nullptr;
  auto it = factories_.find(window);
  if (it != factories_.end() && it->second.window.isNull()) {
    // A window that has been destroyed had this address.
    factories_.erase(it);
    it = factories_.end();
  }
  if (it == factories_.end()) {
    if (!ask) return nullptr;
    IZJSCTPFactory* factory = window->loadJSCustomTaskPane(this, true);
    it = factories_.emplace(window, WindowFactory{QPointer<ZxMainWindow>(window), factory}).first;
  }
  return it->second.factory;
}

_CustomTaskPane* ZJSTPService::CreateTaskPane(BrowserGroupKey group, const QString& url, const QString& title) {
  IZJSCTPFactory* factory = CurrentFactory(true);
  if (factory == nullptr) return nullptr;
  ReleaseSinksOfGonePanes();
  CefRefPtr<ZTPCefHandler> handler = new ZTPCefHandler(group);
  ComRef<_CustomTaskPane> made;
  factory->CreatePane(WideFromQString(url), WideFromQString(title), handler.get(), made.Receive());
  // Without a pane nothing calls the sink; the engine keeps it while it has
  // a browser to serve.
  if (!made) return nullptr;
  _CustomTaskPane* pane = made.get();
  // The reference CreatePane handed over stays with the sink.
  pane_sinks_.push_back(PaneSink{handler, std::move(made)});
  pane_ids_.Register(pane);
  return pane;
}

_CustomTaskPane* ZJSTPService::GetTaskPane(int id) {
  IZJSCTPFactory* factory = CurrentFactory();
  _CustomTaskPane* pane = pane_ids_.Find(id);
  if (factory == nullptr || pane == nullptr) return nullptr;
  // The pane counts only while the factory still knows it.
  ComRef<_CustomTaskPane> known;
  factory->GetPaneById(HostPaneId(pane), known.Receive());
  return known == pane ? pane : nullptr;
}

void ZJSTPService::DeleteTaskPane(_CustomTaskPane* pane) {
  if (IZJSCTPFactory* factory = CurrentFactory()) factory->RemovePane(pane);
  pane_ids_.Forget(pane);
  ReleaseSinksOfGonePanes();
}

void ZJSTPService::ForgetPanes() {
  pane_ids_.ForgetAll();
  ReleaseSinksOfGonePanes();
  // The references to the host's panes go back while the host is there;
  // the sinks of the panes it still has stay for the process's life.
  for (PaneSink& kept : pane_sinks_) kept.pane.Reset();
}

void ZJSTPService::ReleaseSinksOfGonePanes() {
  for (auto it = pane_sinks_.begin(); it != pane_sinks_.end();) {
    if (it->pane == nullptr) {
      ++it;
      continue;
    }
    // What the pane's count is now: AddRef and Release give it.
    it->pane->AddRef();
    if (it->pane->Release() > 1) {
      ++it;
      continue;
    }
    // The pane goes first, then its sink.
    const PaneSink gone = std::move(*it);
    it = pane_sinks_.erase(it);
  }
}
