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

extern "C" const char* __lsan_default_suppressions()
{
    // libdbus, connected by SDL's video subsystem, orphans a read buffer of its connection.
    // Mesa's GLX and DRI drivers (swrast, llvmpipe and the hardware drivers, built on LLVM) keep
    // per-display and per-screen records that they never free.
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n";
}

namespace Engine
{

void KeepLoadedLibrariesMapped()
{
    // The names are gathered first: the loader's lock is held during the walk.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) -> int
        {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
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

void KeepLoadedLibrariesMapped() {}

} // namespace Engine

#endif
