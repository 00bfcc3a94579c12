#pragma once
#include "engine/app/GameFacts.h"

namespace Testing
{

/// The scenes and files the engine's tests run with: the start of a game over the scratch copy of
/// the data folder. Installed before any test runs; the game's own tests install the game's.
struct TestFacts
{
    static constexpr const char* FirstScene = "./data/Scenes/Intro.xml";
    static constexpr const char* BackupScene = "./data/Scenes/Scene_backup.xml";
    static constexpr const char* MenuScene =
        "./data/Scenes/MainMenu_Sadovi_backup_Last_WithJumping_WithAllSetted.xml";
    static constexpr const char* SavesFolder = "./data/Scenes";
    static constexpr const char* SettingsFile = "./data/Scenes/game_config.xml";
    static constexpr const char* CharacterName = "Player";

    static Engine::GameFacts Facts();
};

} // namespace Testing
