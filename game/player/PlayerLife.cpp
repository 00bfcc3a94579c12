#include "game/player/PlayerLife.h"

#include "engine/app/Application.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerStateNames.h"

#include <box2d/box2d.h>

#include <string>

namespace Game
{

void PlayerLife::Kill(Death death)
{
    dead = true;
    if (death == Death::Instant)
        return;
    // Dying waits for the death state to clear both flags; the state is asked for once, so the
    // character is never left waiting without its animation.
    const bool wasDying = dying;
    dying = true;
    if (!wasDying)
        animator.Request(PlayerStateNames::Die());
}

void PlayerLife::PlayDieAnimation()
{
    dying = true;
    animator.Request(PlayerStateNames::Die());
}

void PlayerLife::RespawnWhenDead()
{
    if (dead && !dying)
        Respawn();
}

void PlayerLife::Respawn()
{
    dead = false;
    ++respawns;
    if (b2Body* b = body.Body())
    {
        if (Engine::World* world = Engine::PhysicsManager::WorldIfAny())
            world->SetBodyTransform(b, respawnPoint, 0.0f);
        b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        b->SetAngularVelocity(0.0f);
    }
    // The transform follows at once: a checkpoint the body is moved onto saves the scene during this
    // frame's step, before the body's position reaches the transform.
    if (Engine::TransformComp* transform = body.Transform())
    {
        transform->local.translateX = respawnPoint.x;
        transform->local.translateY = respawnPoint.y;
    }
    Engine::Application::Instance()->state = Engine::Application::Reload;
    Engine::Scene* scene = Engine::Scene::Instance();
    const std::string path = respawnPoint == startPoint ? scene->currentPath : std::string(CheckpointScene);
    // The scene reads only a path other than its current one, and after a checkpoint save the current
    // path is the checkpoint file: forgotten here, the file is read again and the respawn really happens.
    if (path == scene->currentPath)
        scene->currentPath.clear();
    scene->RequestScene(path);
}

} // namespace Game
