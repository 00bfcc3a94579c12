#pragma once
#include <cstddef>
#include <string>

namespace Testing
{

/// How many times `part` stands in `text`, counted without overlap (console lines, log messages).
inline size_t Occurrences(const std::string& text, const std::string& part)
{
    if (part.empty())
        return 0;
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace Testing
