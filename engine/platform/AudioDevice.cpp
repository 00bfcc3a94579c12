/*
 * Keeps one audio device for the process, made by the default maker on the first Get; with no
 * device and no maker, Get ends the program.
 */
#include "engine/platform/AudioDevice.h"

#include <cstdio>
#include <cstdlib>

namespace Engine
{

namespace
{
std::unique_ptr<IAudioDevice>& Installed()
{
    static std::unique_ptr<IAudioDevice> device;
    return device;
}

// A static inside a function, so SetDefault works during static initialisation, whatever order the
// files are initialised in.
AudioDevice::DeviceMaker& DefaultMaker()
{
    static AudioDevice::DeviceMaker maker = nullptr;
    return maker;
}
} // namespace

IAudioDevice& AudioDevice::Get()
{
    auto& device = Installed();
    if (!device)
    {
        if (!DefaultMaker())
        {
            std::fputs("AudioDevice: no device installed and none linked as the default\n", stderr);
            std::abort();
        }
        device = DefaultMaker()();
    }
    return *device;
}

bool AudioDevice::SetDefault(DeviceMaker maker)
{
    DefaultMaker() = maker;
    return true;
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
