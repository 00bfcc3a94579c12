/*
 * Wraps the C number functions with checks and writes the result only on success, so a refused
 * text leaves the caller's value alone. errno is cleared before each conversion, because those
 * functions set it on a range error but do not reset it.
 */
#include "engine/serialization/ValueParser.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Engine
{

bool ValueParser::ParseFloat(const char* text, float& value)
{
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    // strtof accepts "inf" and "nan" without a range error, hence the separate finiteness test.
    if (end == text || errno == ERANGE || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ValueParser::ParseUnsigned(const char* text, uint32_t& value)
{
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // strtoull accepts a minus sign and wraps around: "-18446744073709551615" would come out as 1
    // and pass the range check.
    if (*p == '-')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(p, &end, 10);
    if (end == p || errno == ERANGE || v > std::numeric_limits<uint32_t>::max())
        return false;
    value = static_cast<uint32_t>(v);
    return true;
}

bool ValueParser::ParseInt(const char* text, int32_t& value)
{
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    // 2147483648 fits a long long and leaves errno clear, so only the comparison with the 32-bit
    // limits catches it.
    if (end == text || errno == ERANGE || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

} // namespace Engine
