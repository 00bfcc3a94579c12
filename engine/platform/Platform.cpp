#include "engine/platform/Platform.h"

#include "engine/platform/SdlPlatform.h"

namespace Engine
{

namespace
{
std::unique_ptr<IPlatform>& Backend()
{
    static std::unique_ptr<IPlatform> backend;
    return backend;
}
} // namespace

IPlatform& Platform::Get()
{
    auto& backend = Backend();
    if (!backend)
        backend = std::make_unique<SdlPlatform>();
    return *backend;
}

void Platform::Install(std::unique_ptr<IPlatform> backend)
{
    Backend() = std::move(backend);
}

bool Platform::IsInstalled()
{
    return Backend() != nullptr;
}

} // namespace Engine
