#include "engine/objects/UnsavedObject.h"

#include "engine/core/Console.h"
#include "engine/objects/Component.h"

namespace Engine
{

GameObject* UnsavedObject::Create(const std::string& name)
{
    GameObject* object = Factory::Instance()->CreateGameObject(name);
    if (!object)
        return nullptr;
    object->saveEnabled = false;
    try
    {
        Factory::Instance()->AddComponent<TransformComp>(object);
    }
    catch (...)
    {
        Factory::Instance()->DestroyNow(object);
        throw;
    }
    return object;
}

void UnsavedObject::Attach(GameObject* parent, Component* part)
{
    parent->AddChild(part->owner);
    part->owner->Initialize();
}

void UnsavedObject::Drop(GameObject* object, const char* what, const char* problem)
{
    Console::Out() << what << " not made: " << problem << '\n';
    Factory::Instance()->DestroyNow(object);
}

} // namespace Engine
