// Icons: an icon is a validated record of its size and bits; nothing draws it.
#pragma once

#include "platform/win32/types.h"

// Makes an icon of `width` x `height` (1 to 256) pixels from an AND mask of
// one bit per pixel and an XOR image of `bitsPerPixel` (1 or 32; 32 is
// blue, green, red, alpha bytes per pixel), rows top to bottom, each row
// padded to a 16-bit boundary. The bits are copied. `planes` must be 1.
// Null with ERROR_INVALID_PARAMETER for anything else.
HICON CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPerPixel, const BYTE* andBits,
                 const BYTE* xorBits);

// FALSE with ERROR_INVALID_ICON_HANDLE for a value that names no icon.
BOOL DestroyIcon(HICON icon);
