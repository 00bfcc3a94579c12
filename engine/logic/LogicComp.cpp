/*
 * Keeps each logic component registered with the logic manager for exactly its lifetime.
 */
#include "engine/logic/LogicComp.h"

#include "engine/logic/LogicManager.h"

namespace Engine
{

LogicComp::LogicComp()
{
    LogicManager::Instance()->Add(this);
}

LogicComp::~LogicComp()
{
    LogicManager::Instance()->Remove(this);
}

} // namespace Engine
