// Icon handles from Qt pixmaps: what a window record's WM_SETICON stores.
#pragma once

#include <QPixmap>

#include "platform/win32/types.h"

// A new 32-bit icon of the pixmap's size with its colours and alpha; pixels
// with alpha 0 are transparent in the icon's mask. Null for a null pixmap or
// one that is not 1 to 256 pixels in each direction. The caller destroys it
// with DestroyIcon.
HICON IconHandleFromPixmap(const QPixmap& pixmap);

// Host thread (Qt renders pixmaps on its GUI thread only): a new icon of the
// application's window icon (QApplication::windowIcon) at its actual size
// within the small-icon size (SM_CXSMICON by SM_CYSMICON); null when that
// gives no pixmap. The caller destroys it with DestroyIcon.
HICON SmallApplicationIcon();
