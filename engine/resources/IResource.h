#pragma once
#include "engine/core/IBase.h"

namespace Engine
{

/// A shared resource loaded from a file; its name is the path it was loaded from.
class IResource : public IBase
{
    ENGINE_TYPE(Engine::IResource, IBase)
  public:
    ~IResource() override = 0;
};

inline IResource::~IResource() = default;

} // namespace Engine
