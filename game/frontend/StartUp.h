#pragma once
#include "engine/app/GameFacts.h"

namespace Game
{

/// What the game tells the engine about itself before anything starts: it opens on the splash, keeps
/// the scene that ran in the backup file, F1 opens the main menu's backup, and its settings and
/// saves live among the scenes.
class StartUp
{
  public:
    static constexpr const char* IntroScene = "./data/Scenes/Intro.xml";
    static constexpr const char* BackupScene = "./data/Scenes/Scene_backup.xml";
    static constexpr const char* MainMenuBackupScene =
        "./data/Scenes/MainMenu_Sadovi_backup_Last_WithJumping_WithAllSetted.xml";
    /// Where the game writes its files (the backup, the settings, the checkpoint).
    static constexpr const char* SavesFolder = "./data/Scenes";
    static constexpr const char* SettingsFile = "./data/Scenes/game_config.xml";
    /// The character's object, at the top of its space.
    static constexpr const char* CharacterName = "Player";

    static Engine::GameFacts Facts();
    /// Installs the facts in the engine.
    static void Install();
};

} // namespace Game
