// The Win32 layer: everything the rest of the system uses of the original
// platform's base and window services.
#pragma once

#include "platform/win32/types.h"

#include "platform/win32/critical_section.h"
#include "platform/win32/errors.h"
#include "platform/win32/events.h"
#include "platform/win32/file_mapping.h"
#include "platform/win32/handles.h"
#include "platform/win32/icons.h"
#include "platform/win32/libraries.h"
#include "platform/win32/messages.h"
#include "platform/win32/qt_message_loop.h"
#include "platform/win32/system_metrics.h"
#include "platform/win32/temp_path.h"
#include "platform/win32/threads.h"
#include "platform/win32/waits.h"
#include "platform/win32/window.h"

// Bitmaps hold QImage records, so they come with Qt Gui (a target that links
// Qt6::Gui has it on its include path).
#if __has_include("platform/win32/bitmap.h") && __has_include(<QImage>)
#include "platform/win32/bitmap.h"
#endif
