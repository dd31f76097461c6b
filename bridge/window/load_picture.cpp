/*
 * Turns an image file into an OLE picture by way of a QImage and a GDI bitmap.
 */
#include "bridge/window/load_picture.h"

#include <QImage>

#include "platform/win32/windows/bitmap.h"

HRESULT LoadPicture(const QString& path, IPicture** picture) {
  if (picture == nullptr) return E_POINTER;
  const QImage image(path);
  if (image.isNull()) return E_FAIL;
  const HBITMAP bitmap = CreateBitmapFromImage(image);
  if (bitmap == nullptr) return E_FAIL;

  PICTDESC description{};
  description.cbSizeofstruct = sizeof(PICTDESC);
  description.picType = PICTYPE_BITMAP;
  description.bmp.hbitmap = bitmap;
  description.bmp.hpal = nullptr;
  IPicture* made = nullptr;
  // TRUE gives the bitmap to the picture, which deletes it when it goes; deleting it here as well
  // after success would break the picture.
  const HRESULT result = OleCreatePictureIndirect(&description, IID_IPicture, TRUE, reinterpret_cast<void**>(&made));
  if (FAILED(result) || made == nullptr) {
    // Without a picture nobody owns the bitmap.
    DeleteObject(bitmap);
    // A success code without a picture becomes E_FAIL.
    return FAILED(result) ? result : E_FAIL;
  }
  *picture = made;
  return S_OK;
}
