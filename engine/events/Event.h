#pragma once
#include "engine/core/IBase.h"

namespace Engine
{

/// A short-lived notification created by its sender and delivered synchronously; its type record
/// selects the handlers.
class Event : public IBase
{
    ENGINE_TYPE(Engine::Event, IBase)
};

} // namespace Engine
