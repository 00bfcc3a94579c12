/*
 * Makes objects through creators looked up by type name and deletes them, at once or from a queue.
 * Systems bring their creators in with RegisterCreatorsOf and take them out again on shutdown, so
 * what Create can make depends on which systems are running. Destroy fills the queue, Update
 * empties it, and both ways of deleting end in DestroyNow, which announces the object first.
 * Object sets and scenes are loaded and saved here too, with file paths passed through
 * PlayerFiles.
 */
#include "engine/objects/Factory.h"

#include "engine/core/Console.h"
#include "engine/core/PlayerFiles.h"
#include "engine/events/EventHandler.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/XMLSerializer.h"

#include <algorithm>

namespace Engine
{

ENGINE_REGISTER_CREATOR(Engine::GameObject, Engine::Factory);

Factory::~Factory()
{
    // Whatever is still queued belongs to nobody else any more.
    Update();
}

void Factory::Initialize()
{
    RegisterCreatorsOf(&typeRecord);
}

void Factory::Shutdown()
{
    archetypes.clear();
    Update();
    UnregisterCreatorsOf(&typeRecord);
}

void Factory::Update()
{
    // With A, B and C queued in that order, C goes first. The queue is tested afresh on each round
    // because a deletion can queue further objects or, through ForgetPending, take some out.
    while (!pendingDestroy.empty())
    {
        IBase* object = pendingDestroy.back();
        pendingDestroy.pop_back();
        object->queuedForDestroy = false;
        DestroyNow(object);
    }
}

void Factory::RegisterCreator(std::unique_ptr<IObjectCreator> creator)
{
    // Read before the move below, which leaves creator null. A second creator for the same type
    // replaces the first.
    const std::string typeName = creator->GetTypeName();
    creators[typeName] = std::move(creator);
}

void Factory::UnregisterCreator(const std::string& typeName)
{
    creators.erase(typeName);
}

void Factory::RegisterCreatorsOf(const TypeRecord* system)
{
    // make builds a new creator on each call, so a system can be shut down and initialised again.
    for (const auto& entry : CreatorTable::Entries())
        if (entry.system == system)
            RegisterCreator(entry.make());
}

void Factory::UnregisterCreatorsOf(const TypeRecord* system)
{
    for (const auto& entry : CreatorTable::Entries())
        if (entry.system == system)
            UnregisterCreator(entry.type->name);
}

IBase* Factory::Create(const std::string& typeName, const std::string& objectName)
{
    const auto it = creators.find(typeName);
    if (it == creators.end())
        throw MissingCreator("Object Creator not found!");
    IBase* object = it->second->Create();
    if (!object)
        return nullptr;
    object->name = objectName;
    object->SetEnabled(true);
    return object;
}

GameObject* Factory::CreateGameObject(const std::string& objectName)
{
    // Create would throw for a missing creator; callers such as LoadSet and
    // GameObject::ReadChildren count on null instead.
    if (!HasCreator(GameObject::typeRecord.name))
        return nullptr;
    return static_cast<GameObject*>(Create(GameObject::typeRecord.name, objectName));
}

Space* Factory::CreateSpace(const std::string& objectName)
{
    if (!HasCreator(Space::typeRecord.name))
        return nullptr;
    return static_cast<Space*>(Create(Space::typeRecord.name, objectName));
}

void Factory::Destroy(IBase* object)
{
    if (!object)
        return;
    // The object stays allocated until the queue is emptied, but from here on it is disabled, and
    // LogicManager::Update skips disabled components.
    object->SetEnabled(false);
    if (!object->queuedForDestroy)
    {
        object->queuedForDestroy = true;
        pendingDestroy.push_back(object);
    }
    Console::Out() << "Destroying object " << object->name << " of type " << object->GetType()->name
                   << " with ID " << object->id << '\n';
}

void Factory::DestroyNow(IBase* object)
{
    if (!object)
        return;
    Console::Out() << "Factory deleting object " << object->name << " with ID " << object->id << " of type "
                   << object->GetType()->name << '\n';
    // Sent while the object is still whole, so a listener can read it during Broadcast.
    ObjectDeletedEvent event(object);
    EventHandler::Instance()->Broadcast(event);
    delete object;
}

// Objects deleted by their owner while queued tell the factory through this hook (the base object
// type cannot know the factory).
[[maybe_unused]] const bool forgetsPending = (IBase::SetPendingForget(&Factory::ForgetPending), true);

void Factory::ForgetPending(IBase* object)
{
    // Every IBase goes through here, the systems made before the factory (and deleted after it) too.
    if (!Exists())
        return;
    // Only the pointer is compared, since the object is already being deleted.
    std::erase(Instance()->pendingDestroy, object);
}

std::vector<GameObject*> Factory::LoadSet(const std::string& path, GameObject* parent)
{
    XMLSerializer reader(0);
    if (!reader.LoadFile(PlayerFiles::ForReading(path).c_str()))
        throw UnreadableFile("Failed to read XML!");
    std::vector<GameObject*> created;
    // A file without a Set element yields an empty list, whereas an unreadable file throws.
    ISerializer* set = reader.GetChild("Set");
    if (!set)
        return created;
    for (ISerializer* node = set->GetChild(nullptr); node; node = node->GetNextSibling())
    {
        GameObject* object = CreateGameObject("");
        if (!object)
            break;
        if (parent)
            parent->AddChild(object);
        object->Deserialize(*node);
        created.push_back(object);
    }
    return created;
}

bool Factory::SaveSet(const std::vector<GameObject*>& objects, const std::string& path)
{
    XMLSerializer writer(1);
    ISerializer* set = writer.CreateChild("Set");
    for (GameObject* object : objects)
    {
        // An object writes its children itself. With P and its child C both listed, the walk up
        // from C finds P and skips C, which would otherwise be saved twice.
        bool ancestorListed = false;
        for (GameObject* a = object->owner; a && !ancestorListed; a = a->owner)
            ancestorListed = std::find(objects.begin(), objects.end(), a) != objects.end();
        if (ancestorListed)
            continue;
        ISerializer* node = set->CreateChild(object->GetType()->name.c_str());
        object->Serialize(*node);
        set->CloseChild(node);
    }
    const std::string target = path.empty() ? writer.defaultPath : path;
    if (target.empty())
        return true;
    return writer.SaveFile(PlayerFiles::ForWriting(target));
}

bool Factory::ReadScene(const std::string& path)
{
    XMLSerializer reader(0);
    if (!reader.LoadFile(PlayerFiles::ForReading(path).c_str()))
        throw UnreadableFile("Failed to read XML!");
    Scene::Instance()->Deserialize(reader);
    // Kept as the caller gave it, not as PlayerFiles::ForReading returned it.
    Scene::Instance()->currentPath = path;
    return true;
}

bool Factory::SaveScene(const std::string& path)
{
    XMLSerializer writer(1);
    Scene::Instance()->Serialize(writer);
    Scene::Instance()->currentPath = path;
    return writer.SaveFile(PlayerFiles::ForWriting(path));
}

} // namespace Engine
