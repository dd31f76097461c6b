// The COM and OLE Automation layer in one include.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/picture.h"
#include "platform/com/safearray.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform/com/variant_holder.h"
#include "platform/win32/windows/bitmap.h"
