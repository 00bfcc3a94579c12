/*
 * Forwards each call on a voice handle to the audio device, passing along the stored id. Every
 * method asks Device() again for the installed device; without one the setters do nothing and the
 * queries answer false or 0. No playback state is kept here, so an answer reflects the device at
 * the moment of the call.
 */
#include "engine/audio/Channel.h"

#include "engine/platform/AudioDevice.h"

namespace Engine
{

namespace
{
// Game code may hold a channel when no device was ever made; it must not make one.
IAudioDevice* Device()
{
    return AudioDevice::IsInstalled() ? &AudioDevice::Get() : nullptr;
}
} // namespace

void Channel::Stop() const
{
    if (IAudioDevice* device = Device())
        device->Stop(id);
}

void Channel::SetPaused(bool paused) const
{
    if (IAudioDevice* device = Device())
        device->SetPaused(id, paused);
}

void Channel::SetVolume(float volume) const
{
    if (IAudioDevice* device = Device())
        device->SetVolume(id, volume);
}

void Channel::Set3DMinMaxDistance(float minDistance, float maxDistance) const
{
    if (IAudioDevice* device = Device())
        device->Set3DMinMaxDistance(id, minDistance, maxDistance);
}

void Channel::Set3DAttributes(float x, float y) const
{
    if (IAudioDevice* device = Device())
        device->Set3DPosition(id, x, y);
}

void Channel::SetLoopCount(int count) const
{
    if (IAudioDevice* device = Device())
        device->SetLoopCount(id, count);
}

bool Channel::IsPlaying() const
{
    const IAudioDevice* device = Device();
    return device && device->IsPlaying(id);
}

bool Channel::IsPaused() const
{
    const IAudioDevice* device = Device();
    return device && device->IsPaused(id);
}

float Channel::GetVolume() const
{
    const IAudioDevice* device = Device();
    // A result of 0 can mean a silent voice or no device at all, so it does not prove that a voice
    // exists.
    return device ? device->GetVolume(id) : 0.0f;
}

} // namespace Engine
