#pragma once

namespace Engine
{

class IClonable
{
  public:
    virtual ~IClonable() = default;
    /// A new copy, owned by the caller.
    virtual IClonable* Clone() = 0;
};

} // namespace Engine
