#pragma once
#include "engine/platform/IPlatform.h"

#include <memory>

namespace Engine
{

/// The process-wide platform backend. The game installs the SDL backend in main, tests install the
/// test backend; with none installed, the first use installs the SDL backend.
class Platform
{
  public:
    static IPlatform& Get();
    /// Replaces the backend; the previous one is destroyed.
    static void Install(std::unique_ptr<IPlatform> backend);
    static bool IsInstalled();
};

} // namespace Engine
