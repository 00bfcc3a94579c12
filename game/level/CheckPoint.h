#pragma once
#include "engine/logic/LogicComp.h"
#include "engine/physics/IAfterStep.h"

#include <string>

namespace Engine
{
class CollisionStartedEvent;
class ObjectDeletedEvent;
} // namespace Engine

namespace Game
{

class PlayerController;

/// A checkpoint zone: whatever starts touching its object moves the player's respawn point here
/// and saves the whole running scene to the checkpoint file, which a later respawn reloads. A save
/// that cannot be written changes nothing (the respawn point and the scene's path stay), and the
/// level file the checkpoint was saved from stands behind the checkpoint file when that cannot be
/// read back. `player` is the controller of the space's "Player", not owned. The first time it is
/// reached its flag rises: the sprite of the object named by "Banner" (a scene path; without one,
/// its own object's) takes "Reached_texture" (when given), and "Reached" keeps it risen in the save
/// and after a respawn. The save is never made inside Box2D's step: a touch seen there leaves it for
/// right after the step.
class CheckPoint : public Engine::LogicComp, public Engine::IAfterStep
{
    ENGINE_TYPE(Game::CheckPoint, Engine::LogicComp)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    static constexpr const char* CheckpointFile = "./data/Scenes/checkpoint_save.xml";

    ~CheckPoint() override;
    void Initialize() override;
    void Update() override {}
    void Shutdown() override;

    void OnCollisionStarted(const Engine::CollisionStartedEvent& event);
    /// The save and what follows it, for a touch seen in the step just taken.
    void AfterStep() override;
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);
    /// Saves the scene to the checkpoint file; false (with a console line) when it was not written.
    bool Save();

    PlayerController* player = nullptr;
    std::string reachedTexture;
    std::string bannerPath;
    bool reached = false;

  private:
    /// Shows the risen flag (or the flag as first placed, for false).
    void ShowReached(bool value);
    std::string placedTexture;
};

} // namespace Game
