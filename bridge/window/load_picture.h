// OLE pictures of image files, for ribbon callbacks whose page function
// names an image (window.JS2Variant).
#pragma once

#include <QString>

#include "platform/com/picture.h"

// Makes a bitmap picture that owns its bitmap from the image file at |path|
// (format detected from the file) and stores it, with one reference, in
// *picture. E_FAIL when the file gives no image, the picture's own error
// when none could be made; *picture is unchanged on failure.
HRESULT LoadPicture(const QString& path, IPicture** picture);
