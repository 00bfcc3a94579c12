/*
 * Holds one shared scene object in static pointers, builds it on demand and drops it as soon as it
 * or one of its two components is deleted. Ensure fills the pointers and registers `watcher` for
 * deletion events. Destroy and the event handler both go through Forget, which clears the pointers
 * and unregisters, so the pointers are set and cleared together.
 */
#include "game/drawing/PreviewLine.h"
#include "engine/core/Error.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"

namespace Game
{

// The handler is a member function and needs an instance to be called on; this one carries no
// state of its own.
PreviewLine PreviewLine::watcher;
bool PreviewLine::watching = false;
Engine::GameObject* PreviewLine::object = nullptr;
Engine::MultiMeshSprite* PreviewLine::sprite = nullptr;
Engine::TransformComp* PreviewLine::transform = nullptr;

Engine::GameObject* PreviewLine::Ensure(Engine::GameObject* root)
{
    if (object)
        return object;
    if (!root)
        return nullptr;
    Engine::Factory* factory = Engine::Factory::Instance();
    Engine::GameObject* line = nullptr;
    try
    {
        line = factory->CreateGameObject("");
        if (!line)
            return nullptr;
        line->saveEnabled = false;
        auto* lineTransform = factory->AddComponent<Engine::TransformComp>(line);
        auto* lineSprite = factory->AddComponent<Engine::MultiMeshSprite>(line);
        if (!lineTransform || !lineSprite)
            throw Engine::IncompleteObject("preview line components missing");
        lineTransform->local = Engine::Transform2D{};
        lineSprite->ProgramShader = Engine::ResourceReference::Resolve<Engine::ProgramShader>(ProgramPath);
        lineSprite->mesh = std::make_shared<Engine::Mesh>();
        lineSprite->Z_Order = RenderLayer;
        root->AddChild(line);
        line->name = Name;
        // Published only after the steps above have succeeded: an Engine::Error before this point
        // leaves the statics null, and the catch block deletes the partial object.
        object = line;
        sprite = lineSprite;
        transform = lineTransform;
    }
    catch (const Engine::Error& problem)
    {
        Engine::Console::Out() << "Preview line not created: " << problem.what() << '\n';
        delete line;
        return nullptr;
    }
    if (!watching)
    {
        Engine::EventHandler::Instance()->Register(&watcher, &PreviewLine::OnObjectDeleted);
        watching = true;
    }
    // Runs with the watcher already registered, so a deletion reported during it nulls `object`,
    // and the return below gives null.
    object->Initialize();
    return object;
}

void PreviewLine::Destroy()
{
    // The pointer is copied because Forget clears it; forgetting first means the deletion that
    // follows finds no line to handle.
    Engine::GameObject* gone = object;
    Forget();
    if (gone)
        gone->Destroy();
}

// Leaves the object itself untouched, as it may be in the middle of deletion. Through
// OnObjectDeleted this unregisters a handler while that handler is running.
void PreviewLine::Forget()
{
    object = nullptr;
    sprite = nullptr;
    transform = nullptr;
    if (watching)
        Engine::EventHandler::Instance()->Unregister(&watcher, &PreviewLine::OnObjectDeleted);
    watching = false;
}

void PreviewLine::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    if (!object)
        return;
    if (event.object == object)
        Forget();
    else if (event.object == sprite || event.object == transform)
    {
        // A component taken off the line: the line is no longer whole, so a new one is made next time.
        Engine::GameObject* orphan = object;
        // Forget comes before Destroy here too, so the line's own deletion does not enter this
        // branch again.
        Forget();
        orphan->Destroy();
    }
}

} // namespace Game
