/*
 * Replaces an erased line with a short dissolve animation, using one component in two modes. On a
 * line it waits for Shutdown, which calls SpawnDissolve to build a separate object under the root.
 * That object carries the same component with the dissolve flag set, and there Update watches the
 * animation and destroys the object at the last frame.
 */
#include "game/drawing/ErasedLine.h"
#include "engine/core/Error.h"

#include "engine/core/Console.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/Factory.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::ErasedLine, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::ErasedLine, Engine::TransformComp);

void ErasedLine::Initialize()
{
    transform = owner ? owner->GetComponent<Engine::TransformComp>() : nullptr;
    if (dissolve)
        animatedSprite = owner ? owner->GetComponent<Engine::SpriteAnimation>() : nullptr;
}

void ErasedLine::Update()
{
    if (!dissolve || !owner)
        return;
    // Looked up afresh: the animation may have been taken off the object on its own.
    animatedSprite = owner->GetComponent<Engine::SpriteAnimation>();
    if (!animatedSprite)
        return;
    // With six frames the object goes as soon as Index reaches 5, without waiting for that frame
    // to run out. An empty frame list also meets the condition at Index 0.
    if (static_cast<size_t>(animatedSprite->Index) + 1 >= animatedSprite->Frame_times.size())
        owner->Destroy();
}

void ErasedLine::Shutdown()
{
    // The dissolve check stops a chain reaction: a dissolve object that shuts down would otherwise
    // spawn another one. A disabled component spawns nothing.
    if (!dissolve && IsEnabled())
        if (owner)
            SpawnDissolve(*owner, suppress);
}

void ErasedLine::SpawnDissolve(const Engine::GameObject& lineObject, bool suppress)
{
    // The line must still be attached and have its transform at this point; otherwise no dissolve
    // is made.
    Engine::GameObject* root = lineObject.GetRoot();
    const Engine::TransformComp* lineTransform = lineObject.GetComponent<Engine::TransformComp>();
    if (!root || !lineTransform)
        return;
    const auto* line = lineObject.GetComponent<Engine::MultiMeshSprite>();
    Engine::Factory* factory = Engine::Factory::Instance();
    Engine::GameObject* object = nullptr;
    // The pointer is declared outside the block so that the handler can destroy a half-built
    // object.
    try
    {
        object = factory->CreateGameObject("");
        if (!object)
            return;
        // The effect is temporary, and its dissolve flag is not among the described properties, so
        // it is kept out of saves.
        object->saveEnabled = false;
        auto* copyTransform = factory->AddComponent<Engine::TransformComp>(object);
        auto* animation = factory->AddComponent<Engine::SpriteAnimation>(object);
        auto* watcher = factory->AddComponent<ErasedLine>(object);
        if (!copyTransform || !animation || !watcher)
            throw Engine::IncompleteObject("dissolve components missing");
        // The dissolve object lives under the root, so it takes the line's world placement.
        copyTransform->local = lineTransform->GetWorldTransform();
        animation->ProgramShader = Engine::ResourceReference::Resolve<Engine::ProgramShader>(DissolveProgram);
        // Must be set before Initialize, which looks up the animation only in this mode.
        watcher->dissolve = true;
        if (!suppress)
        {
            animation->mesh = Engine::ResourceReference::Default<Engine::Mesh>();
            animation->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(DissolveTexture);
            animation->Animation_speed = 1.0f;
            animation->Rows = 1;
            animation->Columns = DissolveFrames;
            // One equal time per column; the five frames before the last add up to 0.43.
            animation->Frame_times.assign(DissolveFrames, DissolveFrameTime);
            animation->Play_reverse = false;
            animation->Playing = true;
            animation->Index = 0;
            if (line)
            {
                animation->Color = line->Color;
                animation->Z_Order = line->Z_Order;
            }
        }
    }
    catch (const Engine::Error& problem)
    {
        Engine::Console::Out() << "Erased line dissolve not created: " << problem.what() << '\n';
        // The object is not yet under the root here, so it is destroyed directly.
        factory->DestroyNow(object);
        return;
    }
    // Attached before Initialize, so its components can already reach the root.
    root->AddChild(object);
    object->Initialize();
}

void ErasedLine::Describe(Engine::PropertyVisitor& visitor)
{
    DescribeEnabled(visitor);
}

} // namespace Game
