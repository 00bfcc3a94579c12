#pragma once
#include "engine/platform/IAudioDevice.h"

#include <memory>

namespace Engine
{

/// The process-wide audio device. With none installed, the first use installs the OpenAL device
/// (closed until someone opens it); tests may install their own.
class AudioDevice
{
  public:
    static IAudioDevice& Get();
    /// Replaces the device; the previous one is closed and destroyed.
    static void Install(std::unique_ptr<IAudioDevice> device);
    static bool IsInstalled();
};

} // namespace Engine
