// Window records: a window here is a record with a class procedure, styles,
// a rectangle, a caption, an enabled and a visible state, a parent (child
// windows) or an owner (top-level windows), icons and the thread that created
// and owns it. Nothing is drawn and there is no input, so a window has no
// frame: its client area is the whole window. A window gets WM_CREATE and
// WM_DESTROY; the functions that change its state send no other notification.
#pragma once

#include "platform/win32/messages/messages.h"
#include "platform/win32/types.h"

#ifndef WINAPI
#define WINAPI
#endif

using ATOM = WORD;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
using HCURSOR = HICON;
using LPRECT = RECT*;
using LPDWORD = DWORD*;

struct WNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};

// What WM_CREATE carries in lParam.
struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

#define MAKEINTATOM(i) (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))

inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);
// The size CW_USEDEFAULT gives an overlapped window; pop-up and child windows
// get 0 x 0, as on the original platform. CW_USEDEFAULT as x places any
// window at 0, 0.
inline constexpr int kDefaultWindowWidth = 1024;
inline constexpr int kDefaultWindowHeight = 768;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

// Extended window styles (stored, no effect).
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// SetWindowPos flags. There is no Z order and no activation: the flags that
// concern them are accepted and have no effect.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;

#define HWND_TOP (reinterpret_cast<HWND>(static_cast<LONG_PTR>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<LONG_PTR>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-2)))

inline constexpr UINT GW_OWNER = 4;

inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;

// WM_SETICON / WM_GETICON kinds.
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;
inline constexpr WPARAM ICON_SMALL2 = 2;

// Registers a class for the whole process (the instance handle is stored but
// does not separate classes). Names compare without regard to ASCII case.
// 0 with ERROR_CLASS_ALREADY_EXISTS for a name in use, ERROR_INVALID_PARAMETER
// for a missing procedure or name or a wrong cbSize.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);

// Creates a window owned by the calling thread and sends it WM_CREATE (a
// result of -1 destroys it again and gives null). `className` is a registered
// name or MAKEINTATOM of a class atom. With WS_CHILD, `parent` is the parent
// (required; positions are relative to it); otherwise a non-null `parent` is
// the owner (its top-level window, as on the original platform).
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);

// Only the owning thread may destroy a window (else ERROR_ACCESS_DENIED).
// Owned windows go first, then the window gets WM_DESTROY, then its children
// do; a window of another thread among them is destroyed on its own thread,
// the caller waiting as for a sent message. The handle is invalid afterwards.
// The windows of a thread that ends are dropped without messages.
BOOL DestroyWindow(HWND hwnd);

BOOL IsWindow(HWND hwnd);

// WM_CLOSE destroys the window; WM_SETICON stores an icon on the record and
// returns the previous one; WM_GETICON returns it (ICON_SMALL2: the small
// icon, else the big one). Anything else: 0.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Screen coordinates (a child's position is relative to its parent).
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
// 0, 0, width, height.
BOOL GetClientRect(HWND hwnd, LPRECT rect);
// `insertAfter` must be HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or
// a window unless SWP_NOZORDER is given. Negative sizes become 0.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// SW_HIDE hides; every other command shows. Result: whether it was visible.
BOOL ShowWindow(HWND hwnd, int command);
// Result: whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// Visible when it and every parent above it have WS_VISIBLE.
BOOL IsWindowVisible(HWND hwnd);

// Copies at most maxCount - 1 characters and a terminating zero; returns the
// number copied.
int GetWindowTextW(HWND hwnd, LPWSTR text, int maxCount);
int GetWindowTextLengthW(HWND hwnd);
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);

// A child's parent; a pop-up's owner; else null.
HWND GetParent(HWND hwnd);
// GW_OWNER only: the owner of a top-level window.
HWND GetWindow(HWND hwnd, UINT command);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);
// GWL_STYLE and GWL_EXSTYLE only; 0 with ERROR_INVALID_INDEX for others.
LONG GetWindowLongW(HWND hwnd, int index);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
