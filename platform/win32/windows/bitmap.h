// Bitmaps: an HBITMAP names an image record holding a QImage in
// premultiplied ARGB32. Handles are keys of a process-wide table, never
// addresses: a value that no live bitmap has is refused by every function.
// Safe to use from any thread.
#pragma once

#include <QImage>

#include "platform/win32/types.h"

// A new bitmap holding the image converted to Format_ARGB32_Premultiplied;
// null for a null image.
HBITMAP CreateBitmapFromImage(const QImage& image);

// The bitmap's image (premultiplied ARGB32); a null image when the handle
// names no live bitmap.
QImage ImageFromBitmap(HBITMAP bitmap);

// Deletes the bitmap; FALSE when the handle names no live bitmap.
BOOL DeleteObject(HBITMAP bitmap);
