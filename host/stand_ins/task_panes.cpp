/*
 * Models task panes as pairs of a child window and a notification sink. Size changes and Delete on
 * a pane go back to its factory, which changes the window and tells the sink, so a pane must not
 * be used after its factory is gone. A null window_ is the closed state that the size accessors,
 * Resize, ClosePane and NavigatePane test. Closing and removing are separate steps: ClosePane
 * leaves the pane listed, and RemovePane only drops the factory's reference.
 */
#include "host/stand_ins/task_panes.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/win32/wide_text.h"
#include "platform/win32/windows/window.h"

namespace stand_in {
namespace {

LRESULT CALLBACK PaneWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND CreatePaneWindow(HWND parent, int width, int height) {
  static const ATOM window_class = [] {
    WNDCLASSEXW description{};
    description.cbSize = sizeof(description);
    description.lpfnWndProc = PaneWindowProcedure;
    description.lpszClassName = u"StandInTaskPaneWindow";
    return RegisterClassExW(&description);
  }();
  return CreateWindowExW(0, MAKEINTATOM(window_class), u"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, parent, nullptr,
                         nullptr, nullptr);
}

}  // namespace

// The count starts at 0, and the sink is kept as a plain pointer, so it has to stay alive as long
// as the pane may notify it.
StandInTaskPane::StandInTaskPane(StandInTaskPaneFactory& factory, const QString& title, IZJSCTPSyncNotify* notify,
                                 HWND window)
    : ComObject(0), factory_(factory), title_(title), notify_(notify), window_(window) {}

StandInTaskPane::~StandInTaskPane() {
  // Still set only if the pane was never closed; ClosePane nulls it, so the window is not
  // destroyed twice.
  if (window_) DestroyWindow(window_);
}

STDMETHODIMP StandInTaskPane::get_Visible(VARIANT_BOOL* visible) {
  if (visible == nullptr) return E_POINTER;
  *visible = visible_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP StandInTaskPane::put_Visible(VARIANT_BOOL visible) {
  // Any nonzero value counts as visible: after putting 1, get_Visible gives VARIANT_TRUE, which is
  // -1. A closed pane just keeps the flag.
  visible_ = visible != VARIANT_FALSE;
  if (window_) ShowWindow(window_, visible_ ? SW_SHOW : SW_HIDE);
  return S_OK;
}

STDMETHODIMP StandInTaskPane::get_DockPosition(LONG* position) {
  if (position == nullptr) return E_POINTER;
  *position = dock_position_;
  return S_OK;
}

STDMETHODIMP StandInTaskPane::put_DockPosition(LONG position) {
  dock_position_ = position;
  return S_OK;
}

STDMETHODIMP StandInTaskPane::get_Width(LONG* width) {
  if (width == nullptr) return E_POINTER;
  RECT rect{};
  if (!window_ || !GetClientRect(window_, &rect)) return E_FAIL;
  *width = rect.right - rect.left;
  return S_OK;
}

STDMETHODIMP StandInTaskPane::put_Width(LONG width) {
  RECT rect{};
  if (!window_ || !GetClientRect(window_, &rect)) return E_FAIL;
  // The other dimension is passed on unchanged: for a 300 x 500 pane, putting width 400 resizes to
  // 400 x 500.
  factory_.Resize(this, width, rect.bottom - rect.top);
  return S_OK;
}

STDMETHODIMP StandInTaskPane::get_Height(LONG* height) {
  if (height == nullptr) return E_POINTER;
  RECT rect{};
  if (!window_ || !GetClientRect(window_, &rect)) return E_FAIL;
  *height = rect.bottom - rect.top;
  return S_OK;
}

STDMETHODIMP StandInTaskPane::put_Height(LONG height) {
  RECT rect{};
  if (!window_ || !GetClientRect(window_, &rect)) return E_FAIL;
  factory_.Resize(this, rect.right - rect.left, height);
  return S_OK;
}

STDMETHODIMP StandInTaskPane::Delete() {
  factory_.ClosePane(this);
  return S_OK;
}

int StandInTaskPane::id() const {
  // On a 64-bit build a pointer 0x7F0012345678 gives id 0x12345678. The cast to the interface
  // comes first so that the id matches the pointer callers hold.
  return static_cast<int>(reinterpret_cast<std::uintptr_t>(static_cast<const _CustomTaskPane*>(this)));
}

StandInTaskPaneFactory::StandInTaskPaneFactory(HWND main_window, int width, int height)
    : main_window_(main_window), width_(width), height_(height) {}

STDMETHODIMP StandInTaskPaneFactory::CreatePane(LPCWSTR url, LPCWSTR title, IZJSCTPSyncNotify* notify,
                                                _CustomTaskPane** out) {
  if (out == nullptr || notify == nullptr) return E_POINTER;
  *out = nullptr;
  HWND window = CreatePaneWindow(main_window_, width_, height_);
  if (window == nullptr) return E_FAIL;
  auto* pane = new StandInTaskPane(*this, QStringFromWide(title), notify, window);
  // The list takes the first reference before the sink is told, so a call back during Create
  // already finds the pane by its id.
  panes_.emplace_back(pane);
  // A failure from the sink is only recorded; the caller still gets the pane and S_OK.
  create_results_.push_back(notify->Create(window));
  if (navigate_on_create_) Navigate(pane, QStringFromWide(url));
  pane->AddRef();  // the caller's
  *out = pane;
  return S_OK;
}

STDMETHODIMP StandInTaskPaneFactory::GetPaneById(int id, _CustomTaskPane** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  for (const ComRef<StandInTaskPane>& pane : panes_) {
    if (pane->id() == id) {
      *out = pane.Share();
      break;
    }
  }
  // An unknown id is no error: the answer is S_OK with a null pane.
  return S_OK;
}

STDMETHODIMP StandInTaskPaneFactory::RemovePane(_CustomTaskPane* pane) {
  const auto it = FindPane(pane);
  if (it == panes_.end()) return E_INVALIDARG;
  // Released once the pane is off the list.
  const ComRef<StandInTaskPane> removed = std::move(*it);
  panes_.erase(it);
  return S_OK;
}

STDMETHODIMP StandInTaskPaneFactory::NavigatePane(_CustomTaskPane* pane, LPCWSTR url, LPCWSTR second) {
  const auto it = FindPane(pane);
  if (it == panes_.end()) return E_INVALIDARG;
  // Logged even for a closed pane, whose sink is then not called though the result is S_OK.
  navigations_.push_back(Navigation{it->get(), QStringFromWide(url), QStringFromWide(second), second == nullptr});
  if (!(*it)->closed()) (*it)->notify()->Navigate(url);
  return S_OK;
}

std::vector<ComRef<StandInTaskPane>>::iterator StandInTaskPaneFactory::FindPane(_CustomTaskPane* pane) {
  return std::find_if(panes_.begin(), panes_.end(), [pane](const ComRef<StandInTaskPane>& known) {
    return static_cast<_CustomTaskPane*>(known.get()) == pane;
  });
}

// Leaves navigations_ alone, so that list holds NavigatePane calls only, not the navigation done
// by CreatePane.
void StandInTaskPaneFactory::Navigate(StandInTaskPane* pane, const QString& url) {
  pane->notify()->Navigate(WideFromQString(url));
}

void StandInTaskPaneFactory::Resize(StandInTaskPane* pane, int width, int height) {
  if (pane->closed()) return;
  // The flags make the call ignore the position 0, 0 and HWND_TOP; only the size changes.
  SetWindowPos(pane->window(), HWND_TOP, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  pane->notify()->Resize(width, height);
}

void StandInTaskPaneFactory::ClosePane(StandInTaskPane* pane) {
  // A second close does nothing, so Delete followed by ClosePane sends the sink one Close.
  if (pane->closed()) return;
  pane->notify()->Close();
  HWND window = pane->window_;
  // Cleared before the window goes, so code that runs during DestroyWindow already sees the pane
  // as closed.
  pane->window_ = nullptr;
  DestroyWindow(window);
}

}  // namespace stand_in
