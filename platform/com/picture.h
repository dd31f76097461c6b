// OLE pictures of bitmaps. OleCreatePictureIndirect wraps an HBITMAP
// (platform/win32/windows/bitmap.h) in an IPicture; a picture made with fOwn
// deletes its bitmap when its last reference goes.
#pragma once

#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"

// Handles cross the picture interface at pointer width (a 32-bit integer on
// the original platform).
using OLE_HANDLE = UINT_PTR;
using OLE_XPOS_HIMETRIC = LONG;
using OLE_YPOS_HIMETRIC = LONG;
using OLE_XSIZE_HIMETRIC = LONG;
using OLE_YSIZE_HIMETRIC = LONG;

inline constexpr SHORT PICTYPE_UNINITIALIZED = -1;
inline constexpr SHORT PICTYPE_NONE = 0;
inline constexpr SHORT PICTYPE_BITMAP = 1;
inline constexpr SHORT PICTYPE_METAFILE = 2;
inline constexpr SHORT PICTYPE_ICON = 3;
inline constexpr SHORT PICTYPE_ENHMETAFILE = 4;

struct PICTDESC_BITMAP {
  HBITMAP hbitmap;
  HPALETTE hpal;
};

// Field order as on the original platform, where the record is 20 bytes; the
// handles are pointers here, so it is larger. cbSizeofstruct must be
// sizeof(PICTDESC).
struct tagPICTDESC {
  UINT cbSizeofstruct;
  UINT picType;
  union {
    PICTDESC_BITMAP bmp;
  };
};
using PICTDESC = tagPICTDESC;
using LPPICTDESC = PICTDESC*;

inline constexpr IID IID_IPicture = MakeGuid("{7BF80980-BF32-101A-8BBB-00AA00300CAB}");
inline constexpr IID IID_IPictureDisp = MakeGuid("{7BF80981-BF32-101A-8BBB-00AA00300CAB}");

// The leading methods of the picture interface, in their published order.
// Sizes are in HIMETRIC units (0.01 mm), from the pixel size at 96 pixels per
// inch.
struct IPicture : IUnknown {
  STDMETHOD(get_Handle)(OLE_HANDLE* pHandle) = 0;
  STDMETHOD(get_hPal)(OLE_HANDLE* phPal) = 0;
  STDMETHOD(get_Type)(SHORT* pType) = 0;
  STDMETHOD(get_Width)(OLE_XSIZE_HIMETRIC* pWidth) = 0;
  STDMETHOD(get_Height)(OLE_YSIZE_HIMETRIC* pHeight) = 0;
};

// The automation form of a picture (its properties through IDispatch).
struct IPictureDisp : IDispatch {};

template <>
inline constexpr IID kIidOf<IPicture> = IID_IPicture;
template <>
inline constexpr IID kIidOf<IPictureDisp> = IID_IPictureDisp;

// Makes a picture of the bitmap in lpPictDesc (picType PICTYPE_BITMAP, a live
// bitmap) and returns its riid interface (IID_IUnknown or IID_IPicture) in
// *lplpvObj. E_INVALIDARG for a missing or malformed description or a bitmap
// handle that names no live bitmap, E_NOINTERFACE for another riid, E_POINTER
// for a null lplpvObj; on failure *lplpvObj is null and the caller keeps the
// bitmap.
HRESULT OleCreatePictureIndirect(LPPICTDESC lpPictDesc, REFIID riid, BOOL fOwn, LPVOID* lplpvObj);
