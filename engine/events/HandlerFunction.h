#pragma once

namespace Engine
{

class Event;

/// One receiver bound to one of its member functions.
class HandlerFunction
{
  public:
    virtual ~HandlerFunction() = default;
    /// The receiving object, compared by address for targeted delivery.
    virtual const void* GetObject() const = 0;
    virtual void Call(const Event& event) = 0;
};

} // namespace Engine
