/*
 * Holds the process's one IPlatform and the maker of its default. Both sit in function-local
 * statics, built on first use, so SetDefault works during static initialisation whatever order the
 * source files are initialised in. Get calls the maker only when the slot is empty and aborts
 * without one.
 */
#include "engine/platform/Platform.h"

#include <cstdio>
#include <cstdlib>

namespace Engine
{

namespace
{
std::unique_ptr<IPlatform>& Backend()
{
    static std::unique_ptr<IPlatform> backend;
    return backend;
}

Platform::BackendMaker& DefaultMaker()
{
    static Platform::BackendMaker maker = nullptr;
    return maker;
}
} // namespace

IPlatform& Platform::Get()
{
    auto& backend = Backend();
    if (!backend)
    {
        if (!DefaultMaker())
        {
            std::fputs("Platform: no backend installed and none linked as the default\n", stderr);
            std::abort();
        }
        backend = DefaultMaker()();
    }
    return *backend;
}

bool Platform::SetDefault(BackendMaker maker)
{
    DefaultMaker() = maker;
    return true;
}

void Platform::Install(std::unique_ptr<IPlatform> backend)
{
    Backend() = std::move(backend);
}

bool Platform::IsInstalled()
{
    return Backend() != nullptr;
}

std::unique_ptr<IPlatform> Platform::Release()
{
    // The move leaves the slot null, so a Get before the next Install makes a default backend.
    return std::move(Backend());
}

} // namespace Engine
