#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
long long allocations = 0;
thread_local bool counting = false;
} // namespace

namespace Testing
{

void AllocationCounter::Start()
{
    allocations = 0;
    counting = true;
}

void AllocationCounter::Pause()
{
    counting = false;
}

void AllocationCounter::Resume()
{
    counting = true;
}

long long AllocationCounter::Stop()
{
    counting = false;
    return allocations;
}

} // namespace Testing

#if OREMBA_COUNT_ALLOCATIONS
// The replacements pair malloc with free on purpose; GCC cannot see that across the inlined library code.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#endif
