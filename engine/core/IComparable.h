#pragma once

namespace Engine
{

class IComparable
{
  public:
    virtual ~IComparable() = default;
    /// Negative, zero or positive like a three-way comparison.
    virtual int CompareTo(const IComparable* other) const = 0;
};

} // namespace Engine
