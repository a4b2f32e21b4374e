#pragma once

// The library is built with hidden visibility: only what carries this mark is
// part of the interface that extension libraries link against.
#if defined(VTLSDK_BUILDING)
#define VTL_SDK_EXPORT __attribute__((visibility("default")))
#else
#define VTL_SDK_EXPORT
#endif
