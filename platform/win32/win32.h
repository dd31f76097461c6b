// The Win32 layer: everything the rest of the system uses of the original
// platform's base and window services.
#pragma once

#include "platform/win32/types.h"

#include "platform/win32/kernel/errors.h"
#include "platform/win32/kernel/file_mapping.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/libraries.h"
#include "platform/win32/kernel/temp_path.h"
#include "platform/win32/messages/messages.h"
#include "platform/win32/messages/qt_message_loop.h"
#include "platform/win32/synchronization/critical_section.h"
#include "platform/win32/synchronization/events.h"
#include "platform/win32/synchronization/threads.h"
#include "platform/win32/synchronization/waits.h"
#include "platform/win32/windows/bitmap.h"
#include "platform/win32/windows/icons.h"
#include "platform/win32/windows/system_metrics.h"
#include "platform/win32/windows/window.h"
