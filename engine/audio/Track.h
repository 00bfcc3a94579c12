#pragma once
#include "engine/platform/IAudioDevice.h"
#include "engine/resources/IResource.h"

#include <string>

namespace Engine
{

/// A sound file known to the resource manager. It holds no audio itself: the audio manager makes
/// the device's sound for it (`sound`, 0 until then) and releases it. A track destroyed while the
/// manager still lists it is taken off the list and its sound released, so no one can reach it.
class Track : public IResource
{
    ENGINE_TYPE(Engine::Track, IResource)
  public:
    ~Track() override;

    std::string fileName;
    AudioSoundId sound = 0;
    /// Volume category of the first emitter that made the sound.
    int type = 0;
};

} // namespace Engine
