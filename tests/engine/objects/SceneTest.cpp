/*
 * Checks loading, saving, searching and replacing scenes, including how broken files are handled.
 * The helpers build scene text from nested pieces, and LoadScene writes it to the scratch folder
 * and takes it through RequestScene, Load and the factory's Update. Load puts the new spaces in
 * place, while the old ones wait for that Update. When a file cannot be read, the running scene
 * stays and the test platform records a message box. Scene, Factory and PlayerFiles are shared
 * state, so settings changed by a test have to be put back.
 */
#include "TestComponents.h"
#include "support/EngineTest.h"
#include "support/XmlPieces.h"

#include "engine/core/Console.h"
#include "engine/core/PlayerFiles.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/serialization/XMLSerializer.h"

#include <filesystem>

using namespace Engine;

namespace Testing
{

namespace
{
std::string SpaceXml(const std::string& name, int layer, const std::string& children = "")
{
    // The name and the children go in unescaped, so callers must pass text that is already valid
    // XML. The layer is always written, which is why a space without one has to be spelled out by
    // hand.
    return "<Engine::Space><Name value=\"" + name + "\"/><Layer value=\"" + std::to_string(layer) +
           "\"/><Children>" + children + "</Children></Engine::Space>";
}

std::string ObjectXml(const std::string& name, const std::string& components = "",
                      const std::string& children = "")
{
    // Components are written before children, and an object's children can be further ObjectXml
    // results, which gives nesting to any depth.
    return "<Engine::GameObject><Name value=\"" + name + "\"/><Components>" + components +
           "</Components><Children>" + children + "</Children></Engine::GameObject>";
}

std::string SceneXml(const std::string& spaces)
{
    return XmlPieces::Scene(spaces);
}

// The values 1 and 2 differ from each other, so a test that reads one back notices swapped axes.
const std::string Transform =
    "<Engine::TransformComp><Local><Translate x=\"1\" y=\"2\"/></Local></Engine::TransformComp>";
} // namespace

class SceneTest : public EngineTest
{
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterProbeCreators();
    }
    /// Loads a scene file written into the scratch folder; the factory's next update deletes the old one.
    std::string LoadScene(const std::string& content, const std::string& file = "scene.xml")
    {
        // The returned path is used for the request and handed back, so that tests can compare it
        // with the file name shown in a message box.
        const std::string path = scratch->Write(file, content);
        Scene::Instance()->RequestScene(path);
        Scene::Instance()->Load();
        Factory::Instance()->Update();
        return path;
    }
    // The instance is looked up on each call, so the fixture holds no reference of its own.
    Scene& scene() const { return *Scene::Instance(); }
};

TEST_F(SceneTest, SpacesAreOrderedByLayerWithStableTies)
{
    LoadScene(SceneXml(SpaceXml("two", 2) + SpaceXml("zero", 0) + SpaceXml("one", 1) + SpaceXml("one-b", 1) +
                       "<Engine::Space><Name value=\"nolayer\"/></Engine::Space>"));
    std::vector<std::string> names;
    for (Space* s : scene().spaces)
        names.push_back(s->name);
    // "nolayer" has no Layer element and sorts as layer 0, behind "zero" because it comes later in
    // the file. In the same way "one" stays ahead of "one-b", as both have layer 1.
    EXPECT_EQ(names, (std::vector<std::string>{"zero", "nolayer", "one", "one-b", "two"}));
}

TEST_F(SceneTest, FindObjectWalksNamesSeparatedBySlashes)
{
    LoadScene(SceneXml(SpaceXml("Space_1", 0, ObjectXml("Player", Transform, ObjectXml("Hat"))) +
                       SpaceXml("Solo", 1, ObjectXml("Solo"))));
    ASSERT_NE(scene().FindObject("Space_1/Player"), nullptr);
    EXPECT_EQ(scene().FindObject("Space_1/Player/Hat")->name, "Hat");
    EXPECT_EQ(scene().FindObject("Space_1/Nobody"), nullptr);
    // A missing name in the middle of the path must end the search with null, even though a "Hat"
    // exists elsewhere under Player.
    EXPECT_EQ(scene().FindObject("Space_1/Player/Nobody/Hat"), nullptr);
    EXPECT_EQ(scene().FindObject("Nowhere/Player"), nullptr);
    // The space and the object inside it share the name "Solo", so this lookup finds the object.
    EXPECT_EQ(scene().FindObject("Solo")->name, "Solo")
        << "without a slash the space's own name is looked up inside it";
}

