// The host object that the host application hands to CreateJSApiService,
// and the main-window object it gives out. Both are called COM-style through
// their tables of operations, whose positions are part of the binary contract
// with the host: the host object's operations at positions 3, 14, 45 and 125,
// the main-window object's at position 5. Every other position exists and
// does nothing here.
//
// The library never calls AddRef or Release on the host object and keeps it,
// without a reference, for its whole life.
#pragma once

#include "platform/com/unknown.h"
#include "platform/win32/types.h"

class IZJSApiService;

// Positions that the library never calls.
#define IZJS_UNUSED_OPERATION(position) \
  virtual void STDMETHODCALLTYPE UnusedOperation##position() {}

// The object that gives the host's main window. Positions 0-2 are IUnknown.
struct IZMainWindowObject : IUnknown {
  IZJS_UNUSED_OPERATION(3)
  IZJS_UNUSED_OPERATION(4)
  // Position 5: the handle of the host's main window.
  virtual HWND STDMETHODCALLTYPE GetWindowHandle() = 0;
};

// The host object. Positions 0-2 are IUnknown.
struct IZJSApiHost : IUnknown {
  // Position 3: a 32-bit code of the kind of application (0x800003DD for the
  // presentation application).
  virtual DWORD STDMETHODCALLTYPE GetApplicationKind() = 0;
  IZJS_UNUSED_OPERATION(4)
  IZJS_UNUSED_OPERATION(5)
  IZJS_UNUSED_OPERATION(6)
  IZJS_UNUSED_OPERATION(7)
  IZJS_UNUSED_OPERATION(8)
  IZJS_UNUSED_OPERATION(9)
  IZJS_UNUSED_OPERATION(10)
  IZJS_UNUSED_OPERATION(11)
  IZJS_UNUSED_OPERATION(12)
  IZJS_UNUSED_OPERATION(13)
  // Position 14: the application object, or null; no reference is handed
  // over. The library always passes 0.
  virtual IUnknown* STDMETHODCALLTYPE GetApplicationObject(int which) = 0;
  IZJS_UNUSED_OPERATION(15)
  IZJS_UNUSED_OPERATION(16)
  IZJS_UNUSED_OPERATION(17)
  IZJS_UNUSED_OPERATION(18)
  IZJS_UNUSED_OPERATION(19)
  IZJS_UNUSED_OPERATION(20)
  IZJS_UNUSED_OPERATION(21)
  IZJS_UNUSED_OPERATION(22)
  IZJS_UNUSED_OPERATION(23)
  IZJS_UNUSED_OPERATION(24)
  IZJS_UNUSED_OPERATION(25)
  IZJS_UNUSED_OPERATION(26)
  IZJS_UNUSED_OPERATION(27)
  IZJS_UNUSED_OPERATION(28)
  IZJS_UNUSED_OPERATION(29)
  IZJS_UNUSED_OPERATION(30)
  IZJS_UNUSED_OPERATION(31)
  IZJS_UNUSED_OPERATION(32)
  IZJS_UNUSED_OPERATION(33)
  IZJS_UNUSED_OPERATION(34)
  IZJS_UNUSED_OPERATION(35)
  IZJS_UNUSED_OPERATION(36)
  IZJS_UNUSED_OPERATION(37)
  IZJS_UNUSED_OPERATION(38)
  IZJS_UNUSED_OPERATION(39)
  IZJS_UNUSED_OPERATION(40)
  IZJS_UNUSED_OPERATION(41)
  IZJS_UNUSED_OPERATION(42)
  IZJS_UNUSED_OPERATION(43)
  IZJS_UNUSED_OPERATION(44)
  // Position 45: the main-window object; the caller does not release it.
  virtual IZMainWindowObject* STDMETHODCALLTYPE GetMainWindowObject() = 0;
  IZJS_UNUSED_OPERATION(46)
  IZJS_UNUSED_OPERATION(47)
  IZJS_UNUSED_OPERATION(48)
  IZJS_UNUSED_OPERATION(49)
  IZJS_UNUSED_OPERATION(50)
  IZJS_UNUSED_OPERATION(51)
  IZJS_UNUSED_OPERATION(52)
  IZJS_UNUSED_OPERATION(53)
  IZJS_UNUSED_OPERATION(54)
  IZJS_UNUSED_OPERATION(55)
  IZJS_UNUSED_OPERATION(56)
  IZJS_UNUSED_OPERATION(57)
  IZJS_UNUSED_OPERATION(58)
  IZJS_UNUSED_OPERATION(59)
  IZJS_UNUSED_OPERATION(60)
  IZJS_UNUSED_OPERATION(61)
  IZJS_UNUSED_OPERATION(62)
  IZJS_UNUSED_OPERATION(63)
  IZJS_UNUSED_OPERATION(64)
  IZJS_UNUSED_OPERATION(65)
  IZJS_UNUSED_OPERATION(66)
  IZJS_UNUSED_OPERATION(67)
  IZJS_UNUSED_OPERATION(68)
  IZJS_UNUSED_OPERATION(69)
  IZJS_UNUSED_OPERATION(70)
  IZJS_UNUSED_OPERATION(71)
  IZJS_UNUSED_OPERATION(72)
  IZJS_UNUSED_OPERATION(73)
  IZJS_UNUSED_OPERATION(74)
  IZJS_UNUSED_OPERATION(75)
  IZJS_UNUSED_OPERATION(76)
  IZJS_UNUSED_OPERATION(77)
  IZJS_UNUSED_OPERATION(78)
  IZJS_UNUSED_OPERATION(79)
  IZJS_UNUSED_OPERATION(80)
  IZJS_UNUSED_OPERATION(81)
  IZJS_UNUSED_OPERATION(82)
  IZJS_UNUSED_OPERATION(83)
  IZJS_UNUSED_OPERATION(84)
  IZJS_UNUSED_OPERATION(85)
  IZJS_UNUSED_OPERATION(86)
  IZJS_UNUSED_OPERATION(87)
  IZJS_UNUSED_OPERATION(88)
  IZJS_UNUSED_OPERATION(89)
  IZJS_UNUSED_OPERATION(90)
  IZJS_UNUSED_OPERATION(91)
  IZJS_UNUSED_OPERATION(92)
  IZJS_UNUSED_OPERATION(93)
  IZJS_UNUSED_OPERATION(94)
  IZJS_UNUSED_OPERATION(95)
  IZJS_UNUSED_OPERATION(96)
  IZJS_UNUSED_OPERATION(97)
  IZJS_UNUSED_OPERATION(98)
  IZJS_UNUSED_OPERATION(99)
  IZJS_UNUSED_OPERATION(100)
  IZJS_UNUSED_OPERATION(101)
  IZJS_UNUSED_OPERATION(102)
  IZJS_UNUSED_OPERATION(103)
  IZJS_UNUSED_OPERATION(104)
  IZJS_UNUSED_OPERATION(105)
  IZJS_UNUSED_OPERATION(106)
  IZJS_UNUSED_OPERATION(107)
  IZJS_UNUSED_OPERATION(108)
  IZJS_UNUSED_OPERATION(109)
  IZJS_UNUSED_OPERATION(110)
  IZJS_UNUSED_OPERATION(111)
  IZJS_UNUSED_OPERATION(112)
  IZJS_UNUSED_OPERATION(113)
  IZJS_UNUSED_OPERATION(114)
  IZJS_UNUSED_OPERATION(115)
  IZJS_UNUSED_OPERATION(116)
  IZJS_UNUSED_OPERATION(117)
  IZJS_UNUSED_OPERATION(118)
  IZJS_UNUSED_OPERATION(119)
  IZJS_UNUSED_OPERATION(120)
  IZJS_UNUSED_OPERATION(121)
  IZJS_UNUSED_OPERATION(122)
  IZJS_UNUSED_OPERATION(123)
  IZJS_UNUSED_OPERATION(124)
  // Position 125: the service that CreateJSApiService returned. Called from
  // the host thread and from the engine's threads: it must be callable from
  // any thread. The library always passes 0.
  virtual IZJSApiService* STDMETHODCALLTYPE GetJSApiService(int which) = 0;
};

#undef IZJS_UNUSED_OPERATION

// Both are reached through the host's calls and never asked for by an id of
// their own: their objects answer IUnknown.
template <>
inline constexpr IID kIidOf<IZMainWindowObject> = IID_IUnknown;
template <>
inline constexpr IID kIidOf<IZJSApiHost> = IID_IUnknown;

// Application kinds that GetApplicationKind reports.
inline constexpr DWORD kWordProcessorApplicationKind = 0x800000F5;
inline constexpr DWORD kSpreadsheetApplicationKind = 0x8000027F;
inline constexpr DWORD kPresentationApplicationKind = 0x800003DD;

// The presentation application's interface, which the application object of
// a presentation host answers.
inline constexpr IID IID_PresentationApplication = MakeGuid("{91493442-5A91-11CF-8700-00AA0060263B}");
