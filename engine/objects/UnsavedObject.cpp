/*
 * Makes display objects in two layers: Create builds the object and cleans up after a throw, and
 * Make turns an Error into a console line and a null result. Attach then parents the finished
 * part's object and initialises it, in that order.
 */
#include "engine/objects/UnsavedObject.h"

#include "engine/core/Console.h"
#include "engine/objects/Component.h"
#include "engine/objects/TransformComp.h"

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

GameObject* UnsavedObject::Make(const std::string& name, const char* what)
{
    GameObject* object = nullptr;
    try
    {
        object = Create(name);
        if (!object)
            return nullptr;
        if (object->GetComponent<TransformComp>())
            return object;
        throw IncompleteObject("components missing");
    }
    catch (const Error& problem)
    {
        // object is still null here when Create threw, because Create deletes its own half-made
        // object before rethrowing. Exceptions other than Error go on to the caller.
        Drop(object, what, problem.what());
        return nullptr;
    }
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
