/*
 * Has the audio manager, if one still exists, forget a dying track.
 */
#include "engine/audio/Track.h"

#include "engine/audio/AudioManager.h"

namespace Engine
{

Track::~Track()
{
    if (AudioManager::Exists())
        AudioManager::Instance()->ForgetTrack(this);
}

} // namespace Engine
