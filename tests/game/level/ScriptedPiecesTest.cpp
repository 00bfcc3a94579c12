/*
 * Loads small scenes built from XML strings, steps them frame by frame and checks what the
 * scripted level pieces did to object state, files on disk, sent events or recorded sounds. A test
 * assembles its scene with the LevelXml helpers, hands it to LoadScene, runs frames, and reads the
 * result through Get, Find or an engine singleton. Scene, Application, EventHandler and Factory
 * are shared singletons, so a test sets the state it compares against and unregisters what it
 * registered. The torch tests need audio, resources and the state map as well, and their fixture
 * starts these after the level fixture and stops them in reverse.
 */
#include "LevelFixture.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/StateMachine.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AudioDevice.h"
#include "engine/resources/ResourceManager.h"
#include "game/level/CameraController.h"
#include "game/level/CameraFocusEventSender.h"
#include "game/level/Level1Hack.h"
#include "game/level/ReloadSet.h"
#include "game/level/TorchIgnite.h"
#include "game/level/TorchLighten.h"
#include "game/level/TorchOff.h"

#include <box2d/box2d.h>
#include <filesystem>
#include <set>

using namespace Engine;
using namespace Game;
namespace fs = std::filesystem;

namespace Testing
{
namespace
{
using namespace LevelXml;

class ScriptedPiecesTest : public LevelTest
{
};

// Puts the file of each name into one set, so two names that map to the same file show up as a
// failed insert.
TEST_F(ScriptedPiecesTest, SetFileNamesStayPlainFilesInTheScenesFolderAndNeverCollide)
{
    // Chosen in groups that a simple mapping would merge: turning '/' into '_' makes "a/b" equal
    // to "a_b", and percent-encoding without escaping '%' makes it equal to "a%2Fb". The two
    // 400-character names differ only at the end, so cutting them to length would merge them.
    const std::string names[] = {"Teleporter1",
                                 "../../x",
                                 "/tmp/x",
                                 "a/b",
                                 "a%2Fb",
                                 "a_b",
                                 "",
                                 "..",
                                 ".",
                                 "a b",
                                 std::string(400, '/'),
                                 std::string(400, '/') + "a"};
    std::set<std::string> files;
    for (const std::string& name : names)
    {
        const std::string file = ReloadSet::SetFileFor(name);
        // rfind with position 0 matches only at the start, so this is a prefix test. It is an
        // ASSERT because the next line cuts off the prefix by its length.
        ASSERT_EQ(file.rfind("./data/Scenes/", 0), 0u) << name;
        const std::string leaf = file.substr(std::string("./data/Scenes/").size());
        EXPECT_EQ(leaf.find('/'), std::string::npos) << "a plain file name for \"" << name << "\": " << leaf;
        EXPECT_NE(leaf.substr(0, 1), ".") << "never hidden or a dot path: " << leaf;
        EXPECT_LT(leaf.size(), 255u) << "fits a file name";
        EXPECT_TRUE(files.insert(file).second) << "\"" << name << "\" collides with another name: " << file;
    }
    EXPECT_EQ(ReloadSet::SetFileFor("Teleporter1"), "./data/Scenes/Teleporter1_reload_set")
        << "an ordinary name keeps its file";
}

TEST_F(ScriptedPiecesTest, AHostileSceneWritesItsReloadSetsOnlyInsideTheScenesFolder)
{
    // The same set goes on three objects, so the object names are the only thing that can tell the
    // files apart.
    const std::string set =
        "<Game::ReloadSet>" + StringList("Objects", {"Space_1/Crate"}) + "</Game::ReloadSet>";
    // Where "/tmp/x" would land if the name were used as a path, on a system whose temporary
    // folder is /tmp. A file already there before the load proves nothing, so the later check is
    // skipped in that case.
    const fs::path outside = fs::temp_directory_path() / "x_reload_set";
    const bool existedBefore = fs::exists(outside);
    LoadScene(Scene(Space("Space_1", Crate("Crate", 0, 0) + Object("../../x", Transform(0, 0) + set) +
                                         Object("/tmp/x", Transform(0, 0) + set) +
                                         Object("a/b", Transform(0, 0) + set))));
    std::set<std::string> written;
    // The walk sees only what lies below the working directory, so places outside it are checked
    // one by one further down. Paths are kept relative and with forward slashes to compare with
    // "data/Scenes".
    for (const auto& entry : fs::recursive_directory_iterator("."))
        if (entry.path().filename().string().find("_reload_set") != std::string::npos)
            written.insert(fs::relative(entry.path(), ".").generic_string());
    EXPECT_EQ(written.size(), 3u) << "one file per set";
    for (const std::string& file : written)
        EXPECT_EQ(fs::path(file).parent_path().generic_string(), "data/Scenes") << file;
    EXPECT_FALSE(fs::exists("../../x_reload_set"));
    EXPECT_FALSE(fs::exists("./x_reload_set"));
    if (!existedBefore)
    {
        EXPECT_FALSE(fs::exists(outside)) << "nothing was written to /tmp";
    }
    // Each file holds the snapshot and reads back.
    ReloadSet* first = Get<ReloadSet>("Space_1/a/b");
    // The slash separates names in a lookup path, so this object can't be reached through Get. The
    // loop below walks the children of the space instead.
    EXPECT_EQ(first, nullptr) << "\"a/b\" is a name, not a path";
    for (GameObject* object : Scene::Instance()->FindSpace("Space_1")->children)
    {
        // The crate is a child too and carries no ReloadSet, so it is passed over.
        if (auto* reload = object->GetComponent<ReloadSet>())
        {
            EXPECT_NE(ScratchDirectory::Read(reload->setFile).find("Crate"), std::string::npos)
                << reload->setFile;
        }
    }
}

TEST_F(ScriptedPiecesTest, RecreatingASetWhoseFileIsGoneRaisesTheFactorysText)
{
    LoadScene(Scene(
        Space("Space_1", Crate("Crate", 0, 0) + Object("Reset", Transform(0, 0) + "<Game::ReloadSet>" +
                                                                    StringList("Objects", {"Space_1/Crate"}) +
                                                                    "</Game::ReloadSet>"))));
    ReloadSet* set = Get<ReloadSet>("Space_1/Reset");
    // Loading the scene has already written the file, so it can be removed here before the set is
    // asked to read it.
    fs::remove(set->setFile);
    EXPECT_THROW(set->RecreateSet(), Engine::UnreadableFile);
    // Both calls come before the next frame, so the second runs with no update in between. The
    // crate is looked for only after a frame has passed.
    set->DestroySet();
    set->DestroySet();
    Frames(1);
    EXPECT_EQ(Find("Space_1/Crate"), nullptr) << "destroying twice is harmless";
}

TEST_F(ScriptedPiecesTest, PassingTheFinalPositionReturnsToTheMainMenu)
{
    // The walker starts at x = 9, short of FinalPos x = 10, and is later put at 10.5. Its y stays
    // 0 throughout, so the change in x alone sets off the return.
    LoadScene(
        Scene(Space("Space_1", Object("Walker", Transform(9, 0) + "<Game::Level1Hack>" +
                                                    Vec("FinalPos", 10, -50) + "</Game::Level1Hack>"))));
    // Set by hand so that the later change to Reload can be told from the state the test began
    // with.
    Application::Instance()->state = Application::Running;
    Frames(1);
    EXPECT_TRUE(Scene::Instance()->nextPath.empty()) << "not yet past x = 10";
    EXPECT_EQ(Application::Instance()->state, Application::Running);
    Get<TransformComp>("Space_1/Walker")->local.translateX = 10.5f;
    Frames(1);
    EXPECT_EQ(Scene::Instance()->nextPath, "./data/Scenes/MainMenu.xml");
    EXPECT_EQ(Application::Instance()->state, Application::Reload);
}

// Listener that tallies focus events: mode 1 counts as a start and any other mode as an end. It
// keeps the point of the latest event, whichever kind that was.
struct FocusCount
{
    int starts = 0;
    int ends = 0;
    const Transform2D* point = nullptr;
    void On(const CameraController::FocusEvent& e)
    {
        (e.mode == 1 ? starts : ends)++;
        point = e.point;
    }
};

TEST_F(ScriptedPiecesTest, AFocusZoneReactsOnlyToTheTriggersFootSensor)
{
    const std::string sender = "<Game::CameraFocusEventSender>" + Bool("Is_Enabled", true) +
                               Value("Lerp_time", 0.5f) + Value("Target", "Space_1/Statue") +
                               Value("Trigger", "Space_1/Player") + "</Game::CameraFocusEventSender>";
    // Box rests over the zone as well, at x = 3, so a sender that reacted to any body would report
    // more than one start.
    LoadScene(
        Scene(Space("Space_1", Ground() + Object("Statue", Transform(5, 3, 8, 4.5f)) + Player(0, 0.5f) +
                                   Crate("Box", 3, 0.5f) +
                                   Object("Zone", Transform(0, 0.1f) + Body(true) +
                                                      Boxes(BoxEntry(0, 0, 10, 0.1f, true)) + sender))));
    FocusCount count;
    // Registered before the first frames run, so the event sent when the contact begins is
    // counted.
    EventHandler::Instance()->Register(&count, &FocusCount::On);
    Frames(3);
    EXPECT_EQ(count.starts, 1)
        << "the player's foot sensor entered the zone (the box and the player's body do not count)";
    // Compares addresses, not values: the event must point at the statue's live transform, so a
    // listener can follow the statue if it moves.
    EXPECT_EQ(count.point, &Get<TransformComp>("Space_1/Statue")->local);
    // Moves the body straight up out of the zone. The contact ends in a physics step, hence the
    // frames before the check.
    Find("Space_1/Player")->GetComponent<Rigidbody>()->body->SetTransform({0.0f, 5.0f}, 0.0f);
    Frames(2);
    EXPECT_EQ(count.ends, 1) << "leaving sends the end of the focus";
    // The handler refers to a local object, so it must be unregistered before the test returns.
    // The checks above are EXPECTs, which don't leave the test early.
    EventHandler::Instance()->UnregisterAll(&count);
}

// Level fixture with sound and state machines running. The recording device stands in for real
// audio output, so tests can read which sounds were started and whether they were paused.
class TorchTest : public LevelTest
{
  protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        auto owned = std::make_unique<RecordingDevice>();
        // Ownership moves to AudioDevice on the next line; this raw pointer stays behind for
        // reading the record and must not be used once TearDown has replaced the device.
        device = owned.get();
        AudioDevice::Install(std::move(owned));
        ResourceManager::Instance()->Initialize();
        AudioManager::Instance()->Initialize();
        StateMap::Instance()->Initialize();
        // The torch scene names Engine::SpriteAnimation, which the factory can build only with a
        // creator registered before the load.
        Factory::Instance()->RegisterCreator<SpriteAnimation>();
    }
    // The scene goes first, with one factory update after it, while the managers its objects use
    // are still up. The managers then stop in the reverse of their start order, and the device is
    // removed last, so it outlives AudioManager.
    void TearDown() override
    {
        Scene::Instance()->Shutdown();
        Factory::Instance()->Update();
        StateMap::Instance()->Shutdown();
        AudioManager::Instance()->Shutdown();
        ResourceManager::Instance()->Shutdown();
        LevelTest::TearDown();
        AudioDevice::Install(nullptr);
    }
    // Steps the scene first and audio second, so what a state asks of its emitter during the frame
    // is handled within the same call.
    void Frame()
    {
        Frames(1);
        AudioManager::Instance()->Update();
    }
    std::string Current() const
    {
        IState* state = Get<StateMachine>("Space_1/Torch")->GetCurrentState();
        return state ? state->name : "none";
    }
    // The torch stands at the origin, so targetX is also the walker's distance from it, against a
    // Detect_range of 2. Without the emitter the states still have their IgniteSound, but the
    // object has nothing to play it with.
    std::string TorchScene(float targetX, bool withEmitter = true)
    {
        // One row of four frames that doesn't loop, shared by all three states. The last index is
        // 3, which tests set directly to reach the end of the ignition.
        const std::string anim = Value("Loop", std::string("false")) + Value("Rows", std::to_string(1)) +
                                 Value("Cols", std::to_string(4)) + "<Frames>" +
                                 Value("Size", std::to_string(4)) + Value("Value_0", 0.1f) +
                                 Value("Value_1", 0.1f) + Value("Value_2", 0.1f) + Value("Value_3", 0.1f) +
                                 "</Frames>";
        const std::string emitter = withEmitter ? "<Engine::SoundEmitter>" + Value("Track", std::string("")) +
                                                      Bool("Paused", true) + "</Engine::SoundEmitter>"
                                                : "";
        return Scene(Space(
            "Space_1",
            Object("Walker", Transform(targetX, 0)) +
                Object("Torch",
                       Transform(0, 0) + "<Engine::SpriteAnimation/>" + emitter + "<Engine::StateMachine>" +
                           Value("InitState", std::string("Game::TorchOff")) + "<States><Game::TorchOff>" +
                           anim + Value("Target", std::string("Space_1/Walker")) +
                           Value("Detect_range", 2.0f) + "</Game::TorchOff><Game::TorchIgnite>" + anim +
                           Value("IgniteSound", std::string("./data/Sounds/torch_ignite.mp3")) +
                           "</Game::TorchIgnite><Game::TorchLighten>" + anim +
                           Value("IgniteSound", std::string("./data/Sounds/torch_ignite.mp3")) +
                           "</Game::TorchLighten></States></Engine::StateMachine>")));
    }
    RecordingDevice* device = nullptr;
};

// The range is exclusive: at a distance of exactly 2.0 nothing happens, while the next test
// ignites the torch at 1.99. Five frames are run here, more than the two that ignition takes
// there.
TEST_F(TorchTest, ATargetExactlyAtTheRangeLeavesTheTorchOff)
{
    LoadScene(TorchScene(2.0f));
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(Current(), "Game::TorchOff");
    EXPECT_FALSE(Get<SpriteAnimation>("Space_1/Torch")->Playing) << "an unlit torch stands still";
}

TEST_F(TorchTest, ATargetInRangeIgnitesTheTorchWithItsSoundThenItIsLit)
{
    LoadScene(TorchScene(1.99f));
    Frame();
    Frame();
    EXPECT_EQ(Current(), "Game::TorchIgnite");
    EXPECT_TRUE(Get<SpriteAnimation>("Space_1/Torch")->Playing);
    bool ignitePlayed = false;
    // Searches all recorded plays, since the test doesn't depend on how many there are or in which
    // order they came.
    for (const auto& play : device->plays)
        if (play.path == "./data/Sounds/torch_ignite.mp3" && !play.paused)
            ignitePlayed = true;
    EXPECT_TRUE(ignitePlayed) << "the ignite sound plays, unpaused";
    SpriteAnimation* sprite = Get<SpriteAnimation>("Space_1/Torch");
    // Jumps to the last of the four frames instead of waiting for the animation to play through.
    sprite->Index = 3;
    Frame();
    Frame();
    EXPECT_EQ(Current(), "Game::TorchLighten") << "the last frame of the ignition lights the torch";
    EXPECT_EQ(Get<SoundEmitter>("Space_1/Torch")->Track, "") << "the lit torch's emitter falls silent";
}

TEST_F(TorchTest, ATorchSavedBurningIsReadBackLitWhereverItsTargetIsAndAnUnlitOneStaysOff)
{
    struct Case
    {
        const char* what;
        float targetX; // where the target stood while the torch could light
        bool burnOut;  // the ignition runs to its last frame before the save
        const char* before;
        const char* after;
    };
    // The middle row is the telling one: a torch saved while still igniting comes back fully lit,
    // and doesn't replay its ignition.
    const Case cases[] = {
        {"never reached", 5.0f, false, "Game::TorchOff", "Game::TorchOff"},
        {"igniting", 1.0f, false, "Game::TorchIgnite", "Game::TorchLighten"},
        {"lit", 1.0f, true, "Game::TorchLighten", "Game::TorchLighten"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoadScene(TorchScene(c.targetX));
        Frame();
        Frame();
        if (c.burnOut)
        {
            Get<SpriteAnimation>("Space_1/Torch")->Index = 3;
            Frame();
            Frame();
        }
        ASSERT_EQ(Current(), c.before);
        // The target walks off before the save: only what the torch was can light it after the reload.
        Get<TransformComp>("Space_1/Walker")->local.translateX = 50.0f;
        // The objects are built anew by the reload, so components are fetched again below and no
        // pointer is kept across this call.
        SaveAndReload();
        // Checked before any frame has run, so the state must have been chosen while loading. The
        // two frames further down show that a target 50 units away neither puts out a lit torch
        // nor lights an unlit one.
        EXPECT_EQ(Current(), c.after) << "entered at once, as the scene starts";
        EXPECT_EQ(Get<SpriteAnimation>("Space_1/Torch")->Playing, std::string(c.after) != "Game::TorchOff");
        Frame();
        Frame();
        EXPECT_EQ(Current(), c.after) << "and it stays so";
    }
}

TEST_F(TorchTest, AHandWrittenLitKeyStartsTheTorchLitAndAPlainFileSavesWithoutIt)
{
    std::string scene = TorchScene(50.0f);
    // Built by the same call as in TorchScene, so the text matches exactly. Detect_range appears
    // only under Game::TorchOff, which puts the added Lit key in that state.
    const std::string detect = Value("Detect_range", 2.0f);
    // Copied before the edit below, to serve as the scene without the key.
    const std::string plain = scene;
    scene.replace(scene.find(detect), detect.size(), detect + Bool("Lit", true));
    LoadScene(scene);
    EXPECT_EQ(Current(), "Game::TorchLighten");
    Frame();
    EXPECT_EQ(Current(), "Game::TorchLighten");

    LoadScene(plain, "plain.xml");
    Factory::Instance()->SaveScene("./data/Scenes/plain_saved.xml");
    // The bracket and the trailing space limit the search to a tag named exactly Lit, not one
    // whose name merely begins that way.
    EXPECT_EQ(ScratchDirectory::Read("./data/Scenes/plain_saved.xml").find("<Lit "), std::string::npos)
        << "a torch that never burned writes the keys it was read with";
}

TEST_F(TorchTest, ATorchWithoutAnEmitterIgnitesSilently)
{
    // At 0.5 the walker is well inside the range, so the torch does ignite and the empty play list
    // comes from the absent emitter.
    LoadScene(TorchScene(0.5f, false));
    Frame();
    Frame();
    EXPECT_EQ(Current(), "Game::TorchIgnite");
    EXPECT_TRUE(device->plays.empty());
}

} // namespace
} // namespace Testing
