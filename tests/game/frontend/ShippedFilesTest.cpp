/*
 * Loads the XML files found directly in ./data/Scenes one after another and fails on missing
 * references, logged complaints, message boxes or sprites that silently fell back to the default
 * texture. The directory listing drives the loop, so a new file is covered without a change here.
 * For each file the raw text is searched for paths first, then the file is loaded as a scene or as
 * a set of objects and run for a few frames. The log, the platform's message boxes and the live
 * scene are inspected afterwards.
 */
#include "MenuTest.h"

#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/Texture.h"
#include "game/frontend/MenuManager.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

using namespace Engine;
namespace fs = std::filesystem;

namespace Testing
{

namespace
{

// The files the game writes itself, never shipped.
bool WrittenByTheGame(const std::string& name)
{
    // The comparison is by bare file name, so callers strip the directory first. It serves both to
    // leave such files out of the listing and to excuse a shipped file that names one.
    return name == "Scene_backup.xml" || name == "game_config.xml" || name == "checkpoint_save.xml" ||
           name == "Sandbox_contraption.xml";
}

// Every scene and object file under ./data/Scenes, whoever added it.
std::vector<std::string> ShippedFiles()
{
    std::vector<std::string> files;
    // The path is relative to the working directory, and the iterator throws if the directory is
    // not there. Subdirectories are not entered.
    for (const auto& entry : fs::directory_iterator("./data/Scenes"))
        if (entry.is_regular_file() && entry.path().extension() == ".xml" &&
            !WrittenByTheGame(entry.path().filename().string()))
            files.push_back("./data/Scenes/" + entry.path().filename().string());
    // The order of a directory listing is unspecified; sorting makes the files load in the same
    // sequence on each machine.
    std::sort(files.begin(), files.end());
    return files;
}

// What the engine prints when a file names something it cannot load or read.
const char* const Complaints[] = {
    "Failed to load",    "Unable to open",  "not loaded",         "cannot be opened",  "Cannot read",
    "Invalid value",     "out of range",    "Failure reason",     "does not compile",  "corrupted",
    "Creator not found", "No valid XML",    "Failed to read XML", "is outside",        "declares",
    "Baaaaaka",          "skipped",         "not created",        "ERROR",
};

// Every "./data/..." value a file names.
std::set<std::string> NamedPaths(const std::string& text)
{
    // The captured group leaves out the quotes: value="./data/Textures/Basic.png" yields
    // ./data/Textures/Basic.png. The set then drops repeated names.
    static const std::regex value("value=\"(\\./data/[^\"]+)\"");
    std::set<std::string> paths;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), value); it != std::sregex_iterator(); ++it)
        paths.insert((*it)[1].str());
    return paths;
}

// The scene files of the three levels: they come from their own branches, and a menu names them
// before they exist there.
bool IsLevel(const std::string& path)
{
    return path == "./data/Scenes/Prologue.xml" || path == "./data/Scenes/Level1.xml" ||
           path == "./data/Scenes/Level2.xml";
}

} // namespace

class ShippedFilesTest : public MenuTest
{
  protected:
    // The constructor runs before SetUp, so the choice of graphics is made by the time the fixture
    // starts up.
    ShippedFilesTest() { graphics = TestPlatform::Graphics::OpenGL; }

    // Sprites (of any kind) of the file's objects that draw the fallback texture although the file never
    // names it. Objects made at run time (never saved) choose their own textures.
    static std::vector<std::string> FallbackSprites(const std::string& text)
    {
        std::vector<std::string> found;
        const auto fallback = ResourceReference::Cached<Texture>(Sprite::DefaultTexturePath);
        // The quotes in the search make it match a whole value and not part of a longer path. One
        // mention anywhere exempts the entire file.
        const bool named = text.find(std::string("\"") + Sprite::DefaultTexturePath + "\"") != std::string::npos;
        for (Space* space : Scene::Instance()->spaces)
            Visit(*space, [&](const GameObject& object) {
                // This return leaves just the lambda; Visit still goes on to the object's
                // children.
                if (!object.saveEnabled)
                    return;
                // The dynamic_cast also finds classes derived from Sprite. The test of `fallback`
                // matters because a sprite without a texture locks to null, which would equal a
                // null fallback.
                for (Component* component : object.components)
                    if (const auto* sprite = dynamic_cast<const Sprite*>(component))
                        if (!named && fallback && sprite->Texture.lock() == fallback)
                            found.push_back(object.name);
            });
        return found;
    }
    template <class F> static void Visit(const GameObject& object, const F& f)
    {
        // The object comes before its children, and a Space is itself visited as a GameObject.
        f(object);
        for (const GameObject* child : object.children)
            Visit(*child, f);
    }
};

