/*
 * Clones a state through the factory, and reads, writes and copies its values through the property
 * list that Describe gives.
 */
#include "engine/logic/IState.h"
#include "engine/core/Error.h"

#include "engine/objects/Factory.h"
#include "engine/serialization/PropertyCopier.h"
#include "engine/serialization/PropertyReader.h"
#include "engine/serialization/PropertyWriter.h"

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
    // An object that is not an IState is deleted here, and the caller gets null just as for a
    // failed creation.
    if (!copy)
        delete created;
    else
        PropertyCopier::Copy<IState>(*this, *copy);
    return copy;
}

void IState::Deserialize(ISerializer& serializer)
{
    PropertyReader::Read(*this, serializer);
}

void IState::Serialize(ISerializer& serializer)
{
    PropertyWriter::Write(*this, serializer);
}

} // namespace Engine
