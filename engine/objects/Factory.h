#pragma once
#include "engine/core/Error.h"
#include "engine/core/ISingleton.h"
#include "engine/core/ISystem.h"
#include "engine/objects/ObjectCreator.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine
{

class GameObject;
class Space;

/// Creates every object by type name and deletes destroyed objects at the start of the next frame.
/// Creators come and go with the systems that own their types (see CreatorTable).
class Factory : public ISystem, public ISingleton<Factory>
{
    ENGINE_TYPE(Engine::Factory, ISystem)
  public:
    ~Factory() override;
    void Initialize() override;
    void Shutdown() override;
    /// Deletes every queued object, the last queued first.
    void Update() override;
    std::string GetName() const override { return "Factory"; }

    template <class T> void RegisterCreator() { RegisterCreator(std::make_unique<ObjectCreator<T>>()); }
    template <class T> void UnregisterCreator() { UnregisterCreator(T::typeRecord.name); }
    void RegisterCreator(std::unique_ptr<IObjectCreator> creator);
    void UnregisterCreator(const std::string& typeName);
    bool HasCreator(const std::string& typeName) const { return creators.count(typeName) != 0; }
    /// Registers (or removes) the creators that the given system owns.
    void RegisterCreatorsOf(const TypeRecord* system);
    void UnregisterCreatorsOf(const TypeRecord* system);

    /// A new enabled object with the given name; throws "Object Creator not found!" when the type has
    /// no creator, returns null when the creator fails.
    IBase* Create(const std::string& typeName, const std::string& objectName);
    IBase* Create(const TypeRecord* type, const std::string& objectName)
    {
        return Create(type->name, objectName);
    }
    GameObject* CreateGameObject(const std::string& objectName);
    Space* CreateSpace(const std::string& objectName);
    /// Typed shortcut of GameObject::AddComponentByType.
    template <class T> T* AddComponent(GameObject* object);

    /// Disables the object and queues it for deletion at the next frame start (at most once).
    void Destroy(IBase* object);
    /// Announces the object with ObjectDeletedEvent, then deletes it.
    void DestroyNow(IBase* object);
    /// Called by an object being deleted while still queued.
    static void ForgetPending(IBase* object);

    /// Object sets: files holding a "Set" of game objects. The savers return false when the file could
    /// not be written (the old file is then kept).
    std::vector<GameObject*> LoadSet(const std::string& path, GameObject* parent);
    bool SaveSet(const std::vector<GameObject*>& objects, const std::string& path);
    bool ReadScene(const std::string& path);
    bool SaveScene(const std::string& path);

    std::set<std::string> archetypes;
    std::map<std::string, std::unique_ptr<IObjectCreator>> creators;
    std::vector<IBase*> pendingDestroy;
};

} // namespace Engine

#include "engine/objects/GameObject.h"

template <class T> T* Engine::Factory::AddComponent(GameObject* object)
{
    return object ? static_cast<T*>(object->AddComponentByType(&T::typeRecord)) : nullptr;
}
