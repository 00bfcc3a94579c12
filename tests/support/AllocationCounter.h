#pragma once

// Allocation counting replaces the global allocator, which the address sanitizer owns: under it the
// tests that count allocations skip.
#if defined(__SANITIZE_ADDRESS__)
#define OREMBA_COUNT_ALLOCATIONS 0
#else
#define OREMBA_COUNT_ALLOCATIONS 1
#endif

namespace Testing
{

/// Counts the calls of operator new made by one thread, for the tests that steady frames allocate
/// nothing. Other threads (the audio library's mixer and decoder) are never counted. The replacement
/// allocator is in AllocationCounter.cpp, part of every test program.
class AllocationCounter
{
  public:
    /// Counts from zero, on the calling thread.
    static void Start();
    /// Leaves the count as it is and stops counting until Resume (for work that is the test's own).
    static void Pause();
    static void Resume();
    /// Stops counting and returns how many allocations were counted.
    static long long Stop();
};

} // namespace Testing
