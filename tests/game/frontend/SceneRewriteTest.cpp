// Every shipped scene and object file, read and written back, gives the text the reading and
// writing of each component has always given (kept beside this test, one file per shipped file),
// and a copy of every object writes what the object itself writes as those copies always did.
#include "MenuTest.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/serialization/XMLSerializer.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/StartUp.h"
#include "game/level/CheckPoint.h"
#include "game/sandbox/Contraption.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace Testing
{

namespace
{

// Tests start in the repository root; each then works in a scratch copy of the data folder.
const std::string ExpectedFolder = (fs::current_path() / "tests/game/frontend/SceneRewrite/").string();

// The files the game writes itself beside the shipped ones (a run from the repository leaves them).
bool WrittenByTheGame(const fs::path& file)
{
    for (const char* written : {Game::StartUp::BackupScene, Game::StartUp::SettingsFile,
                                Game::CheckPoint::CheckpointFile, Game::Contraption::DefaultPath})
        if (file.filename() == fs::path(written).filename())
            return true;
    return false;
}

std::vector<std::string> ShippedFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator("./data/Scenes"))
        if (entry.is_regular_file() && entry.path().extension() == ".xml" && !WrittenByTheGame(entry.path()))
            files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Written(const std::vector<GameObject*>& objects)
{
    XMLSerializer writer(XMLSerializer::Writing);
    for (GameObject* object : objects)
    {
        ISerializer* node = writer.CreateChild(object->GetType()->name.c_str());
        object->Serialize(*node);
        writer.CloseChild(node);
    }
    return writer.ToText();
}

std::string WrittenScene()
{
    XMLSerializer writer(XMLSerializer::Writing);
    Scene::Instance()->Serialize(writer);
    return writer.ToText();
}

// A rigidbody writes its own object id as "PrevID", and ids count every object the process made
// before: each id is taken relative to the text's first, so texts compare whatever ran before them
// while a change in the order objects are made still shows.
std::string RelativeIds(const std::string& text)
{
    static const std::regex id("<PrevID value=\"(-?[0-9]+)\"/>");
    std::string out;
    long long first = 0;
    bool seen = false;
    auto from = text.cbegin();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator(); ++it)
    {
        const long long value = std::stoll((*it)[1].str());
        if (!seen)
            first = value;
        seen = true;
        out.append(from, (*it)[0].first);
        out += "<PrevID value=\"" + std::to_string(value - first) + "\"/>";
        from = (*it)[0].second;
    }
    out.append(from, text.cend());
    return out;
}

// The first line where two texts part, with its number, for a message a person can act on.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    size_t line = 1;
    for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
    {
        if (expected[i] != actual[i])
        {
            const size_t from = i > 200 ? i - 200 : 0;
            return "line " + std::to_string(line) + ", expected ..." + expected.substr(from, 400) +
                   "\n\nbut wrote ..." + actual.substr(from, 400);
        }
        if (expected[i] == '\n')
            ++line;
    }
    return "one text ends first (" + std::to_string(expected.size()) + " against " +
           std::to_string(actual.size()) + " bytes)";
}

// Keeps what was written where a person can look at it, and says where.
std::string KeptForLooking(const std::string& name, const std::string& text)
{
    const fs::path path =
        fs::temp_directory_path() / ("oremba-" + std::to_string(getpid()) + "-rewrite-" + name);
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

} // namespace

class SceneRewriteTest : public MenuTest
{
  protected:
    SceneRewriteTest() { graphics = TestPlatform::Graphics::OpenGL; }

    void Compare(const std::string& name, const std::string& written)
    {
        const std::string kept = ScratchDirectory::Read(ExpectedFolder + name);
        ASSERT_FALSE(kept.empty()) << ExpectedFolder + name
                                   << " is missing; written: " << KeptForLooking(name, written);
        const std::string expected = RelativeIds(kept);
        const std::string actual = RelativeIds(written);
        EXPECT_TRUE(expected == actual) << name << " differs at " << FirstDifference(expected, actual)
                                        << "\nwritten: " << KeptForLooking(name, written);
    }
};

TEST_F(SceneRewriteTest, EveryShippedFileIsWrittenBackAsItAlwaysWas)
{
    const std::vector<std::string> files = ShippedFiles();
    ASSERT_GE(files.size(), 10u);
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        const std::string path = "./data/Scenes/" + file;
        const std::string text = ScratchDirectory::Read(path);
        std::vector<GameObject*> objects;
        if (text.find("<Spaces>") != std::string::npos)
        {
            Scene::Instance()->currentPath.clear();
            LoadSceneFile(path);
            ASSERT_FALSE(Scene::Instance()->spaces.empty());
            Compare(file, WrittenScene());
            for (Space* space : Scene::Instance()->spaces)
                for (GameObject* object : space->children)
                    objects.push_back(object);
        }
        else
        {
            Scene::Instance()->currentPath.clear();
            LoadScene("");
            Space* space = Scene::Instance()->FindSpace("Space_1");
            ASSERT_NE(space, nullptr);
            objects = Game::MenuManager::LoadObjects(path, space);
            ASSERT_FALSE(objects.empty());
            for (GameObject* object : objects)
            {
                // An overlay's objects are never saved with the scene; here they are written as a set.
                object->saveEnabled = true;
                object->Initialize();
            }
            Compare(file, Written(objects));
        }
        std::vector<GameObject*> copies;
        for (GameObject* object : objects)
            if (object->saveEnabled)
                copies.push_back(object->CloneObject());
        ASSERT_EQ(std::count(copies.begin(), copies.end(), nullptr), 0);
        Compare(fs::path(file).stem().string() + ".copies.xml", Written(copies));
        for (GameObject* copy : copies)
            copy->Destroy();
        app->state = Application::Reload;
    }
}

} // namespace Testing
