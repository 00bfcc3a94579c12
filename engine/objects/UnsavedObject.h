#pragma once
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"

#include <string>

namespace Engine
{

class Component;

/// Builds the game objects that code makes for its own display (overlays, hud pieces, effects): they
/// carry a TransformComp at the identity and are never written when the scene is saved.
class UnsavedObject
{
  public:
    /// A new unsaved object with the name and a TransformComp; null when the factory makes no objects.
    /// What the factory throws (a missing creator) passes on, the half-made object deleted first.
    static GameObject* Create(const std::string& name);

    /// Create, with a missing transform or creator said on the console as "<what> not made: <problem>";
    /// the half-made object is then deleted at once and the result is null.
    static GameObject* Make(const std::string& name, const char* what);
    /// The same with a component T on top.
    template <class T> static T* Make(const std::string& name, const char* what);

    /// Puts the part's object under the parent and initialises it.
    static void Attach(GameObject* parent, Component* part);

  private:
    /// Says why `what` was not made and deletes the half-made object.
    static void Drop(GameObject* object, const char* what, const char* problem);
};

template <class T> T* UnsavedObject::Make(const std::string& name, const char* what)
{
    GameObject* object = Make(name, what);
    if (!object)
        return nullptr;
    try
    {
        if (T* part = Factory::Instance()->AddComponent<T>(object))
            return part;
        throw IncompleteObject("components missing");
    }
    catch (const Error& problem)
    {
        Drop(object, what, problem.what());
        return nullptr;
    }
}

} // namespace Engine
