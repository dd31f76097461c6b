// The stand-in host's custom task panes: a main window's pane factory and
// its panes. A pane has a pane window (a child of the main window) and the
// notification sink the bridge gave for it. The factory tells the sink what
// a host's pane would: Create with the pane window while the pane is made,
// Navigate with the pane's page (at once, or when a test asks), Resize, and
// Close before the pane window is destroyed.
//
// Host thread only. Panes are reference-counted COM objects; the factory
// keeps one reference to each pane it knows.
#pragma once

#include <QString>
#include <vector>

#include "host/interfaces/task_pane_interfaces.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ref.h"

namespace stand_in {

class StandInTaskPaneFactory;

// Made without a reference: the factory takes the first.
class StandInTaskPane final : public ComObject<_CustomTaskPane> {
 public:
  StandInTaskPane(StandInTaskPaneFactory& factory, const QString& title, IZJSCTPSyncNotify* notify, HWND window);

  STDMETHODIMP get_Visible(VARIANT_BOOL* visible) override;
  STDMETHODIMP put_Visible(VARIANT_BOOL visible) override;
  STDMETHODIMP get_DockPosition(LONG* position) override;
  STDMETHODIMP put_DockPosition(LONG position) override;
  STDMETHODIMP get_Width(LONG* width) override;
  STDMETHODIMP put_Width(LONG width) override;
  STDMETHODIMP get_Height(LONG* height) override;
  STDMETHODIMP put_Height(LONG height) override;
  // Closes the pane (as the factory's ClosePane does).
  STDMETHODIMP Delete() override;

  QString title() const { return title_; }
  IZJSCTPSyncNotify* notify() const { return notify_; }
  // Null once the pane is closed.
  HWND window() const { return window_; }
  bool closed() const { return window_ == nullptr; }
  bool visible() const { return visible_; }
  LONG dock_position() const { return dock_position_; }
  // The host's id of the pane: the low 32 bits of its _CustomTaskPane
  // pointer.
  int id() const;

 private:
  friend class StandInTaskPaneFactory;
  ~StandInTaskPane() override;

  StandInTaskPaneFactory& factory_;
  QString title_;
  IZJSCTPSyncNotify* notify_;
  HWND window_;
  bool visible_ = true;
  LONG dock_position_ = 2;
};

class StandInTaskPaneFactory : public IZJSCTPFactory {
 public:
  struct Navigation {
    StandInTaskPane* pane;  // identity only
    QString url;
    QString second;
    bool second_is_null;
  };

  // Pane windows are children of |main_window|, sized |width| x |height|.
  explicit StandInTaskPaneFactory(HWND main_window, int width = 300, int height = 500);
  StandInTaskPaneFactory(const StandInTaskPaneFactory&) = delete;
  StandInTaskPaneFactory& operator=(const StandInTaskPaneFactory&) = delete;

  // IZJSCTPFactory
  STDMETHODIMP CreatePane(LPCWSTR url, LPCWSTR title, IZJSCTPSyncNotify* notify, _CustomTaskPane** pane) override;
  STDMETHODIMP GetPaneById(int id, _CustomTaskPane** pane) override;
  STDMETHODIMP RemovePane(_CustomTaskPane* pane) override;
  STDMETHODIMP NavigatePane(_CustomTaskPane* pane, LPCWSTR url, LPCWSTR second) override;

  // true (the default): CreatePane has the new pane's sink navigate to its
  // URL right after Create; false: only NavigatePane and Navigate do.
  void set_navigate_on_create(bool navigate) { navigate_on_create_ = navigate; }
  // Has |pane|'s sink navigate to |url|.
  void Navigate(StandInTaskPane* pane, const QString& url);
  // Gives the pane window the new size and tells the sink.
  void Resize(StandInTaskPane* pane, int width, int height);
  // Tells the sink, then destroys the pane window. The factory still knows
  // the pane until RemovePane.
  void ClosePane(StandInTaskPane* pane);

  // The panes the factory knows, in creation order.
  const std::vector<ComRef<StandInTaskPane>>& panes() const { return panes_; }
  const std::vector<Navigation>& navigations() const { return navigations_; }
  // What each CreatePane's call of the sink's Create returned.
  const std::vector<HRESULT>& create_results() const { return create_results_; }

 private:
  std::vector<ComRef<StandInTaskPane>>::iterator FindPane(_CustomTaskPane* pane);

  HWND main_window_;
  int width_;
  int height_;
  bool navigate_on_create_ = true;
  std::vector<ComRef<StandInTaskPane>> panes_;
  std::vector<Navigation> navigations_;
  std::vector<HRESULT> create_results_;
};

}  // namespace stand_in
