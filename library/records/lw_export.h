#pragma once
// Marks what the library exports; everything else stays hidden.
#if defined(LW_BUILDING_LIB)
#define LW_API __attribute__((visibility("default")))
#else
#define LW_API
#endif
