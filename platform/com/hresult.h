// Result codes of COM calls: a signed 32-bit HRESULT whose top bit marks a
// failure, with the codes this system's interfaces return.
#pragma once

#include "platform/win32/types.h"

using HRESULT = LONG;
using SCODE = LONG;

// Interface methods use the platform's standard calling convention, which on
// this platform is the ordinary one.
#define STDMETHODCALLTYPE
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Codes are written as their unsigned 32-bit patterns and stored signed.
constexpr HRESULT MakeHResultFromBits(std::uint32_t bits) { return static_cast<HRESULT>(bits); }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;

inline constexpr HRESULT E_NOTIMPL = MakeHResultFromBits(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = MakeHResultFromBits(0x80004002);
inline constexpr HRESULT E_POINTER = MakeHResultFromBits(0x80004003);
inline constexpr HRESULT E_FAIL = MakeHResultFromBits(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = MakeHResultFromBits(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = MakeHResultFromBits(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = MakeHResultFromBits(0x80070057);

// OLE Automation (dispatch and VARIANT) codes.
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResultFromBits(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeHResultFromBits(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResultFromBits(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResultFromBits(0x80020006);
inline constexpr HRESULT DISP_E_BADVARTYPE = MakeHResultFromBits(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = MakeHResultFromBits(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = MakeHResultFromBits(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = MakeHResultFromBits(0x8002000B);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = MakeHResultFromBits(0x8002000D);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResultFromBits(0x8002000E);

// Connection point codes.
inline constexpr HRESULT CONNECT_E_NOCONNECTION = MakeHResultFromBits(0x80040200);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = MakeHResultFromBits(0x80040201);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHResultFromBits(0x80040202);
