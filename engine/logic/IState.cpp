#include "engine/logic/IState.h"
#include "engine/core/Error.h"

#include "engine/objects/Factory.h"

namespace Engine
{

IState* IState::Clone() const
{
    IBase* created = nullptr;
    try
    {
        created = Factory::Instance()->Create(GetType()->name, name);
    }
    catch (const Error&)
    {
        return nullptr;
    }
    auto* copy = dynamic_cast<IState*>(created);
    if (!copy)
        delete created;
    return copy;
}

} // namespace Engine
