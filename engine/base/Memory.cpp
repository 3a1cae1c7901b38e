#include "engine/base/Memory.h"

#include <cstdlib>   // brings in the C library's own macros (__GLIBC__)
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void returnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
