// Memory for large buffers (the classifier's text and its line views): taken from the system
// in huge pages where it offers them, so that filling megabytes costs a handful of page
// faults instead of thousands. Small requests go to the ordinary heap, and on Windows all of
// them.
#pragma once

#include <cstddef>
#include <new>

namespace datafiles {

void *AllocateLarge(size_t bytes);
void FreeLarge(void *memory, size_t bytes);

// Lets the ordinary heap keep what is freed, for the program's life: each rebuild of the
// list frees and takes again buffers of a few hundred kilobytes, which would otherwise go
// back to the system and come back as fresh pages, several milliseconds of page faults for
// every rebuild of a large region. The large buffers above are unaffected. Called once, at
// the program's start; does nothing where the C library offers no such setting.
void KeepFreedMemory();

template<class T>
struct LargeBufferAllocator
{
    using value_type = T;
    LargeBufferAllocator() = default;
    template<class U>
    LargeBufferAllocator(const LargeBufferAllocator<U> &) noexcept
    {
    }
    T *allocate(size_t n)
    {
        if (n > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T *>(AllocateLarge(n * sizeof(T)));
    }
    void deallocate(T *p, size_t n) noexcept { FreeLarge(p, n * sizeof(T)); }
    template<class U>
    bool operator==(const LargeBufferAllocator<U> &) const noexcept
    {
        return true;
    }
};

} // namespace datafiles
