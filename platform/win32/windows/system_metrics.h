// Fixed system metrics: there is no display, so the values are constants.
#pragma once

#include "platform/win32/types.h"

inline constexpr int SM_CXSCREEN = 0;   // 1920
inline constexpr int SM_CYSCREEN = 1;   // 1080
inline constexpr int SM_CXICON = 11;    // 32
inline constexpr int SM_CYICON = 12;    // 32
inline constexpr int SM_CXSMICON = 49;  // 16
inline constexpr int SM_CYSMICON = 50;  // 16

// The value of one of the metrics above; 0 for any other index.
int GetSystemMetrics(int index);
