#pragma once
#include <string>

namespace Engine
{

class IProgressRecord;

/// What the game running on the engine tells it about itself at start-up: the scene the scene loop
/// opens when none is asked for, the file every finished scene is saved to, the scene F1 opens, the
/// folder of the files the game writes, its settings file, the name of its character (a top-level
/// object that a hot reload puts back where it stood), and the record of the player's progress that
/// the settings file and recordings carry. An empty path or name means the engine does without: no
/// backup, no F1 scene, no settings file, no character kept over a reload.
struct GameFacts
{
    std::string firstScene;
    std::string backupScene;
    std::string menuScene;
    std::string savesFolder;
    std::string settingsFile;
    std::string characterName;

    /// The facts in use (installed by the game, process-wide).
    static const GameFacts& Get();
    /// Replaces the facts; the progress record stays as it was lent.
    static void Install(const GameFacts& facts);
    /// The record of the player's progress, lent by whoever owns it (not owned; null without one).
    static IProgressRecord* Progress();
    static void LendProgress(IProgressRecord* record);
    /// Takes the record back, when it is still the one lent.
    static void ReturnProgress(const IProgressRecord* record);
};

} // namespace Engine
