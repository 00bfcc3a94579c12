#include "engine/logic/LogicManager.h"

#include "engine/logic/LogicComp.h"
#include "engine/objects/Factory.h"

#include <algorithm>

namespace Engine
{

void LogicManager::Initialize()
{
    Factory::Instance()->RegisterCreatorsOf(&typeRecord);
}

void LogicManager::Shutdown()
{
    Factory::Instance()->UnregisterCreatorsOf(&typeRecord);
}

void LogicManager::Add(LogicComp* component)
{
    logicComponents.push_back(component);
}

void LogicManager::Remove(LogicComp* component)
{
    const auto it = std::find(logicComponents.begin(), logicComponents.end(), component);
    if (it != logicComponents.end())
        logicComponents.erase(it);
}

void LogicManager::Update()
{
    // The length is re-read on every step: components created by an update join this same pass.
    for (size_t i = 0; i < logicComponents.size(); ++i)
    {
        LogicComp* component = logicComponents[i];
        if (!component->IsEnabled())
            continue;
        try
        {
            component->Update();
        }
        catch (const char*)
        {
        }
        catch (const std::string&)
        {
        }
    }
}

} // namespace Engine
