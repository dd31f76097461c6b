// SAFEARRAY: a descriptor of an n-dimensional array with per-dimension bounds
// and one element type. As in OLE Automation, rgsabound holds the dimensions
// from the last to the first, index vectors (rgIndices) list them from the
// first to the last, and elements are stored with the first index varying
// fastest. Arrays of BSTR, VARIANT and interface pointers own their elements.
#pragma once

#include "platform/com/variant.h"

struct tagSAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};
using SAFEARRAYBOUND = tagSAFEARRAYBOUND;
using LPSAFEARRAYBOUND = SAFEARRAYBOUND*;

struct tagSAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  SAFEARRAYBOUND rgsabound[1];
};
using SAFEARRAY = tagSAFEARRAY;
using LPSAFEARRAY = SAFEARRAY*;

// fFeatures.
inline constexpr USHORT FADF_AUTO = 0x0001;
inline constexpr USHORT FADF_STATIC = 0x0002;
inline constexpr USHORT FADF_EMBEDDED = 0x0004;
inline constexpr USHORT FADF_FIXEDSIZE = 0x0010;
inline constexpr USHORT FADF_RECORD = 0x0020;
inline constexpr USHORT FADF_HAVEIID = 0x0040;
inline constexpr USHORT FADF_HAVEVARTYPE = 0x0080;
inline constexpr USHORT FADF_BSTR = 0x0100;
inline constexpr USHORT FADF_UNKNOWN = 0x0200;
inline constexpr USHORT FADF_DISPATCH = 0x0400;
inline constexpr USHORT FADF_VARIANT = 0x0800;

// Element types: VT_I1, VT_UI1, VT_I2, VT_UI2, VT_I4, VT_UI4, VT_INT, VT_UINT,
// VT_I8, VT_UI8, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BOOL, VT_ERROR, VT_BSTR,
// VT_DISPATCH, VT_UNKNOWN, VT_VARIANT. Elements start zeroed (empty strings,
// null pointers, VT_EMPTY). Null for another type, no dimensions, a size that
// does not fit, or no memory.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
// Frees the elements and the array; S_OK for null; DISP_E_ARRAYISLOCKED while
// locked.
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
// Deep copy (strings copied, interfaces referenced, VARIANTs copied); a null
// array copies as null.
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);

UINT SafeArrayGetDim(SAFEARRAY* psa);
UINT SafeArrayGetElemsize(SAFEARRAY* psa);
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// nDim counts from 1 (the first dimension).
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);

// pv receives a copy the caller owns: a new BSTR, an interface with a
// reference added, or a VARIANT copy (pv is treated as uninitialised).
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
// pv is the value to store: for BSTR arrays the BSTR itself, for interface
// arrays the interface pointer, for VARIANT arrays a VARIANT*; the array
// stores a copy and frees the element it replaces.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);

HRESULT SafeArrayLock(SAFEARRAY* psa);
HRESULT SafeArrayUnlock(SAFEARRAY* psa);
// Locks the array and gives its element storage.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
