/*
 * Looks up the player object and its components in the current scene. Every call searches again
 * and nothing is cached, so results follow a scene change, but a pointer kept across a reload may
 * dangle.
 */
#include "support/ScenePlayer.h"

#include "engine/logic/IState.h"
#include "engine/logic/StateMachine.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerController.h"

using namespace Engine;

namespace Testing
{

GameObject* ScenePlayer::Object()
{
    return Scene::Instance()->FindObject(Path);
}

Game::PlayerController* ScenePlayer::Controller()
{
    GameObject* object = Object();
    return object ? object->GetComponent<Game::PlayerController>() : nullptr;
}

StateMachine* ScenePlayer::Machine()
{
    GameObject* object = Object();
    return object ? object->GetComponent<StateMachine>() : nullptr;
}

b2Body* ScenePlayer::Body()
{
    return BodyOf(Path);
}

// Null when the object, its Rigidbody or the physics body is missing, so callers need a single
// check.
b2Body* ScenePlayer::BodyOf(const std::string& path)
{
    GameObject* object = Scene::Instance()->FindObject(path);
    auto* rigidbody = object ? object->GetComponent<Rigidbody>() : nullptr;
    return rigidbody ? rigidbody->body : nullptr;
}

std::string ScenePlayer::StateName()
{
    const StateMachine* machine = Machine();
    // A machine that has not entered a state yet gives an empty name, like a missing player.
    return machine && machine->currentState ? machine->currentState->name : std::string();
}

} // namespace Testing
