#pragma once
#include "engine/core/Console.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"

namespace Game
{

/// Builds a stroke object: a fresh unnamed game object handed to `fill`, which adds and sets its
/// components and throws an `Engine::Error` when it cannot. On a throw the half-built object is destroyed at once,
/// "<what> object not built: <text>" is written, and the result is null.
template <class Fill> Engine::GameObject* BuildStrokeObject(const char* what, Fill&& fill)
{
    Engine::Factory* factory = Engine::Factory::Instance();
    Engine::GameObject* object = nullptr;
    try
    {
        object = factory->CreateGameObject("");
        if (!object)
            throw Engine::IncompleteObject("no game object");
        fill(*object);
    }
    catch (const Engine::Error& problem)
    {
        Engine::Console::Out() << what << " object not built: " << problem.what() << '\n';
        factory->DestroyNow(object);
        return nullptr;
    }
    return object;
}

} // namespace Game
