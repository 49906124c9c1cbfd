/*
 * Sets two glibc malloc thresholds at most once per process, whichever thread calls first;
 * elsewhere it changes nothing.
 */
#include "memoryreuse.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zv::rtl {

void keepFreedMemoryForReuse()
{
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__GLIBC__)
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
    });
}

} // namespace zv::rtl
