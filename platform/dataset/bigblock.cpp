/*
 * Hands out large blocks that start on a 2 MB boundary, by mmap on Linux and by the aligned
 * operator new elsewhere or when the mapping fails. The `mapped` flag tells freeBigBlock which way
 * to give the block back, so base, size and flag must return unchanged.
 */
#include "bigblock.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zv::data {

namespace {

constexpr std::size_t kHugePage = 2u << 20;

#if defined(__linux__)
/// Mapped with a huge page to spare, then trimmed to an aligned start, so that the kernel can
/// back the block with huge pages.
char *mapAligned(std::size_t size) noexcept
{
    char *p = static_cast<char *>(mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
    if (p == MAP_FAILED)
        return nullptr;
    // In units of 2 MB: a mapping from 1.25 for a size of 3 ends at 5.25. The start moves up to 2,
    // and the pieces 1.25 to 2 and 5 to 5.25 are unmapped.
    char *aligned = reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(p) + kHugePage - 1)
                                             / kHugePage * kHugePage);
    if (aligned > p)
        munmap(p, std::size_t(aligned - p));
    if (const std::size_t tail = std::size_t((p + size + kHugePage) - (aligned + size)))
        munmap(aligned + size, tail);
    // Only a hint: if it is refused, the block works with ordinary pages.
    madvise(aligned, size, MADV_HUGEPAGE);
    return aligned;
}
#endif

} // namespace

BigBlock allocateBigBlock(std::size_t bytes) noexcept
{
    BigBlock block;
    if (bytes == 0)
        return block;
    block.size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
#if defined(__linux__)
    if ((block.base = mapAligned(block.size))) {
        block.mapped = true;
        return block;
    }
#endif
    block.base = static_cast<char *>(::operator new(block.size, std::align_val_t(kHugePage), std::nothrow));
    if (!block.base)
        block.size = 0;
    return block;
}

void freeBigBlock(const BigBlock &block) noexcept
{
    if (!block.base)
        return;
#if defined(__linux__)
    if (block.mapped) {
        munmap(block.base, block.size);
        return;
    }
#endif
    ::operator delete(block.base, std::align_val_t(kHugePage), std::nothrow);
}

} // namespace zv::data
