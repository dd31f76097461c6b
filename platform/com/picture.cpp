/*
 * Wraps a bitmap handle in a reference-counted picture object that reports the handle, palette,
 * type and size. The factory checks the description, the requested interface and the bitmap before
 * it builds the object, then hands it out through QueryInterface, which supplies the caller's
 * first reference. Sizes are worked out once at construction and stay fixed.
 */
#include "platform/com/picture.h"

#include "platform/com/com_object.h"
#include "platform/win32/windows/bitmap.h"

namespace {

// HIMETRIC units per inch, and the pixel density pictures are measured at.
constexpr LONG kHimetricPerInch = 2540;
constexpr LONG kPixelsPerInch = 96;

// Adding half the divisor rounds to the nearest unit: 2 pixels give (5080 + 48) / 96 = 53, where
// plain division would give 52. The product is formed in 64 bits so that a large pixel count
// cannot overflow it.
LONG PixelsToHimetric(int pixels) {
  return static_cast<LONG>((static_cast<std::int64_t>(pixels) * kHimetricPerInch + kPixelsPerInch / 2) /
                           kPixelsPerInch);
}

// Made without a reference: the caller's comes with its query.
class BitmapPicture final : public ComObject<IPicture> {
 public:
  BitmapPicture(HBITMAP bitmap, HPALETTE palette, QSize pixels, bool ownsBitmap)
      : ComObject(0),
        bitmap_(bitmap),
        palette_(palette),
        width_(PixelsToHimetric(pixels.width())),
        height_(PixelsToHimetric(pixels.height())),
        ownsBitmap_(ownsBitmap) {}

  // The handle is lent, not given: a picture that owns its bitmap deletes it in the destructor, so
  // the caller must not use the handle after its last reference is gone.
  STDMETHODIMP get_Handle(OLE_HANDLE* pHandle) override {
    if (pHandle == nullptr) return E_POINTER;
    *pHandle = reinterpret_cast<OLE_HANDLE>(bitmap_);
    return S_OK;
  }

  STDMETHODIMP get_hPal(OLE_HANDLE* phPal) override {
    if (phPal == nullptr) return E_POINTER;
    *phPal = reinterpret_cast<OLE_HANDLE>(palette_);
    return S_OK;
  }

  STDMETHODIMP get_Type(SHORT* pType) override {
    if (pType == nullptr) return E_POINTER;
    *pType = PICTYPE_BITMAP;
    return S_OK;
  }

  STDMETHODIMP get_Width(OLE_XSIZE_HIMETRIC* pWidth) override {
    if (pWidth == nullptr) return E_POINTER;
    *pWidth = width_;
    return S_OK;
  }

  STDMETHODIMP get_Height(OLE_YSIZE_HIMETRIC* pHeight) override {
    if (pHeight == nullptr) return E_POINTER;
    *pHeight = height_;
    return S_OK;
  }

 private:
  // Private, so a picture cannot be a local variable or be deleted directly through this type.
  ~BitmapPicture() override {
    if (ownsBitmap_) DeleteObject(bitmap_);
  }

  const HBITMAP bitmap_;
  const HPALETTE palette_;
  const LONG width_;
  const LONG height_;
  const bool ownsBitmap_;
};

}  // namespace

HRESULT OleCreatePictureIndirect(LPPICTDESC lpPictDesc, REFIID riid, BOOL fOwn, LPVOID* lplpvObj) {
  if (lplpvObj == nullptr) return E_POINTER;
  *lplpvObj = nullptr;
  if (lpPictDesc == nullptr || lpPictDesc->cbSizeofstruct != sizeof(PICTDESC) ||
      lpPictDesc->picType != static_cast<UINT>(PICTYPE_BITMAP)) {
    return E_INVALIDARG;
  }
  // Refused before the picture exists, so that it never takes the bitmap.
  if (riid != IID_IUnknown && riid != IID_IPicture) return E_NOINTERFACE;
  const QImage image = ImageFromBitmap(lpPictDesc->bmp.hbitmap);
  if (image.isNull()) return E_INVALIDARG;
  auto* picture = new BitmapPicture(lpPictDesc->bmp.hbitmap, lpPictDesc->bmp.hpal, image.size(), fOwn != FALSE);
  return picture->QueryInterface(riid, lplpvObj);
}
