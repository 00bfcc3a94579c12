/*
 * Unlists a track as it dies; the audio manager must outlive it.
 */
#include "engine/audio/Track.h"

#include "engine/audio/AudioManager.h"

namespace Engine
{

Track::~Track()
{
    AudioManager::Instance()->ForgetTrack(this);
}

} // namespace Engine
