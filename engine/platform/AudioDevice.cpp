#include "engine/platform/AudioDevice.h"

#include "engine/platform/OpenALAudioDevice.h"

namespace Engine
{

namespace
{
std::unique_ptr<IAudioDevice>& Installed()
{
    static std::unique_ptr<IAudioDevice> device;
    return device;
}
} // namespace

IAudioDevice& AudioDevice::Get()
{
    auto& device = Installed();
    if (!device)
        device = std::make_unique<OpenALAudioDevice>();
    return *device;
}

void AudioDevice::Install(std::unique_ptr<IAudioDevice> device)
{
    Installed() = std::move(device);
}

bool AudioDevice::IsInstalled()
{
    return Installed() != nullptr;
}

} // namespace Engine
