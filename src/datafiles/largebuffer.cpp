#include "largebuffer.h"

#include <cstdint>
#include <cstdlib>
#ifndef _WIN32
#include <sys/mman.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace datafiles {

void KeepFreedMemory()
{
#ifdef __GLIBC__
    // Blocks below 64 MiB come from the heap, and its top is handed back only beyond 256 MiB.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

#ifdef _WIN32

// Windows: the heap for every size. Its large blocks are fresh pages from the system
// already, and huge pages there need a privilege that users do not hold.

void *AllocateLarge(size_t bytes)
{
    if (void *memory = std::malloc(bytes ? bytes : 1))
        return memory;
    throw std::bad_alloc();
}

void FreeLarge(void *memory, size_t)
{
    std::free(memory);
}

#else

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Below this a buffer stays on the heap: a huge page for less would waste more than half
// of it. The classifier's line views (8 bytes a line, 1.8 MB for the national one) come
// above it: in small pages they cost hundreds of page faults.
constexpr size_t kLargeFrom = kHugePage / 2;

size_t MappedSize(size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

} // namespace

void *AllocateLarge(size_t bytes)
{
    if (bytes < kLargeFrom) {
        if (void *memory = std::malloc(bytes ? bytes : 1))
            return memory;
        throw std::bad_alloc();
    }
    // A mapping aligned to the huge page size, trimmed of what the alignment left over.
    const size_t size = MappedSize(bytes);
    void *mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const uintptr_t tail = start + size + kHugePage - (aligned + size))
        ::munmap(reinterpret_cast<void *>(aligned + size), tail);
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE); // only a wish
#endif
    return reinterpret_cast<void *>(aligned);
}

void FreeLarge(void *memory, size_t bytes)
{
    if (!memory)
        return;
    if (bytes < kLargeFrom)
        std::free(memory);
    else
        ::munmap(memory, MappedSize(bytes));
}

#endif

} // namespace datafiles
