#include "engine/logic/LogicManager.h"
#include "engine/core/Error.h"

#include "engine/logic/LogicComp.h"
#include "engine/objects/Factory.h"

#include <algorithm>
#include <iterator>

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
    // Objects are deleted newest first (the factory's queue and every game object run backwards), so the
    // component is nearly always found at once from the back.
    const auto it = std::find(logicComponents.rbegin(), logicComponents.rend(), component);
    if (it != logicComponents.rend())
        logicComponents.erase(std::next(it).base());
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
        catch (const Error&)
        {
        }
    }
}

} // namespace Engine
