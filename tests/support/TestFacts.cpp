/*
 * Copies the test constants into the engine's game facts and installs them while this file's
 * statics are initialised.
 */
#include "support/TestFacts.h"

namespace Testing
{

Engine::GameFacts TestFacts::Facts()
{
    Engine::GameFacts facts;
    facts.firstScene = FirstScene;
    facts.backupScene = BackupScene;
    facts.menuScene = MenuScene;
    facts.savesFolder = SavesFolder;
    facts.settingsFile = SettingsFile;
    facts.characterName = CharacterName;
    return facts;
}

namespace
{
// The comma drops what Install gives back and yields true, so a plain constant can carry the call.
const bool installed = (Engine::GameFacts::Install(TestFacts::Facts()), true);
}

} // namespace Testing
