#include "engine/core/IBase.h"

#include "engine/core/Console.h"

namespace Engine
{

namespace
{
uint32_t nextId = 1;
IBase::PendingForget pendingForget = nullptr;
} // namespace

void IBase::SetPendingForget(PendingForget hook)
{
    pendingForget = hook;
}

IBase::IBase() : id(nextId++)
{
    if (nextId == 0)
        nextId = 1;
}

IBase::~IBase()
{
    // An object deleted by its owner while still queued must leave the queue, or it would be deleted twice.
    if (queuedForDestroy && pendingForget)
        pendingForget(this);
    Console::Out() << "Deleting Base with ID " << id << '\n';
}

} // namespace Engine
