/*
 * Plays the level's ending one frame at a time. CheckZone spots the character in the end zone and
 * sets the flags; each later Run then walks it to the mark, and once there stops it and moves the
 * camera. The application's flag is shared with the contacts, which stop judging impacts while it
 * is set.
 */
#include "game/player/PlayerEnding.h"

#include "engine/app/Application.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "game/player/PlayerBody.h"
#include "game/player/PlayerMotion.h"
#include "game/player/PlayerRun.h"

namespace Game
{

namespace
{
void SetLevelEnding(bool value)
{
    Engine::Application::Instance()->levelEnding = value;
}
} // namespace

bool PlayerEnding::LevelEnding()
{
    return Engine::Application::Instance()->levelEnding;
}

void PlayerEnding::CheckZone()
{
    const Engine::TransformComp* transform = body.Transform();
    if (!transform)
        return;
    const float x = transform->local.translateX;
    const float y = transform->local.translateY;
    // The borders belong to the zone. Leaving it clears nothing, so an ending once begun goes on.
    if (x >= EndZoneMinX && x <= EndZoneMaxX && y >= EndZoneMinY && y <= EndZoneMaxY)
    {
        motion.scripted = true;
        zoneReached = true;
        SetLevelEnding(true);
    }
}

void PlayerEnding::Run()
{
    SetLevelEnding(true);
    motion.scripted = true;
    const Engine::TransformComp* transform = body.Transform();
    if (zoneReached && transform)
    {
        if (transform->local.translateX < EndWalkTargetX)
            run.Move(1);
        else
        {
            run.Stop();
            reached = true;
            camera = Engine::Scene::Instance()->mainCamera;
            // The steps add up on every call at the mark: ten frames move the view by 5 and add 25
            // to its scale.
            if (camera && camera->transform)
            {
                Engine::Transform2D& view = camera->transform->local;
                view.translateX += EndingCameraPan;
                view.translateY += EndingCameraPan;
                view.scaleX += EndingCameraZoom;
                view.scaleY += EndingCameraZoom;
            }
        }
    }
    if (fadeSprite)
    {
        // The colour is set before the step, so the first frame shows full alpha and the second
        // 0.99. The fade runs even when the zone was not reached.
        fadeSprite->Color = Engine::Color{1.0f, 1.0f, 1.0f, fadeAlpha};
        fadeAlpha -= FadeStep;
    }
}

void PlayerEnding::Forget(const Engine::IBase* object)
{
    if (object && object == fadeSprite)
        fadeSprite = nullptr;
    if (object && object == camera)
        camera = nullptr;
}

} // namespace Game
