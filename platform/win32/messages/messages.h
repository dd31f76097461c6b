// Per-thread message queues: posted and sent messages, the quit message, and
// waits that wake for messages. A thread gets its queue on first use of any
// function here or of CreateWindowExW.
//
// Sent messages from other threads are delivered (their window procedure is
// called and the sender released with its result) inside GetMessageW,
// PeekMessageW and, on the thread whose queue is joined with Qt's event loop
// (qt_message_loop.h), inside Qt's event loop; a thread blocked in
// SendMessageW delivers the messages sent to it meanwhile. Waiting
// (MsgWaitForMultipleObjects) only reports messages; it delivers none.
#pragma once

#include "platform/win32/types.h"

#ifndef CALLBACK
#define CALLBACK
#endif

// A window procedure: what the messages of a window are delivered to.
using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // milliseconds on the monotonic clock when the message was queued
  POINT pt;    // always 0, 0: there is no pointer
};
using LPMSG = MSG*;

// Message numbers.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr UINT WM_IME_COMPOSITION = 0x010F;
inline constexpr UINT WM_IME_KEYLAST = 0x010F;
inline constexpr UINT WM_IME_SETCONTEXT = 0x0281;
inline constexpr UINT WM_IME_NOTIFY = 0x0282;
inline constexpr UINT WM_IME_CONTROL = 0x0283;
inline constexpr UINT WM_IME_COMPOSITIONFULL = 0x0284;
inline constexpr UINT WM_IME_SELECT = 0x0285;
inline constexpr UINT WM_IME_CHAR = 0x0286;
inline constexpr UINT WM_IME_REQUEST = 0x0288;
inline constexpr UINT WM_IME_KEYDOWN = 0x0290;
inline constexpr UINT WM_IME_KEYUP = 0x0291;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// PeekMessageW options. PM_NOYIELD is accepted and has no effect.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

// Wake masks of MsgWaitForMultipleObjects. Only sent and posted messages
// (the quit message counts as posted) occur here: there is no input, no
// painting, no hot key and no message timer, so those bits never wake a wait.
inline constexpr DWORD QS_KEY = 0x0001;
inline constexpr DWORD QS_MOUSEMOVE = 0x0002;
inline constexpr DWORD QS_MOUSEBUTTON = 0x0004;
inline constexpr DWORD QS_POSTMESSAGE = 0x0008;
inline constexpr DWORD QS_TIMER = 0x0010;
inline constexpr DWORD QS_PAINT = 0x0020;
inline constexpr DWORD QS_SENDMESSAGE = 0x0040;
inline constexpr DWORD QS_HOTKEY = 0x0080;
inline constexpr DWORD QS_ALLPOSTMESSAGE = 0x0100;
inline constexpr DWORD QS_RAWINPUT = 0x0400;
inline constexpr DWORD QS_TOUCH = 0x0800;
inline constexpr DWORD QS_POINTER = 0x1000;
inline constexpr DWORD QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
inline constexpr DWORD QS_INPUT = QS_MOUSE | QS_KEY | QS_RAWINPUT | QS_TOUCH | QS_POINTER;
inline constexpr DWORD QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
inline constexpr DWORD QS_ALLINPUT = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE;

// Queues a message for the thread that owns `hwnd`; a null `hwnd` queues a
// thread message for the calling thread. FALSE with
// ERROR_INVALID_WINDOW_HANDLE for a handle that names no window.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Queues a thread message (hwnd null). FALSE with ERROR_INVALID_THREAD_ID when
// that thread has no message queue.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);

// Calls the window procedure of `hwnd` and returns its result: directly when
// the window belongs to the calling thread, else by handing the message to the
// owning thread and blocking until that thread has delivered it (0 when that
// thread ends first). 0 with ERROR_INVALID_WINDOW_HANDLE for no window.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The same: no message of this layer carries text, so nothing is converted.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Delivers pending sent messages, then takes the first posted message that
// passes the filter, waiting for one. `hwnd` null: any message of the thread;
// (HWND)-1: thread messages only; else messages of that window, which must
// belong to the calling thread. `filterMin`/`filterMax` both 0: any number.
// The quit message comes after every posted message that passes the filter,
// and only to a filter that admits thread messages and WM_QUIT.
// Result: 0 for WM_QUIT, -1 (ERROR_INVALID_WINDOW_HANDLE or
// ERROR_INVALID_PARAMETER) on a bad argument, else nonzero.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);

// Like GetMessageW, but does not wait: FALSE when no message passes the
// filter. PM_REMOVE takes the message out of the queue, PM_NOREMOVE leaves it.
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMessage);

// There is no keyboard input to translate: always FALSE.
BOOL TranslateMessage(const MSG* msg);

// Calls the procedure of the message's window (which must belong to the
// calling thread) and returns its result. Thread messages (hwnd null) go to no
// procedure: 0.
LRESULT DispatchMessageW(const MSG* msg);

// Sets the calling thread's quit flag: GetMessageW returns WM_QUIT with
// `exitCode` as wParam once no other posted message is waiting.
void PostQuitMessage(int exitCode);

// Waits until one of `count` events is signalled (WAIT_OBJECT_0 + index) or a
// message of a kind in `wakeMask` is in or arrives in the calling thread's
// queue (WAIT_OBJECT_0 + count), or `milliseconds` pass (WAIT_TIMEOUT). With
// QS_SENDMESSAGE alone a posted message does not end the wait. Events take
// precedence over messages. `waitAll` TRUE is not supported (WAIT_FAILED,
// ERROR_NOT_SUPPORTED); more than MAXIMUM_WAIT_OBJECTS - 1 handles fail with
// ERROR_INVALID_PARAMETER.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask);