TEST_F(ShippedFilesTest, EveryShippedSceneAndObjectFileLoadsWithoutAComplaint)
{
    const std::vector<std::string> files = ShippedFiles();
    // An empty or wrong directory would otherwise let the loop below pass without checking a
    // thing.
    ASSERT_GE(files.size(), 6u) << "the menus, the splash, the sandbox, the character and the overlays";
    std::vector<std::string> missingLevels;
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        const std::string text = ScratchDirectory::Read(file);
        ASSERT_FALSE(text.empty());
        // Everything the file names is there.
        for (const std::string& path : NamedPaths(text))
        {
            // The game creates these files while it runs, so a reference to one may point at
            // nothing.
            if (fs::path(path).extension() == ".xml" && WrittenByTheGame(fs::path(path).filename().string()))
                continue;
            // A level file that does exist falls through to the ordinary check.
            if (IsLevel(path) && !fs::exists(path))
            {
                missingLevels.push_back(path);
                continue;
            }
            EXPECT_TRUE(fs::is_regular_file(path)) << file << " names " << path << ", which is not there";
        }

        // The log keeps growing from file to file. Remembering its length lets the check below
        // blame this file for its own lines and no others.
        const size_t logStart = Log().size();
        const bool isScene = text.find("<Spaces>") != std::string::npos;
        if (isScene)
        {
            Scene::Instance()->currentPath.clear();
            LoadSceneFile(file);
            ASSERT_FALSE(Scene::Instance()->spaces.empty());
        }
        else
        {
            ASSERT_NE(text.find("<Set>"), std::string::npos) << "neither a scene nor an object file";
            Scene::Instance()->currentPath.clear();
            // An object file has no space of its own, so a scene with an otherwise empty Space_1
            // is loaded to receive its objects.
            LoadScene("");
            Space* space = Scene::Instance()->FindSpace("Space_1");
            ASSERT_NE(space, nullptr);
            const std::vector<GameObject*> objects = Game::MenuManager::LoadObjects(file, space);
            EXPECT_FALSE(objects.empty());
            // LoadObjects leaves the initialising to its caller.
            for (GameObject* object : objects)
                object->Initialize();
        }
        // Some frames are run so that complaints made while updating or drawing are caught as
        // well.
        Frames(3);
        const std::string log = Log().substr(logStart);
        for (const char* complaint : Complaints)
            EXPECT_EQ(log.find(complaint), std::string::npos) << complaint << " when loading " << file << ":\n"
                                                                << log.substr(0, 6000);
        // The message after << is evaluated only on failure, so front() is never called on an
        // empty list. The same holds for the fallback list below.
        EXPECT_TRUE(platform->MessageBoxes().empty()) << platform->MessageBoxes().front().text;
        const std::vector<std::string> fallbacks = FallbackSprites(text);
        EXPECT_TRUE(fallbacks.empty()) << file << ": " << fallbacks.size() << " sprites fell back to "
                                       << Sprite::DefaultTexturePath << ", the first " << fallbacks.front();
        // The next file is loaded from the state that a scene change inside the game also sets.
        app->state = Application::Reload;
    }
    // Levels that are absent are listed in the output but do not fail the test.
    for (const std::string& level : missingLevels)
        std::cout << "Named but not on this branch yet: " << level << "\n";
}

} // namespace Testing
