#pragma once
#include "engine/core/Console.h"
#include "engine/serialization/PropertyKind.h"

#include <string>
#include <utility>

namespace Engine
{

/// A kind whose value read replaces the one held only when it passes a check; a value refused keeps
/// the one held and says so on the console: "<subject> <key> <value> is not <rule>: kept <held>".
template <class T> class CheckedKind final : public PropertyKind<T>
{
  public:
    CheckedKind(bool (*accepts)(T), const char* subject, std::string rule)
        : accepts(accepts), subject(subject), rule(std::move(rule))
    {
    }

    void ReadTyped(ISerializer& serializer, const char* key, T& field) const override
    {
        T value = field;
        ReadValue(serializer, key, value);
        if (accepts(value))
            field = value;
        else
            Console::Out() << subject << ' ' << key << ' ' << value << " is not " << rule << ": kept "
                           << field << '\n';
    }

  private:
    bool (*accepts)(T);
    const char* subject;
    std::string rule;
};

} // namespace Engine
