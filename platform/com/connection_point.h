// Connection points: how an object that raises events (the host application)
// lets sinks connect. The host implements both interfaces; a client finds the
// point of an event interface with FindConnectionPoint and connects its sink
// with Advise, which gives the cookie that Unadvise takes back.
#pragma once

#include "platform/com/unknown.h"

inline constexpr IID IID_IConnectionPointContainer = MakeGuid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IEnumConnectionPoints = MakeGuid("{B196B285-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IConnectionPoint = MakeGuid("{B196B286-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IEnumConnections = MakeGuid("{B196B287-BAB4-101A-B69C-00AA00341D07}");

// Enumerators are not used here; their types stay opaque.
struct IEnumConnectionPoints;
struct IEnumConnections;
struct IConnectionPointContainer;

struct IConnectionPoint : IUnknown {
  STDMETHOD(GetConnectionInterface)(IID* pIID) = 0;
  STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer** ppCPC) = 0;
  // CONNECT_E_CANNOTCONNECT when the sink lacks the event interface,
  // CONNECT_E_ADVISELIMIT when no more sinks are taken.
  STDMETHOD(Advise)(IUnknown* pUnkSink, DWORD* pdwCookie) = 0;
  // CONNECT_E_NOCONNECTION for a cookie that names no connection.
  STDMETHOD(Unadvise)(DWORD dwCookie) = 0;
  STDMETHOD(EnumConnections)(IEnumConnections** ppEnum) = 0;
};

struct IConnectionPointContainer : IUnknown {
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** ppEnum) = 0;
  // CONNECT_E_NOCONNECTION when the object has no point for riid.
  STDMETHOD(FindConnectionPoint)(REFIID riid, IConnectionPoint** ppCP) = 0;
};

template <>
inline constexpr IID kIidOf<IConnectionPoint> = IID_IConnectionPoint;
template <>
inline constexpr IID kIidOf<IConnectionPointContainer> = IID_IConnectionPointContainer;

using LPCONNECTIONPOINT = IConnectionPoint*;
using LPCONNECTIONPOINTCONTAINER = IConnectionPointContainer*;
