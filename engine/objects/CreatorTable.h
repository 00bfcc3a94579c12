#pragma once
#include "engine/objects/ObjectCreator.h"

#include <memory>
#include <vector>

namespace Engine
{

/// The creatable types and the system that registers each one's creator with the factory when it
/// initialises (and removes it at shutdown). Filled during static initialisation, one line next to
/// each type (ENGINE_REGISTER_CREATOR), so engine and game types join the same way.
class CreatorTable
{
  public:
    struct Entry
    {
        const TypeRecord* type;
        const TypeRecord* system;
        std::unique_ptr<IObjectCreator> (*make)();
    };

    static bool Add(const TypeRecord* type, const TypeRecord* system,
                    std::unique_ptr<IObjectCreator> (*make)());
    static const std::vector<Entry>& Entries();
};

} // namespace Engine

#define ENGINE_CREATOR_CONCAT2(a, b) a##b
#define ENGINE_CREATOR_CONCAT(a, b) ENGINE_CREATOR_CONCAT2(a, b)
/// Registers the creator of `Type` with the system `System` (both qualified class names).
#define ENGINE_REGISTER_CREATOR(Type, System)                                                                \
    static const bool ENGINE_CREATOR_CONCAT(creatorRegistered_, __LINE__) =                                  \
        ::Engine::CreatorTable::Add(&Type::typeRecord, &System::typeRecord,                                  \
                                    []() -> std::unique_ptr<::Engine::IObjectCreator>                        \
                                    { return std::make_unique<::Engine::ObjectCreator<Type>>(); })
