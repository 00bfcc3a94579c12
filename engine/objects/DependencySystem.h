#pragma once
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"

#include <map>
#include <string>
#include <vector>

namespace Engine
{

class GameObject;

/// Which component types must already be on a game object before a component of a given type may be
/// added. Entries are declared next to their types (ENGINE_REGISTER_DEPENDENCY) and gathered here on
/// first use; nothing adds missing components automatically.
class DependencySystem : public ISystem, public ISingleton<DependencySystem>
{
    ENGINE_TYPE(Engine::DependencySystem, ISystem)
  public:
    DependencySystem();
    void Initialize() override {}
    void Shutdown() override;

    void RegisterDependency(const TypeRecord* type, const TypeRecord* required);
    /// True when every type `type` requires is present on the object with exactly that type.
    bool CheckDependencies(const GameObject* object, const TypeRecord* type) const;
    const std::vector<const TypeRecord*>* Requirements(const TypeRecord* type) const;

    /// Static-initialisation intake; safe before any record's name is constructed.
    static bool Declare(const TypeRecord* type, const TypeRecord* required);

  private:
    struct ByName
    {
        bool operator()(const TypeRecord* a, const TypeRecord* b) const;
    };
    std::map<const TypeRecord*, std::vector<const TypeRecord*>, ByName> dependencies;
};

} // namespace Engine

#define ENGINE_DEPENDENCY_CONCAT2(a, b) a##b
#define ENGINE_DEPENDENCY_CONCAT(a, b) ENGINE_DEPENDENCY_CONCAT2(a, b)
/// Declares that `Type` needs a `Required` component on its object first.
#define ENGINE_REGISTER_DEPENDENCY(Type, Required)                                                           \
    static const bool ENGINE_DEPENDENCY_CONCAT(dependencyDeclared_, __LINE__) =                              \
        ::Engine::DependencySystem::Declare(&Type::typeRecord, &Required::typeRecord)
