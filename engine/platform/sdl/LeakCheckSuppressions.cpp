#include "engine/platform/sdl/LeakCheck.h"

// Under AddressSanitizer the leak check runs at exit; what the libraries below the platform layer lose
// by themselves is theirs to fix, so the report is left to the engine's own allocations.
#if defined(__SANITIZE_ADDRESS__)
#define OREMBA_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define OREMBA_LEAK_CHECK 1
#endif
#endif

#ifdef OREMBA_LEAK_CHECK
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

// The runtime follows every thread's thread-local blocks of libraries opened at run time (the OpenGL
// driver and the LLVM it compiles shaders with) by watching __tls_get_addr, and guesses each block's
// extent from a header that older C libraries wrote just before it. Ours allocates the block with the
// sanitizer's malloc: a block that starts 16 bytes past a page boundary has the allocator's own chunk
// header there, read as a size of gigabytes, and the tracer of the leak check at exit crashes in that
// range ("Tracer caught signal 11"). Where a block lands depends on the heap, so which test hit it
// changed with the driver's thread count. Without the watch nothing is lost: the blocks are heap
// blocks, reached through the C library's own records of its threads, which the leak check scans
// with the rest of the libraries' data.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    // libdbus, connected by SDL's video subsystem, orphans a read buffer of its connection.
    // Mesa's EGL, GLX and DRI drivers keep per-display and per-screen records that they never free.
    return "leak:libdbus-1.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:_dri.so\n"
           "leak:libgallium\n";
}

namespace Engine
{

namespace
{
// Mesa's window-system glue and its drivers (swrast, llvmpipe and the hardware ones), whose records
// the suppressions name. Only these are kept mapped.
constexpr const char* DriverLibraries[] = {"_dri.so", "libEGL_mesa.so", "libGLX_mesa.so", "libgallium"};

bool IsGraphicsDriver(const std::string& path)
{
    const std::string name = path.substr(path.rfind('/') + 1);
    for (const char* driver : DriverLibraries)
        if (name.find(driver) != std::string::npos)
            return true;
    return false;
}
} // namespace

void KeepGraphicsDriverMapped()
{
    // The names are gathered first: the loader's lock is held during the walk.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) -> int
        {
            if (info->dlpi_name && IsGraphicsDriver(info->dlpi_name))
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD only takes another reference on a library that is already there, and RTLD_NODELETE
    // keeps it mapped after its last dlclose. The reference is kept on purpose.
    for (const std::string& name : names)
        (void)dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace Engine

#else

namespace Engine
{

void KeepGraphicsDriverMapped() {}

} // namespace Engine

#endif
