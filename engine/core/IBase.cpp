#include "engine/core/IBase.h"

#include "engine/core/Console.h"
#include "engine/objects/Factory.h"

namespace Engine
{

namespace
{
uint32_t nextId = 1;
}

IBase::IBase() : id(nextId++)
{
    if (nextId == 0)
        nextId = 1;
}

IBase::~IBase()
{
    // An object deleted by its owner while still queued must leave the queue, or it would be deleted twice.
    if (queuedForDestroy)
        Factory::ForgetPending(this);
    Console::Out() << "Deleting Base with ID " << id << '\n';
}

} // namespace Engine
