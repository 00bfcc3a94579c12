/*
 * Gathers the game's scene, folder, settings and character names into one GameFacts value, which
 * Install hands to the engine in a single call.
 */
#include "game/frontend/StartUp.h"

namespace Game
{

Engine::GameFacts StartUp::Facts()
{
    Engine::GameFacts facts;
    facts.firstScene = IntroScene;
    facts.backupScene = BackupScene;
    facts.menuScene = MainMenuBackupScene;
    facts.savesFolder = SavesFolder;
    facts.settingsFile = SettingsFile;
    facts.characterName = CharacterName;
    return facts;
}

void StartUp::Install()
{
    Engine::GameFacts::Install(Facts());
}

} // namespace Game
