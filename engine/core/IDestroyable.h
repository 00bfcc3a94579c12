#pragma once

namespace Engine
{

class IDestroyable
{
  public:
    virtual ~IDestroyable() = default;
    /// Takes the object out of play now and deletes it at the start of the next frame.
    virtual void Destroy() = 0;
};

} // namespace Engine
