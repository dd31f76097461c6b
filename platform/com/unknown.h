// The base interface of every COM object: identity, interface queries and
// reference counting. Objects delete themselves when their count reaches 0;
// interfaces have no virtual destructor, so that slot 0 is QueryInterface as
// callers of a published interface expect.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

inline constexpr IID IID_IUnknown = MakeGuid("{00000000-0000-0000-C000-000000000046}");

struct IUnknown {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) = 0;
  STDMETHOD_(ULONG, AddRef)() = 0;
  STDMETHOD_(ULONG, Release)() = 0;
};

using LPUNKNOWN = IUnknown*;

// The interface id of Interface: its kIID member, or a specialization beside
// the declaration of an interface that has none (the platform's own).
template <class Interface>
inline constexpr IID kIidOf = Interface::kIID;
template <>
inline constexpr IID kIidOf<IUnknown> = IID_IUnknown;
