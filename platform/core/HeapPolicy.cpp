/*
 * Applies the heap policy by setting glibc's mmap and trim thresholds with mallopt.
 */
#include "platform/core/HeapPolicy.h"

#include <malloc.h>

namespace platform {

void UseProgramHeapPolicy()
{
    // Setting this threshold explicitly also turns off glibc's dynamic adjustment of it.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlockLimit));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeHeap));
}

} // namespace platform
