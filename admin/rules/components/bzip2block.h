#pragma once

// One block of a bzip2 stream, encoded by the program itself: the library's sort slows to a few
// megabytes a second on text that repeats itself every few kilobytes (a dump's INSERTs), while a
// suffix sort in linear time does not. The block is written exactly as the bzip2 file format
// lays it out (block header, symbol map, Huffman tables and selectors, the coded data), so any
// bzip2 decoder reads it; the stream around it (header, end marker, combined check sum) is the
// caller's.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv::admin::bz {

/// The most input bytes one block of `blockSize` (1 to 9) always holds: the first step turns a
/// run of four equal bytes into five, so a block's text may grow by a quarter.
std::size_t blockInputLimit(int blockSize);

/// The block's check sum over `size` bytes: bzip2's CRC-32 (most significant bit first).
std::uint32_t blockCrc(const unsigned char *data, std::size_t size);

/// One encoded block: its bits from the block magic to its last code, most significant bit of
/// each byte first; `bitCount` of them are used, the rest of the last byte is zero.
struct EncodedBlock {
    std::vector<unsigned char> bits;
    std::uint64_t bitCount = 0;
    std::uint32_t crc = 0;
};

/// Encodes 1 to blockInputLimit(blockSize) bytes as one block.
EncodedBlock encodeBlock(const unsigned char *data, std::size_t size, int blockSize);

/// The rotations of `text` in sorted order, as their start positions (the Burrows-Wheeler
/// sort of the block); equal rotations in any order.
std::vector<std::int32_t> sortRotations(const unsigned char *text, std::size_t size);

} // namespace zv::admin::bz
