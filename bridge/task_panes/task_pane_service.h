// ZJSTPService: the runtime's side of the host's custom task panes. It asks
// each main window once for its pane factory (handing itself over as the
// window's IZJSCustomTaskPaneConsumer), creates panes with a notification
// sink (ZTPCefHandler) each, finds panes by the ids pages see, and removes
// them. Made on first use by the service (GetTPService).
//
// Host thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <map>
#include <vector>

#include "bridge/browsers/browser_registry.h"
#include "bridge/task_panes/task_pane_ids.h"
#include "engine/cef_ref_ptr.h"
#include "host/interfaces/task_pane_interfaces.h"

class ZTPCefHandler;
class ZxMainWindow;

class ZJSTPService final : public IZJSCustomTaskPaneConsumer {
 public:
  ZJSTPService();
  ~ZJSTPService();
  ZJSTPService(const ZJSTPService&) = delete;
  ZJSTPService& operator=(const ZJSTPService&) = delete;

  // IZJSCustomTaskPaneConsumer
  int STDMETHODCALLTYPE ConsumerCall(void* argument) override;

  // A new pane of the current main window showing |url|, its browser
  // registered under |group|; borrowed (the factory keeps it), or null when
  // the window has no factory or the factory made none.
  _CustomTaskPane* CreateTaskPane(BrowserGroupKey group, const QString& url, const QString& title);
  // The live pane that |id| names, borrowed; null for any other value.
  _CustomTaskPane* GetTaskPane(int id);
  // Has the current main window's factory forget |pane|.
  void DeleteTaskPane(_CustomTaskPane* pane);
  // The current main window's factory, or null when none was asked for yet.
  IZJSCTPFactory* CurrentFactory();
  // The id that pages see for |pane|; 0 for a pane that is not registered
  // (never created here, or deleted).
  int PaneId(_CustomTaskPane* pane) const { return pane_ids_.IdOf(pane); }
  // Gives back the panes the ids hold (the service is shutting down).
  void ForgetPanes() { pane_ids_.ForgetAll(); }

 private:
  struct WindowFactory {
    QPointer<ZxMainWindow> window;  // null once the window is destroyed
    IZJSCTPFactory* factory;        // may be null; never released
  };

  // The factory of the current main window, asked for once when |ask|.
  IZJSCTPFactory* CurrentFactory(bool ask);

  std::map<ZxMainWindow*, WindowFactory> factories_;
  TaskPaneIds pane_ids_;
  // The host calls a pane's sink, without references, for as long as the
  // pane lives: every sink handed out is kept for the service's life.
  std::vector<CefRefPtr<ZTPCefHandler>> notification_sinks_;
};
