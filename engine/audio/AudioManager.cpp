#include "engine/audio/AudioManager.h"

#include "engine/objects/Factory.h"

namespace Engine
{

void AudioManager::Initialize()
{
    Factory::Instance()->RegisterCreatorsOf(&typeRecord);
}

void AudioManager::Shutdown()
{
    Factory::Instance()->UnregisterCreatorsOf(&typeRecord);
}

} // namespace Engine
