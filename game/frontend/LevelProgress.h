#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine
{
class Scene;
} // namespace Engine

namespace Game
{

class Progress;

/// What finishing a level gives the player: the next level unlocked, the feathers kept (the most ever
/// held at the end of a level), and after the last level the credits. A level is finished when its
/// character has reached the level's end zone and the scene then returns to the main menu, as the
/// ending does (by the end walk's mark or by the title's birds). Leaving through the pause menu never
/// counts: the character has not reached the end zone, and during the ending the game cannot pause.
/// The level-ending flag is no sign of a finish: the birds clear it as they lead to the menu.
class LevelProgress
{
  public:
    static constexpr const char* PrologueScene = "./data/Scenes/Prologue.xml";
    static constexpr const char* LevelOneScene = "./data/Scenes/Level1.xml";
    static constexpr const char* LevelTwoScene = "./data/Scenes/Level2.xml";
    static constexpr const char* MainMenuScene = "./data/Scenes/MainMenu.xml";
    static constexpr const char* CheckpointScene = "./data/Scenes/checkpoint_save.xml";
    static constexpr const char* PlayerPath = "Space_1/Player";
    /// The levels in play order: finishing one opens the next, and the last rolls the credits.
    static constexpr const char* Levels[] = {PrologueScene, LevelOneScene, LevelTwoScene};
    static constexpr size_t LevelCount = sizeof Levels / sizeof Levels[0];

    struct Outcome
    {
        /// The progress values changed (and should be written).
        bool changed = false;
        /// The last level was finished: the menu opens on the credits.
        bool showCredits = false;
    };

    /// The level file the running scene was read from: a checkpoint file stands for the level it
    /// was saved from. Empty when the scene is not one of the levels.
    static std::string FinishedLevel(const Engine::Scene& scene);
    /// True when the scene that just ran ends its level into the main menu.
    static bool EndsLevel(const Engine::Scene& scene);
    /// The scene's character has reached its level's end zone.
    static bool ReachedTheEnd(const Engine::Scene& scene);
    /// Applies the finish of `levelPath` (one of the levels) with `feathers` held to `progress`.
    static Outcome Finish(const std::string& levelPath, uint32_t feathers, Progress& progress);
    /// Two scene paths name the same file ("./data/x" and "data/x").
    static bool SamePath(const std::string& a, const std::string& b);
    /// The feathers of the finished scene's character, 0 without one.
    static uint32_t HeldFeathers(const Engine::Scene& scene);
};

} // namespace Game
