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
  void ForgetPanes();
  // The sinks kept for panes that may still call them, for tests of leaks.
  int KeptSinkCount() const { return static_cast<int>(pane_sinks_.size()); }

 private:
  struct WindowFactory {
    QPointer<ZxMainWindow> window;  // null once the window is destroyed
    IZJSCTPFactory* factory;        // may be null; never released
  };

  // The factory of the current main window, asked for once when |ask|.
  IZJSCTPFactory* CurrentFactory(bool ask);
  // Lets go of the sinks whose panes nobody else holds any more.
  void ReleaseSinksOfGonePanes();

  std::map<ZxMainWindow*, WindowFactory> factories_;
  TaskPaneIds pane_ids_;
  // The host calls a pane's sink, without references, for as long as the
  // pane lives: each sink is kept with a reference to its pane. Once that
  // reference is the pane's last (the host, the ids and the pages' wrappers
  // have all let go), nothing can call the sink any more and both go, the
  // pane first, since a pane may still call its sink as it goes. At
  // shutdown the panes' references go back to the host; the sinks of panes
  // it still has stay for the process's life.
  // Members in this order, so that the pane goes before its sink.
  struct PaneSink {
    CefRefPtr<ZTPCefHandler> sink;
    ComRef<_CustomTaskPane> pane;  // null after shutdown
  };
  std::vector<PaneSink> pane_sinks_;
};
