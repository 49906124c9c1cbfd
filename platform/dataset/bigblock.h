#pragma once

#include <cstddef>

namespace zv::data {

/// One large block of memory for arrays carved from it one after the other.
struct BigBlock {
    char *base = nullptr; ///< null when no memory could be had
    std::size_t size = 0;
    bool mapped = false;  ///< mapped from the system (else taken from the heap)
};

/// A block of at least `bytes`, rounded up to whole pages of 2 MB and aligned on one: mapped
/// and offered to the kernel for huge pages where the system has them (Linux), else from the
/// ordinary heap. Its pages are only taken as they are first written.
BigBlock allocateBigBlock(std::size_t bytes) noexcept;
void freeBigBlock(const BigBlock &block) noexcept;

} // namespace zv::data
