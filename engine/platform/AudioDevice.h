#pragma once
#include "engine/platform/IAudioDevice.h"

#include <memory>

namespace Engine
{

/// The process-wide audio device. With none installed, the first use installs the default device,
/// which the OpenAL backend names at static initialisation (closed until someone opens it); tests may
/// install their own.
class AudioDevice
{
  public:
    using DeviceMaker = std::unique_ptr<IAudioDevice> (*)();
    static IAudioDevice& Get();
    /// Names the device the first use installs when nobody installed one.
    static bool SetDefault(DeviceMaker maker);
    /// Replaces the device; the previous one is closed and destroyed.
    static void Install(std::unique_ptr<IAudioDevice> device);
    static bool IsInstalled();
};

} // namespace Engine
