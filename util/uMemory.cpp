#include "util/uMemory.h"

#include <cstdlib> // defines __GLIBC__ with the C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// Below a window's frame, above what descriptions and small pictures take.
constexpr int kOwnPagesFrom = 1024 * 1024;
} // namespace

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
#endif
}
