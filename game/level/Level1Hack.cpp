/*
 * Compares the owner's world x with a limit from the scene file and, once past it, requests the
 * next scene and switches the application to reloading. Only x counts; the y of `finalPos` is
 * stored but not compared.
 */
#include "game/level/Level1Hack.h"

#include "engine/app/Application.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::Level1Hack, Engine::LogicManager);

void Level1Hack::Initialize()
{
    transform = owner ? owner->GetComponent<Engine::TransformComp>() : nullptr;
}

void Level1Hack::Update()
{
    // The limit itself does not count: at FinalPos x 100, an object at exactly 100 stays in the
    // level.
    if (!transform || transform->GetWorldTransform().translateX <= finalPos.x)
        return;
    Engine::Scene::Instance()->RequestScene(MainMenuScene);
    Engine::Application::Instance()->state = Engine::Application::Reload;
}

void Level1Hack::Deserialize(Engine::ISerializer& serializer)
{
    serializer.ReadVec2("FinalPos", &finalPos);
}

void Level1Hack::Serialize(Engine::ISerializer& serializer)
{
    serializer.WriteVec2("FinalPos", &finalPos);
}

Engine::Component* Level1Hack::CloneComponent()
{
    // The transform is not copied, since the clone's Initialize looks up its own owner's.
    auto* copy = static_cast<Level1Hack*>(Component::CloneComponent());
    if (copy)
        copy->finalPos = finalPos;
    return copy;
}

} // namespace Game
