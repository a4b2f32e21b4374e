#pragma once

// The library is built with hidden visibility: only what carries this mark is
// part of the interface that extension libraries link against. Extensions
// see the same mark, so their own hidden builds still reach it.
#define VTL_SDK_EXPORT __attribute__((visibility("default")))
