#pragma once

namespace zv::rtl {

/// Lets the C library keep memory that is freed and asked for again at once instead of giving it
/// back to the system each time: up to 64 MB of free space at the top of the heap, and blocks of
/// up to 32 MB (the most the C library allows) from the heap rather than mapped on their own. A
/// PDF writer compresses each page with a fresh compression state of a quarter of a megabyte and
/// Qt's writer takes two buffers of 16 MB for each page; given back and taken again for every
/// page, the page faults cost more than the compression. Called once per process, before writing
/// PDF files; does nothing where the C library has no such settings.
void keepFreedMemoryForReuse();

} // namespace zv::rtl