TEST_F(SceneTest, SavedScenesRoundTripAndLeaveTheEditorOut)
{
    LoadScene(SceneXml(SpaceXml("Space_1", 3, ObjectXml("Player", Transform)) + SpaceXml("Editor", 4)));
    ASSERT_TRUE(Factory::Instance()->SaveScene("./data/Scenes/Scene_backup.xml"));
    // Saving also makes the target the current path, so the scene no longer counts as the file it
    // was loaded from.
    EXPECT_EQ(scene().currentPath, "./data/Scenes/Scene_backup.xml");
    const std::string saved = ScratchDirectory::Read("./data/Scenes/Scene_backup.xml");
    EXPECT_EQ(saved.find("Editor"), std::string::npos);
    // Numbers are written with six decimals, so the 1 and 2 of the source text come back in this
    // form.
    EXPECT_NE(saved.find("<Translate x=\"1.000000\" y=\"2.000000\"/>"), std::string::npos) << saved;

    // The saved text goes into a file with another name, because requesting the path that is
    // already current does nothing.
    LoadScene(saved, "copy.xml");
    ASSERT_EQ(scene().spaces.size(), 1u);
    EXPECT_EQ(scene().spaces[0]->layer, 3u);
    EXPECT_EQ(scene().FindObject("Space_1/Player")->GetComponent<TransformComp>()->local.translateY, 2.0f);
}

// With a player folder (an installed game), a scene saved under its data name lands in that folder and
// loads from there under the same name; object sets do the same, and a scene only the data folder has
// still loads from the data folder.
TEST_F(SceneTest, WithAPlayerFolderSavedScenesAndSetsLiveThereUnderTheirDataNames)
{
    const std::string home = scratch->Path() + "/home";
    PlayerFiles::UseFolder(home);
    const std::string checkpoint = "./data/Scenes/checkpoint_save.xml";
    LoadScene(SceneXml(SpaceXml("Saved", 2, ObjectXml("Player", Transform))));
    const bool saved = Factory::Instance()->SaveScene(checkpoint);
    GameObject* player = scene().FindObject("Saved/Player");
    // The check on player keeps a null pointer out of the set if the lookup fails.
    const bool setSaved = player && Factory::Instance()->SaveSet({player}, "./data/Scenes/Saved_reload_set");
    // The folder is reset before the first check, because a failing ASSERT leaves the test at once
    // and would otherwise keep the setting for later tests. The results are held in local
    // variables for that reason.
    PlayerFiles::UseFolder("");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(setSaved);
    EXPECT_EQ(scene().currentPath, checkpoint) << "the scene keeps its data name";
    // The "./data" part of the name is replaced by the player folder, so
    // "./data/Scenes/checkpoint_save.xml" ends up as "/Scenes/checkpoint_save.xml" below home.
    EXPECT_FALSE(ScratchDirectory::Read(home + "/Scenes/checkpoint_save.xml").empty());
    EXPECT_FALSE(ScratchDirectory::Read(home + "/Scenes/Saved_reload_set").empty());
    EXPECT_FALSE(std::filesystem::exists(checkpoint)) << "nothing written into the data folder";
    EXPECT_FALSE(std::filesystem::exists("./data/Scenes/Saved_reload_set"));

    PlayerFiles::UseFolder(home);
    // Another scene must be loaded in between, since the checkpoint is still the current path and
    // requesting it now would be ignored. It also covers the fallback to the data folder.
    LoadScene(SceneXml(SpaceXml("Other", 0)), "data/Scenes/Other.xml");
    const size_t otherSpaces = scene().spaces.size();
    scene().RequestScene(checkpoint);
    scene().Load();
    Factory::Instance()->Update();
    const std::vector<GameObject*> set =
        Factory::Instance()->LoadSet("./data/Scenes/Saved_reload_set", nullptr);
    PlayerFiles::UseFolder("");
    EXPECT_EQ(otherSpaces, 1u) << "a scene only the data folder has";
    EXPECT_EQ(scene().currentPath, checkpoint);
    EXPECT_NE(scene().FindObject("Saved/Player"), nullptr) << "the checkpoint came from the player folder";
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0]->name, "Player");
    // The set was loaded without a holder, so nothing owns this object and the test has to delete
    // it.
    delete set[0];
}

TEST_F(SceneTest, RequestingTheCurrentSceneDoesNothing)
{
    LoadScene(SceneXml(SpaceXml("Space_1", 0)));
    Space* before = scene().spaces[0];
    scene().RequestScene(scene().currentPath);
    scene().Load();
    // No Update runs after Load, so a replaced space would still be waiting for deletion and a new
    // one could not have the same address.
    EXPECT_EQ(scene().spaces[0], before);
}

