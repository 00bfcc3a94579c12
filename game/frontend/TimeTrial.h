#pragma once
#include "game/frontend/GhostRun.h"
#include "game/frontend/LevelProgress.h"
#include "game/frontend/TimeReadout.h"

#include <array>
#include <string>
#include <vector>

namespace Engine
{
class GameObject;
class IBase;
class Scene;
class SpriteAnimation;
class TransformComp;
} // namespace Engine

namespace Game
{

class LoadButton;
class MenuManager;
class PlayerController;

/// Time trials: each level's time from its start to its end zone, the best time of each level (kept
/// in the player's progress record and its settings file), and the best run itself as a ghost.
///
/// A run starts when a level is read from its own file (a start, a restart, a respawn before any
/// checkpoint) and goes on through respawns at its checkpoint. Every step that the player plays (the
/// menu manager runs: not paused, no opening or ending playing) adds the step time the logic reads
/// and the character's pose, until the character reaches the end zone; the time then shows in the
/// view (gold for a new best). A finished level whose time beats
/// its best keeps the time and writes the run to its ghost file. While a level plays, the best run of
/// that level (when there is one and the ghost is on) is drawn as a translucent copy of the character
/// taking, at each step of this run, the pose it had at the same step of the best one. The ghost has no
/// body and is not saved with the scene, so the level's physics never see it.
///
/// On the main menu each level button shows the best time of the level it opens beside it.
/// Objects made here belong to the scene; the menu manager forwards their deletions.
class TimeTrial
{
  public:
    static constexpr int LevelCount = static_cast<int>(LevelProgress::LevelCount);
    static constexpr float GhostAlpha = 0.4f;
    /// The level index of a level file (its place in LevelProgress::Levels); -1 for any other file.
    static int LevelIndex(const std::string& levelPath);

    /// A new scene has been initialised (called on its first frame).
    void SceneStarted(const Engine::Scene& scene, const MenuManager& menu);
    /// One frame: counts the step and records the pose of an unpaused level, moves the ghost, and on
    /// the main menu keeps the times beside the level buttons up to date.
    void Update(const MenuManager& menu);
    /// From the logic of the running level (which, unlike the menu manager, runs while the ending
    /// plays): shows the run's time once the character has reached the end zone.
    void WatchFinish(const Engine::Scene& scene, const MenuManager& menu);
    /// The scene ends; `finished` names the level that was finished (empty for none). Returns whether
    /// the best time of that level changed (and the settings should be written).
    bool SceneEnded(const std::string& finished, MenuManager& menu);
    void Forget(const Engine::IBase* object);
    void Shutdown();

    /// The run going on: its level (-1 for none), its time and poses so far.
    int level = -1;
    GhostRun current;
    /// The best run of that level as it was when the run started (empty without one).
    GhostRun best;
    bool finishShown = false;
    /// The character of the running level (not owned).
    PlayerController* player = nullptr;

    Engine::GameObject* ghost = nullptr;
    Engine::TransformComp* ghostPlace = nullptr;
    Engine::SpriteAnimation* ghostSprite = nullptr;
    int ghostSheet = -1;

    /// The end-of-level time under the camera.
    Engine::GameObject* finishHolder = nullptr;
    TimeReadout finishTime;

    /// The times beside the main menu's level buttons.
    struct ButtonTime
    {
        LoadButton* button = nullptr;
        Engine::GameObject* holder = nullptr;
        TimeReadout readout;
        /// The button's path as last seen and the level it opens (-1 for none).
        std::string path;
        int level = -1;
    };
    std::vector<ButtonTime> buttonTimes;

  private:
    void StartRun(int index, bool showGhost);
    void MakeGhost();
    void MoveGhost();
    void ShowFinish(const Engine::Scene& scene, const MenuManager& menu);
    void MakeButtonTimes(const Engine::Scene& scene);
    void UpdateButtonTimes(const MenuManager& menu);
    void DropSceneObjects();
};

} // namespace Game
