#include "game/frontend/MenuManager.h"

#include "engine/objects/Factory.h"

namespace Game
{

void MenuManager::Initialize()
{
    Engine::Factory::Instance()->RegisterCreatorsOf(&typeRecord);
}

void MenuManager::Shutdown()
{
    Engine::Factory::Instance()->UnregisterCreatorsOf(&typeRecord);
}

} // namespace Game
