#pragma once
#include "engine/platform/IPlatform.h"

#include <memory>

namespace Engine
{

/// The process-wide platform backend. The game installs the SDL backend in main, tests install the
/// test backend; with none installed, the first use installs the default backend, which the real
/// backend names at static initialisation (so this interface never includes a backend).
class Platform
{
  public:
    using BackendMaker = std::unique_ptr<IPlatform> (*)();
    static IPlatform& Get();
    /// Names the backend the first use installs when nobody installed one.
    static bool SetDefault(BackendMaker maker);
    /// Replaces the backend; the previous one is destroyed.
    static void Install(std::unique_ptr<IPlatform> backend);
    static bool IsInstalled();
    /// Hands the installed backend over (to be wrapped and installed again); null when none is.
    static std::unique_ptr<IPlatform> Release();
};

} // namespace Engine
