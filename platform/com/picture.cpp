#include "platform/com/picture.h"

#include <atomic>

#include "platform/win32/windows/bitmap.h"

namespace {

// HIMETRIC units per inch, and the pixel density pictures are measured at.
constexpr LONG kHimetricPerInch = 2540;
constexpr LONG kPixelsPerInch = 96;

LONG PixelsToHimetric(int pixels) {
  return static_cast<LONG>((static_cast<std::int64_t>(pixels) * kHimetricPerInch + kPixelsPerInch / 2) /
                           kPixelsPerInch);
}

class BitmapPicture final : public IPicture {
 public:
  BitmapPicture(HBITMAP bitmap, HPALETTE palette, QSize pixels, bool ownsBitmap)
      : bitmap_(bitmap),
        palette_(palette),
        width_(PixelsToHimetric(pixels.width())),
        height_(PixelsToHimetric(pixels.height())),
        ownsBitmap_(ownsBitmap) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override {
    if (ppvObject == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPicture) {
      *ppvObject = static_cast<IPicture*>(this);
      AddRef();
      return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
  }

  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }

  STDMETHODIMP_(ULONG) Release() override {
    const ULONG remaining = --references_;
    if (remaining == 0) delete this;
    return remaining;
  }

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
  ~BitmapPicture() {
    if (ownsBitmap_) DeleteObject(bitmap_);
  }

  std::atomic<ULONG> references_{0};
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