TEST_F(SceneTest, AFileThatIsNotXmlKeepsTheOldSceneAndShowsTheMessage)
{
    LoadScene(SceneXml(SpaceXml("Space_1", 0, ObjectXml("Player"))));
    const std::string old = scene().currentPath;
    // The samples are an empty file, XML that breaks off, binary data and plain text. The binary
    // one gives its length of 8 explicitly, because otherwise the string would end at its first
    // zero byte.
    const std::string bad[] = {"", "<root><Spaces><Engine::Space>",
                               std::string("\x7f\x45\x4c\x46\x02\x01\x00\x00", 8), "plain text"};
    for (const std::string& content : bad)
    {
        // The same file name can be used in each round, because a failed load does not make it the
        // current path.
        const std::string path = LoadScene(content, "bad.xml");
        ASSERT_FALSE(Platform().MessageBoxes().empty());
        EXPECT_EQ(Platform().MessageBoxes().back().text, "No valid XML format!\n" + path)
            << "the box names the file";
        EXPECT_EQ(Platform().MessageBoxes().back().caption, "ERROR");
        EXPECT_NE(scene().FindObject("Space_1/Player"), nullptr) << "the old scene runs on";
        EXPECT_EQ(scene().currentPath, old);
    }
    // The system's own text first, then the file it is about.
    for (const std::string path : {"./data/Scenes/does-not-exist.xml", "/etc/passwd", "/dev/zero"})
    {
        // These paths are requested directly, since LoadScene would try to write them first. They
        // cover a missing file, a readable file that is not XML, and a device that never reaches
        // an end, where reading until end of file would hang.
        scene().RequestScene(path);
        scene().Load();
        ASSERT_FALSE(Platform().MessageBoxes().empty());
        EXPECT_EQ(Platform().MessageBoxes().back().text, "No valid XML format!\n" + path);
        EXPECT_NE(scene().FindObject("Space_1/Player"), nullptr);
    }
}

TEST_F(SceneTest, BadComponentsAreSkippedAndTheRestOfTheFileLoads)
{
    const std::string components = "<Engine::NoSuchThing/>"     // unknown type name
                                   "<Testing::NeedsTransform/>" // before its dependency
                                   "<Engine::Component/>"       // abstract: no creator
                                   "<Engine::Space/>"           // not a component
                                   + Transform + Transform +    // duplicate
                                   "<Testing::Probe><Value value=\"abc\"/></Testing::Probe>"
                                   "<Testing::NeedsTransform><Value value=\"2\"/></Testing::NeedsTransform>";
    // Capturing starts before the load, because the messages about skipped components are written
    // while the file is read.
    Console::BeginCapture();
    LoadScene(SceneXml(SpaceXml("Space_1", 0, ObjectXml("Player", components) + ObjectXml("Next"))));
    const std::string log = Console::EndCapture();
    GameObject* player = scene().FindObject("Space_1/Player");
    ASSERT_NE(player, nullptr);
    // The three that remain are the first transform, the probe and the second NeedsTransform. The
    // first NeedsTransform came before any transform and was refused, and the repeated transform
    // was dropped.
    ASSERT_EQ(player->components.size(), 3u);
    // The text "abc" is not a number, so the value reads as 0, but the component itself is kept.
    EXPECT_EQ(player->GetComponent<Probe>()->value, 0.0f);
    EXPECT_EQ(player->GetComponent<NeedsTransform>()->value, 2.0f);
    EXPECT_NE(scene().FindObject("Space_1/Next"), nullptr);
    EXPECT_NE(log.find("Unknown component type Engine::NoSuchThing"), std::string::npos) << log;
    EXPECT_NE(log.find("Object Creator not found!"), std::string::npos) << log;
    EXPECT_TRUE(Platform().MessageBoxes().empty());
}

TEST_F(SceneTest, ALargeSceneLoads)
{
    std::string objects;
    const std::string one =
        ObjectXml("Rock", Transform + "<Testing::Probe><Value value=\"1.5\"/></Testing::Probe>");
    // The loop stops at the first length of 50 MiB or more, so 52 MiB leaves room for the last
    // object and the string does not have to grow on the way.
    objects.reserve(52u << 20);
    int count = 0;
    while (objects.size() < (50u << 20))
    {
        objects += one;
        ++count;
    }
    // Echo is off only during the load, so that messages about this many objects do not flood the
    // output.
    Console::SetEcho(false);
    LoadScene(SceneXml(SpaceXml("Big", 0, objects)));
    Console::SetEcho(true);
    ASSERT_EQ(scene().spaces.size(), 1u);
    EXPECT_EQ(scene().spaces[0]->children.size(), static_cast<size_t>(count));
}

TEST_F(SceneTest, NestingBeyondTheParserLimitIsRefused)
{
    // Each round opens two elements, so 100000 rounds lead 200000 levels down. The load has to end
    // in the usual message box instead of running out of stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<Children><Engine::GameObject>";
    const std::string path = LoadScene(SceneXml(SpaceXml("Space_1", 0, deep)), "deep.xml");
    ASSERT_FALSE(Platform().MessageBoxes().empty());
    EXPECT_EQ(Platform().MessageBoxes().back().text, "No valid XML format!\n" + path);
}

TEST_F(SceneTest, DestroyingASpaceTakesItOutOfTheListAtOnce)
{
    LoadScene(SceneXml(SpaceXml("a", 0) + SpaceXml("b", 1)));
    Space* a = scene().spaces[0];
    // Destroy removes the space from the scene's list right away but only queues the object
    // itself. That is why a can still be read below, as no Update has run since.
    a->Destroy();
    ASSERT_EQ(scene().spaces.size(), 1u);
    EXPECT_EQ(scene().spaces[0]->name, "b");
    EXPECT_FALSE(a->inScene);
    EXPECT_EQ(Factory::Instance()->pendingDestroy.back(), a);
}

} // namespace Testing
