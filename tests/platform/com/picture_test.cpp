/*
 * Checks bitmap handles made from QImage and the IPicture objects built on them. The helpers make
 * a blue bitmap and a PICTDESC that points at it, and the tests follow who must delete the handle.
 * ImageFromBitmap and the result of DeleteObject serve as probes for whether a handle is still
 * alive.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "platform/com/com.h"

namespace {

HBITMAP MakeBitmap(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::blue);
  return CreateBitmapFromImage(image);
}

PICTDESC BitmapDescription(HBITMAP bitmap) {
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof(PICTDESC);
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = bitmap;
  desc.bmp.hpal = nullptr;
  return desc;
}

TEST(Bitmap, HoldsThePremultipliedImage) {
  QImage image(1, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 128));
  HBITMAP bitmap = CreateBitmapFromImage(image);
  ASSERT_NE(bitmap, nullptr);
  const QImage held = ImageFromBitmap(bitmap);
  EXPECT_EQ(held.format(), QImage::Format_ARGB32_Premultiplied);
  // Red is scaled by alpha: 255 * 128 / 255 = 128.
  EXPECT_EQ(qRed(held.pixel(0, 0)), 128);  // pixel() gives the stored, premultiplied value
  EXPECT_EQ(qAlpha(held.pixel(0, 0)), 128);
  EXPECT_EQ(DeleteObject(bitmap), TRUE);
  EXPECT_TRUE(ImageFromBitmap(bitmap).isNull());
  // The first delete ended the handle, so a second one reports FALSE.
  EXPECT_EQ(DeleteObject(bitmap), FALSE);
  EXPECT_EQ(CreateBitmapFromImage(QImage()), nullptr);
}

TEST(Picture, OwnedBitmapIsDeletedWithTheLastReference) {
  HBITMAP bitmap = MakeBitmap(10, 20);
  PICTDESC desc = BitmapDescription(bitmap);
  IPicture* picture = nullptr;
  ASSERT_EQ(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, reinterpret_cast<void**>(&picture)), S_OK);
  ASSERT_NE(picture, nullptr);

  OLE_HANDLE handle = 0;
  SHORT type = 0;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  ASSERT_EQ(picture->get_Handle(&handle), S_OK);
  ASSERT_EQ(picture->get_Type(&type), S_OK);
  ASSERT_EQ(picture->get_Width(&width), S_OK);
  ASSERT_EQ(picture->get_Height(&height), S_OK);
  EXPECT_EQ(reinterpret_cast<HBITMAP>(handle), bitmap);
  EXPECT_EQ(type, PICTYPE_BITMAP);
  // HIMETRIC size is pixels * 2540 / 96: 10 px gives 264.58, rounded to 265, and 20 px gives
  // 529.17, rounded to 529.
  EXPECT_EQ(width, 265);   // 10 px at 96 per inch, in 0.01 mm
  EXPECT_EQ(height, 529);  // 20 px

  IUnknown* unknown = nullptr;
  ASSERT_EQ(picture->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  // The query added a second reference, so this release leaves one and the bitmap must survive it.
  EXPECT_EQ(picture->Release(), 1u);
  EXPECT_FALSE(ImageFromBitmap(bitmap).isNull());
  EXPECT_EQ(unknown->Release(), 0u);
  EXPECT_TRUE(ImageFromBitmap(bitmap).isNull());
}

TEST(Picture, BorrowedBitmapOutlivesThePicture) {
  HBITMAP bitmap = MakeBitmap(4, 4);
  PICTDESC desc = BitmapDescription(bitmap);
  IPicture* picture = nullptr;
  // FALSE leaves ownership with the caller, so the delete after the picture's release must still
  // succeed.
  ASSERT_EQ(OleCreatePictureIndirect(&desc, IID_IPicture, FALSE, reinterpret_cast<void**>(&picture)), S_OK);
  picture->Release();
  EXPECT_EQ(DeleteObject(bitmap), TRUE);
}

TEST(Picture, RefusedCreationKeepsTheCallersBitmap) {
  HBITMAP bitmap = MakeBitmap(4, 4);
  // Starts non-null to show that a refused interface clears the output pointer.
  void* out = reinterpret_cast<void*>(1);

  PICTDESC desc = BitmapDescription(bitmap);
  EXPECT_EQ(OleCreatePictureIndirect(&desc, IID_IDispatch, TRUE, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);

  desc.cbSizeofstruct = 20;
  EXPECT_EQ(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, &out), E_INVALIDARG);

  // A value 1000 past the real handle names no bitmap and must be refused.
  PICTDESC forged = BitmapDescription(reinterpret_cast<HBITMAP>(reinterpret_cast<std::uintptr_t>(bitmap) + 1000));
  EXPECT_EQ(OleCreatePictureIndirect(&forged, IID_IPicture, TRUE, &out), E_INVALIDARG);
  EXPECT_EQ(OleCreatePictureIndirect(nullptr, IID_IPicture, TRUE, &out), E_INVALIDARG);

  // The refused calls asked for ownership with TRUE, yet the handle is still the caller's to
  // delete.
  EXPECT_EQ(DeleteObject(bitmap), TRUE);
}

}  // namespace
