/*
 * Compares the owner's world x with a limit on each update and, beyond it, requests the main menu
 * scene and puts the application into its reload state.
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
    // Reaching the limit is not enough: with 50, x = 50 stays and 50.1 leaves. Without a transform
    // nothing is requested.
    if (!transform || transform->GetWorldTransform().translateX <= finalPos.x)
        return;
    Engine::Scene::Instance()->RequestScene(MainMenuScene);
    Engine::Application::Instance()->state = Engine::Application::Reload;
}

void Level1Hack::Describe(Engine::PropertyVisitor& visitor)
{
    visitor.Value("FinalPos", finalPos);
}

} // namespace Game
