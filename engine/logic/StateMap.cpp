#include "engine/logic/StateMap.h"

#include "engine/objects/Factory.h"

namespace Engine
{

void StateMap::Initialize()
{
    Factory::Instance()->RegisterCreatorsOf(&typeRecord);
}

void StateMap::Shutdown()
{
    Factory::Instance()->UnregisterCreatorsOf(&typeRecord);
}

} // namespace Engine
