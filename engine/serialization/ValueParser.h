#pragma once
#include <cstdint>

namespace Engine
{

/// Parses attribute texts the way the file format writes them ("%f", "%u", "%d"), refusing what
/// cannot be a value of the type: no digits, non-finite or out-of-range numbers, negative unsigneds.
class ValueParser
{
  public:
    static bool ParseFloat(const char* text, float& value);
    static bool ParseUnsigned(const char* text, uint32_t& value);
    static bool ParseInt(const char* text, int32_t& value);
};

} // namespace Engine
