/*
 * Checks windows, window classes, icons and system metrics of the Win32 layer through their public
 * calls. Most tests create windows with test_window::Create, change them and read the state back;
 * a handler is passed where the order or the thread of messages matters. Rectangles hold edges
 * rather than sizes, in screen coordinates for GetWindowRect and from 0,0 for GetClientRect.
 * Destroying a window takes its children and owned windows along, so several tests destroy only
 * the topmost one. Failing calls are checked by their result and, in many cases, by the last
 * error.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <thread>
#include <vector>

#include "platform/win32/win32.h"
#include "tests/platform/win32/test_window.h"

namespace {

using test_window::Options;

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A failed call is reported without ending the test, and the zeroed rectangle then goes to the
// caller.
RECT WindowRect(HWND hwnd) {
  RECT rect{};
  EXPECT_TRUE(GetWindowRect(hwnd, &rect));
  return rect;
}

RECT ClientRect(HWND hwnd) {
  RECT rect{};
  EXPECT_TRUE(GetClientRect(hwnd, &rect));
  return rect;
}

// The 64 characters include the terminator, so a caption longer than 63 would be cut. The returned
// length leaves the terminator out.
std::u16string Caption(HWND hwnd) {
  WCHAR text[64];
  const int length = GetWindowTextW(hwnd, text, 64);
  return std::u16string(text, static_cast<std::size_t>(length));
}

TEST(WindowTest, RecordKeepsWhatCreationGave) {
  // The style contains neither WS_CHILD nor WS_POPUP, which is why GetParent gives null below even
  // though the window has an owner.
  const DWORD dialogStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  EXPECT_EQ(dialogStyle, 0x16CC0000u);
  const HWND owner = test_window::Create({}, Options{WS_OVERLAPPEDWINDOW, 0, {100, 50, 900, 650}});
  const HWND dialog =
      test_window::Create({}, Options{dialogStyle, WS_EX_TOOLWINDOW, {10, 20, 410, 220}, owner, u"Title"});
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(WindowRect(dialog) == (RECT{10, 20, 410, 220}));
  // The edges 10,20,410,220 give 400 by 200. The client area has that full size despite the
  // caption and frame styles, so no border is subtracted.
  EXPECT_TRUE(ClientRect(dialog) == (RECT{0, 0, 400, 200}));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), dialogStyle);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), WS_EX_TOOLWINDOW);
  EXPECT_EQ(Caption(dialog), u"Title");
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
  EXPECT_EQ(GetParent(dialog), nullptr);  // owned, but neither child nor pop-up
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_FALSE(IsWindowVisible(owner));
  DWORD process = 0;
  EXPECT_EQ(GetWindowThreadProcessId(dialog, &process), GetCurrentThreadId());
  EXPECT_EQ(process, GetCurrentProcessId());
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(dialog));  // owned windows go with their owner
}

TEST(WindowTest, ChildPositionsAreRelativeToTheParent) {
  const HWND pane = test_window::Create({}, Options{WS_POPUP | WS_VISIBLE, 0, {300, 200, 600, 700}});
  const HWND child = test_window::Create(
      {}, Options{WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP, 0, {0, 0, 300, 500}, pane});
  EXPECT_EQ(GetParent(child), pane);
  EXPECT_EQ(GetWindow(child, GW_OWNER), nullptr);
  // The position counts from the parent's corner at 300,200: the child starts at 305,206 and, with
  // its size of 120 by 80, ends at 425,286.
  ASSERT_TRUE(SetWindowPos(child, HWND_TOP, 5, 6, 120, 80, SWP_NOACTIVATE));
  EXPECT_TRUE(WindowRect(child) == (RECT{305, 206, 425, 286}));
  EXPECT_TRUE(ClientRect(child) == (RECT{0, 0, 120, 80}));
  ShowWindow(pane, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(child));  // hidden with its parent
  DestroyWindow(pane);
  EXPECT_FALSE(IsWindow(child));
}

// A set of flags with the window edges expected after the call. The window starts as 100 by 50 at
// 10,10 and is asked to become 40 by 30 at 200,300. With noMove the result ends at 10 + 40 = 50
// and 10 + 30 = 40; with noSize it ends at 200 + 100 = 300 and 300 + 50 = 350.
struct PlacementCase {
  const char* name;
  UINT flags;
  RECT expected;
};

void PrintTo(const PlacementCase& value, std::ostream* out) { *out << value.name; }

class SetWindowPosTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(SetWindowPosTest, AppliesWhatTheFlagsAllow) {
  const HWND window = test_window::Create({}, Options{WS_POPUP, 0, {10, 10, 110, 60}});
  // SWP_NOZORDER is added to every case so that the null insert-after handle plays no part.
  ASSERT_TRUE(SetWindowPos(window, nullptr, 200, 300, 40, 30, GetParam().flags | SWP_NOZORDER));
  EXPECT_TRUE(WindowRect(window) == GetParam().expected);
  DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Flags, SetWindowPosTest,
                         ::testing::Values(PlacementCase{"moveAndSize", 0, {200, 300, 240, 330}},
                                           PlacementCase{"noMove", SWP_NOMOVE, {10, 10, 50, 40}},
                                           PlacementCase{"noSize", SWP_NOSIZE, {200, 300, 300, 350}},
                                           PlacementCase{"neither", SWP_NOMOVE | SWP_NOSIZE, {10, 10, 110, 60}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowTest, PlacementFunctionsChangeVisibilityAndSize) {
  const HWND window = test_window::Create({}, Options{WS_POPUP, 0, {0, 0, 10, 10}});
  EXPECT_TRUE(MoveWindow(window, 1, 2, 30, 40, TRUE));
  EXPECT_TRUE(WindowRect(window) == (RECT{1, 2, 31, 42}));
  // Negative sizes are taken as 0, and the same call also shows the window.
  EXPECT_TRUE(SetWindowPos(window, nullptr, 0, 0, -5, -5, SWP_NOZORDER | SWP_NOMOVE | SWP_SHOWWINDOW));
  EXPECT_TRUE(ClientRect(window) == (RECT{0, 0, 0, 0}));
  EXPECT_TRUE(IsWindowVisible(window));
  // ShowWindow returns the earlier visibility, not success: TRUE when hiding a visible window,
  // FALSE when showing a hidden one.
  EXPECT_TRUE(ShowWindow(window, SW_HIDE));  // was visible
  EXPECT_FALSE(ShowWindow(window, SW_SHOWNOACTIVATE));
  EXPECT_TRUE(IsWindowVisible(window));
  // Without SWP_NOZORDER the insert-after handle counts, so a made-up one makes the call fail.
  EXPECT_FALSE(SetWindowPos(window, reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x777)), 0, 0, 1, 1, 0));
  DestroyWindow(window);
}

TEST(WindowTest, DefaultPlacement) {
  // CW_USEDEFAULT has a meaning only for overlapped windows, which get the default size at 0,0;
  // the pop-up below ends up with an empty rectangle. The null creation parameter means that
  // Procedure stores no handler.
  const HWND overlapped =
      CreateWindowExW(0, test_window::ClassName(), nullptr, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(WindowRect(overlapped) == (RECT{0, 0, kDefaultWindowWidth, kDefaultWindowHeight}));
  const HWND popup = CreateWindowExW(0, test_window::ClassName(), nullptr, WS_POPUP, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                                     nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(WindowRect(popup) == (RECT{0, 0, 0, 0}));
  EXPECT_EQ(Caption(popup), u"");
  DestroyWindow(overlapped);
  DestroyWindow(popup);
}

TEST(WindowTest, EnableWindowReportsWhetherItWasDisabled) {
  const HWND window = test_window::Create();
  EXPECT_TRUE(IsWindowEnabled(window));
  // The result tells whether the window was disabled before the call: FALSE for the first
  // disabling, TRUE when it is repeated.
  EXPECT_FALSE(EnableWindow(window, FALSE));
  EXPECT_FALSE(IsWindowEnabled(window));
  EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_DISABLED);
  EXPECT_TRUE(EnableWindow(window, FALSE));
  // Any thread may enable a window (a dialog re-enables its owner).
  std::thread([window] { EXPECT_TRUE(EnableWindow(window, TRUE)); }).join();
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_FALSE(EnableWindow(window, TRUE));
  DestroyWindow(window);
}

TEST(WindowTest, CaptionIsCopiedWithinTheBuffer) {
  const HWND window = test_window::Create({}, Options{WS_POPUP, 0, {0, 0, 1, 1}, nullptr, u"caption"});
  EXPECT_EQ(GetWindowTextLengthW(window), 7);
  // The filler shows that a terminator is written. Room for 4 characters holds "cap" and the
  // terminator, so 3 is returned; with a size of 0 nothing is copied.
  WCHAR small[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(GetWindowTextW(window, small, 4), 3);
  EXPECT_EQ(std::u16string(small), u"cap");
  EXPECT_EQ(GetWindowTextW(window, small, 0), 0);
  EXPECT_TRUE(SetWindowTextW(window, u"new"));
  EXPECT_EQ(Caption(window), u"new");
  DestroyWindow(window);
}

TEST(WindowTest, SmallIconIsStoredByTheDefaultProcedure) {
  const HWND window = test_window::Create();
  // The mask has one bit for each pixel, so a row of 16 takes 2 bytes. The colour data has 32 bits
  // for each pixel, hence 16 * 16 * 4 = 1024 bytes.
  std::vector<BYTE> mask(2 * 16, 0), pixels(16 * 16 * 4, 0xFF);
  const HICON icon = CreateIcon(nullptr, 16, 16, 1, 32, mask.data(), pixels.data());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
  // WM_SETICON answers with the icon it replaces: 0 at first, and the icon itself when it is
  // removed further down. ICON_SMALL2 reads the same small icon, while ICON_BIG has its own slot
  // and stays empty.
  EXPECT_EQ(SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)), 0);
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(icon));
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
  DestroyWindow(window);
  // The icon belongs to its creator and outlives the window. Its handle is refused once it has
  // been destroyed.
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  // A width of 0 is refused.
  EXPECT_EQ(CreateIcon(nullptr, 0, 16, 1, 32, mask.data(), pixels.data()), nullptr);
}

TEST(WindowTest, CreateAndDestroyMessagesInOrder) {
  std::vector<std::string> log;
  // Each returned handler keeps a reference to the log, so the log must outlive the windows.
  // Returning no answer lets the default procedure handle the message as well.
  const auto logger = [&log](const char* name) {
    return [&log, name](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_CREATE) log.push_back(std::string(name) + " create");
      if (message == WM_DESTROY) log.push_back(std::string(name) + " destroy");
      return std::nullopt;
    };
  };
  const HWND parent = test_window::Create(logger("parent"));
  test_window::Create(logger("child"), Options{WS_CHILD, 0, {0, 0, 1, 1}, parent});
  test_window::Create(logger("owned"), Options{WS_POPUP, 0, {0, 0, 1, 1}, parent});
  EXPECT_TRUE(DestroyWindow(parent));
  // Owned windows are destroyed before the parent hears of its own destruction, children after it.
  EXPECT_EQ(log, (std::vector<std::string>{"parent create", "child create", "owned create", "owned destroy",
                                           "parent destroy", "child destroy"}));
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(DestroyWindow(parent));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(WindowTest, CreateFailsWhenTheProcedureRefuses) {
  bool destroyed = false;
  const HWND window = test_window::Create([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // An answer of -1 to WM_CREATE cancels the creation. The window already exists by then, so it
    // still gets WM_DESTROY before the caller receives null.
    if (message == WM_CREATE) return -1;
    if (message == WM_DESTROY) destroyed = true;
    return std::nullopt;
  });
  EXPECT_EQ(window, nullptr);
  EXPECT_TRUE(destroyed);
}

TEST(WindowTest, ChildOfAnotherThreadIsDestroyedOnItsOwnThread) {
  const HWND parent = test_window::Create();
  std::atomic<HWND> child{nullptr};
  std::atomic<DWORD> destroyedOn{0};
  const HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread other([&] {
    child = test_window::Create(
        [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
          // This runs on the thread that created the child. The quit message ends that thread's
          // loop, without which the join below would never return.
          if (message == WM_DESTROY) {
            destroyedOn = GetCurrentThreadId();
            PostQuitMessage(0);
          }
          return std::nullopt;
        },
        Options{WS_CHILD, 0, {0, 0, 1, 1}, parent});
    // The main thread reads the child handle only after this signal, when the handle has been
    // stored.
    SetEvent(created);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  });
  WaitForSingleObject(created, INFINITE);
  const DWORD otherThread = GetWindowThreadProcessId(child.load(), nullptr);
  // A direct call from a thread that does not own the window is refused. Destroying the parent
  // still removes the child, with WM_DESTROY handled on the child's own thread, which must
  // therefore be running its message loop.
  EXPECT_FALSE(DestroyWindow(child.load()));  // not this thread's window
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(DestroyWindow(parent));
  EXPECT_FALSE(IsWindow(child.load()));
  EXPECT_EQ(destroyedOn.load(), otherThread);
  other.join();
  CloseHandle(created);
}

TEST(WindowTest, WindowsOfAnEndedThreadAreGone) {
  HWND window = nullptr;
  // The thread ends without destroying its window, and the join makes sure that it has ended
  // before the handle is tested.
  std::thread([&] { window = test_window::Create(); }).join();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0));
}

TEST(WindowTest, ForgedHandlesAreRefused) {
  const HWND destroyed = test_window::Create();
  DestroyWindow(destroyed);
  // Covers a handle that was valid once, null, and a value that no creation call returned. Each
  // function must answer with its failure value.
  for (const HWND hwnd :
       {destroyed, static_cast<HWND>(nullptr), reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x12345678))}) {
    RECT rect{};
    WCHAR text[4];
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(GetWindowRect(hwnd, &rect));
    EXPECT_FALSE(GetClientRect(hwnd, &rect));
    EXPECT_FALSE(SetWindowPos(hwnd, nullptr, 0, 0, 1, 1, SWP_NOZORDER));
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_FALSE(EnableWindow(hwnd, FALSE));
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetWindowTextW(hwnd, text, 4), 0);
    EXPECT_FALSE(SetWindowTextW(hwnd, u"x"));
    EXPECT_EQ(GetParent(hwnd), nullptr);
    EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), 0u);
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  }
}

TEST(WindowTest, CreationArgumentsAreChecked) {
  EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  // A child style needs a parent, and the default options give none.
  EXPECT_EQ(test_window::Create({}, Options{WS_CHILD}), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
  const HWND forged = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5550));
  // A parent handle that names no window is refused instead of being treated as null.
  EXPECT_EQ(test_window::Create({}, Options{WS_POPUP, 0, {0, 0, 1, 1}, forged}), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(WindowClassTest, RegistrationRules) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &DefWindowProcW;
  windowClass.lpszClassName = u"Registered Class";
  const ATOM atom = RegisterClassExW(&windowClass);
  ASSERT_NE(atom, 0);
  // Class names are compared without regard to case, so this counts as the same class.
  windowClass.lpszClassName = u"REGISTERED class";
  EXPECT_EQ(RegisterClassExW(&windowClass), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  const HWND byAtom =
      CreateWindowExW(0, MAKEINTATOM(atom), nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(byAtom, nullptr);
  DestroyWindow(byAtom);
  // A class needs a window procedure, even under a name that is still free.
  windowClass.lpfnWndProc = nullptr;
  windowClass.lpszClassName = u"Other";
  EXPECT_EQ(RegisterClassExW(&windowClass), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(SystemMetricsTest, FixedValues) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CYSMICON), 16);
  // The screen size depends on the machine, so only its sign is checked. An index that is not
  // known gives 0.
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
  EXPECT_EQ(GetSystemMetrics(12345), 0);
}

}  // namespace
