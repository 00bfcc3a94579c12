#pragma once
#include "engine/core/IBase.h"

#include <new>
#include <string>

namespace Engine
{

/// Creates objects of one type for the factory.
class IObjectCreator : public IBase
{
    ENGINE_TYPE(Engine::IObjectCreator, IBase)
  public:
    /// A new object owned by the caller, or null when construction failed.
    virtual IBase* Create() = 0;
    virtual std::string GetTypeName() const = 0;
};

template <class T> class ObjectCreator final : public IObjectCreator
{
  public:
    IBase* Create() override
    {
        try
        {
            return new T();
        }
        catch (...)
        {
            return nullptr;
        }
    }
    std::string GetTypeName() const override { return T::typeRecord.name; }
};

} // namespace Engine
