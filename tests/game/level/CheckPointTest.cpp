/*
 * Checks that touching a checkpoint zone saves the scene to a file, moves the respawn point and
 * makes later respawns read that file. The first fixture steps a loaded scene by hand and reloads
 * it explicitly, while the later ones run the whole application and act from a hook called by a
 * Scripted component in the scene. Those hooks follow the run by the scene's current path and by
 * which driver object is calling, since a reload replaces the scene's objects. The checkpoint file
 * is shared by the tests, so several remove it or put something else in its place.
 */
#include "LevelFixture.h"
#include "support/AppTest.h"

#include "engine/app/Application.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/Texture.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/serialization/ISerializer.h"
#include "engine/platform/test/TestPlatform.h"
#include "game/drawing/BrushManager.h"
#include "engine/app/GameFacts.h"
#include "game/level/CheckPoint.h"
#include "game/level/ReloadSet.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace Engine;
using namespace Game;
namespace fs = std::filesystem;

namespace Testing
{
namespace
{
using namespace LevelXml;

// Also compared as text with the scene's currentPath, so it must be spelled exactly as the save
// sets it.
const char* const CheckpointFile = "./data/Scenes/checkpoint_save.xml";

// A checkpoint zone at x = 3 and a rock that falls through it: the player never reaches it.
std::string CheckpointLevel(const std::string& extra = "")
{
    // The zone's position, 3 and 1, is the respawn point the tests expect after a save.
    return Ground() + Player(-3, 0.5f) + Zone("Check", 3, 1, 1, 2, "<Game::CheckPoint/>") +
           Crate("Rock", 3, 4) + extra;
}

/// Written out with every save: notes whether Box2D was in the middle of its step at that moment.
class StepWitness : public Component
{
    ENGINE_TYPE(Testing::StepWitness, Engine::Component)
  public:
    void Initialize() override {}
    void Shutdown() override {}
    void Serialize(ISerializer&) override
    {
        ++saves;
        // IsLocked is true while Box2D is stepping, its contact callbacks included, so this
        // catches a save made straight from a contact.
        if (PhysicsManager::Instance()->GetWorld()->GetB2World()->IsLocked())
            ++savesInsideTheStep;
    }
    // Static, so the counts can be read without finding the component, and they outlive the scene;
    // a test has to zero them before use.
    static inline int saves = 0;
    static inline int savesInsideTheStep = 0;
};

class CheckPointTest : public LevelTest
{
  protected:
    // Looked up afresh on each call, because a reload replaces the player and would leave a kept
    // pointer dangling.
    PlayerController* Controller() const { return Get<PlayerController>("Space_1/Player"); }
};

TEST_F(CheckPointTest, AFallingRockSavesTheSceneWithObjectsAfterADrawnStrokeAndMovesTheRespawnPoint)
{
    LoadScene(Scene(Space("Space_1", CheckpointLevel())));
    // A drawn stroke, then an object made at run time that is saved (as a recreated reload set is).
    GameObject* space = Scene::Instance()->FindSpace("Space_1");
    GameObject* stroke = Factory::Instance()->CreateGameObject("Stroke");
    // Makes the stroke an unsaved child that stands before LateCrate in the space, so a writer
    // that stopped at the first unsaved object would lose the crate.
    stroke->saveEnabled = false;
    space->AddChild(stroke);
    GameObject* late = Factory::Instance()->CreateGameObject("LateCrate");
    space->AddChild(late);
    // Without a file beforehand, finding one later proves that this run wrote it.
    ASSERT_FALSE(fs::exists(CheckpointFile));
    const Vec2 start = Controller()->RespawnPoint();
    // Time enough for the rock to fall from y = 4 into the zone.
    Frames(60);
    ASSERT_TRUE(fs::exists(CheckpointFile)) << Log();
    EXPECT_FLOAT_EQ(Controller()->RespawnPoint().x, 3.0f);
    EXPECT_FLOAT_EQ(Controller()->RespawnPoint().y, 1.0f);
    EXPECT_FALSE(Controller()->RespawnPoint() == start);
    EXPECT_EQ(Scene::Instance()->currentPath, CheckpointFile) << "a respawn now loads the checkpoint";
    const std::string saved = ScratchDirectory::Read(CheckpointFile);
    EXPECT_NE(saved.find("\"LateCrate\""), std::string::npos) << "objects after an unsaved one are kept";
    EXPECT_EQ(saved.find("\"Stroke\""), std::string::npos) << "the drawn stroke itself is not saved";
    EXPECT_NE(saved.find("\"Rock\""), std::string::npos);
    EXPECT_NE(saved.find("Game::CheckPoint"), std::string::npos);
}

TEST_F(CheckPointTest, TheSaveIsMadeAfterThePhysicsStepThatSawTheTouchNotInsideIt)
{
    // The scene's XML names this type, so its creator has to be registered before the scene is
    // loaded.
    Factory::Instance()->RegisterCreator<StepWitness>();
    StepWitness::saves = StepWitness::savesInsideTheStep = 0;
    LoadScene(Scene(Space("Space_1", CheckpointLevel(Object("Witness", Transform(0, 9) + "<Testing::StepWitness/>")))));
    Frames(60);
    ASSERT_TRUE(fs::exists(CheckpointFile)) << Log();
    // Guards the check below, which would also pass if the witness had never been written.
    EXPECT_GT(StepWitness::saves, 0) << "the witness is written with the scene";
    EXPECT_EQ(StepWitness::savesInsideTheStep, 0) << "the scene was saved from inside Box2D's step";
}

TEST_F(CheckPointTest, ThePlayerReachingACheckpointSavesAndEachNewContactSavesAgain)
{
    // The player starts above the zone at y = 3 and falls into it, so here the player makes the
    // contact and no rock is needed.
    LoadScene(
        Scene(Space("Space_1", Ground() + Player(3, 3) + Zone("Check", 3, 1, 1, 2, "<Game::CheckPoint/>"))));
    Frames(60);
    ASSERT_TRUE(fs::exists(CheckpointFile));
    EXPECT_FLOAT_EQ(Controller()->RespawnPoint().x, 3.0f);
    // With the first file gone, a file found later can only come from a second save.
    fs::remove(CheckpointFile);
    // Out of the zone and back in: a new contact saves again.
    BodyOf("Space_1/Player")->body->SetTransform({10.0f, 0.6f}, 0.0f);
    // The body was moved outside a step, so frames must run for Box2D to end the old contact; only
    // then does the return count as a new one.
    Frames(2);
    EXPECT_FALSE(fs::exists(CheckpointFile));
    BodyOf("Space_1/Player")->body->SetTransform({3.0f, 0.6f}, 0.0f);
    Frames(2);
    EXPECT_TRUE(fs::exists(CheckpointFile));
}

// A respawn moves the body onto its checkpoint inside the physics step, and the checkpoint saves there,
// before the gravity zone the character died in has let it go: the file holds the character turned
// over. Read back on ordinary ground, away from any zone, it stands upright under ordinary gravity.
TEST_F(CheckPointTest, ASaveMadeWhileTheCharacterIsUpsideDownBringsItBackUprightAwayFromTheZone)
{
    LoadScene(Scene(Space("Space_1", Ground() + Player(-3, 0.5f) + Zone("Check", 3, 1, 1, 2, "<Game::CheckPoint/>") +
                                         Zone("Well", -12, 3, 4, 6, "<Game::InvertedGravity/>"))));
    // Valid only until the reload below, which is why the body is looked up again as back.
    b2Body* body = BodyOf("Space_1/Player")->body;
    body->SetTransform({-12.0f, 1.0f}, 0.0f);
    Frames(3);
    ASSERT_TRUE(Controller()->GravityInverted()) << "the well turns the character over";
    auto* drawn = Get<TransformComp>("Space_1/Player");
    ASSERT_LT(drawn->local.scaleY, 0.0f);
    // The respawn's move onto the checkpoint, and the save it makes there before the well lets go.
    body->SetTransform({3.0f, 0.6f}, 0.0f);
    // No frame runs between the move and the save, so the drawn position is set by hand to agree
    // with the body.
    drawn->local.translateX = 3.0f;
    drawn->local.translateY = 0.6f;
    // Called directly, so the save happens while the character is still turned over; a stepped
    // frame could let the well release it first.
    ASSERT_TRUE(Get<CheckPoint>("Space_1/Check")->Save());
    Reload(CheckpointFile);
    // Gives the reloaded character time to settle before its gravity, drawing and position are
    // read.
    Frames(30);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_FALSE(Controller()->GravityInverted());
    EXPECT_GT(Get<TransformComp>("Space_1/Player")->local.scaleY, 0.0f) << "drawn upright";
    b2Body* back = BodyOf("Space_1/Player")->body;
    // Gravity and drawing are checked apart: the body could fall the right way while the sprite is
    // still mirrored, or the other way round.
    EXPECT_GT(back->GetGravityScale(), 0.0f) << "it falls down";
    EXPECT_NEAR(back->GetPosition().x, 3.0f, 0.2f);
    EXPECT_LT(back->GetPosition().y, 1.0f) << "standing on the ground";
    // And the well still turns it over when it walks back into it.
    back->SetTransform({-12.0f, 1.0f}, 0.0f);
    Frames(3);
    EXPECT_TRUE(Controller()->GravityInverted());
    EXPECT_LT(Get<TransformComp>("Space_1/Player")->local.scaleY, 0.0f);
}

TEST_F(CheckPointTest, ASaveThatCannotBeWrittenLeavesTheRespawnPointAndTheScenePath)
{
    LoadScene(Scene(Space("Space_1", CheckpointLevel())));
    // A folder where the file should be: the rename over it fails.
    fs::create_directories(CheckpointFile);
    // Path and respawn point are both noted before the rock lands, since a failed save must leave
    // the two of them as they were.
    const std::string before = Scene::Instance()->currentPath;
    const Vec2 start = Controller()->RespawnPoint();
    Frames(60);
    EXPECT_TRUE(Controller()->RespawnPoint() == start) << "a respawn must not load an older checkpoint file";
    EXPECT_EQ(Scene::Instance()->currentPath, before);
    EXPECT_NE(Log().find("could not be saved"), std::string::npos) << Log();
}

TEST_F(CheckPointTest, ACheckpointWithoutAPlayerStillSavesAndSaysSo)
{
    // With no player in the level, the rock alone has to set off the save.
    LoadScene(Scene(
        Space("Space_1", Ground() + Zone("Check", 3, 1, 1, 2, "<Game::CheckPoint/>") + Crate("Rock", 3, 4))));
    // The log is read before any frame runs, so the message has to come from loading the scene,
    // not from the touch.
    EXPECT_NE(Log().find("Checkpoint Check: no \"Player\""), std::string::npos);
    Frames(60);
    EXPECT_TRUE(fs::exists(CheckpointFile));
}

TEST_F(CheckPointTest, AFeatherTakenBeforeTheSaveStaysTakenAndCountedOneTakenAfterItComesBackWithItsCount)
{
    // Feathers that stay where they lie once taken, one on each side of the checkpoint.
    LoadScene(Scene(Space("Space_1", Ground() + Player(-6, 0.5f) +
                                         Zone("FeatherPower_1", -3, 0.5f, 0.5f, 0.8f, "") +
                                         Zone("Check", 0, 1, 1, 2, "<Game::CheckPoint/>") +
                                         Zone("FeatherPower_2", 3, 0.5f, 0.5f, 0.8f, ""))));
    // Teleports the player instead of walking it, so it touches only the zone asked for. The three
    // frames let the physics step see the contact and the game act on it.
    const auto visit = [&](float x)
    {
        BodyOf("Space_1/Player")->body->SetTransform({x, 0.5f}, 0.0f);
        Frames(3);
    };
    visit(-3);
    ASSERT_EQ(Controller()->FeatherCount(), 1);
    // The checkpoint is visited between the two feathers, so the file should hold a count of 1
    // with the first taken and the second not.
    visit(0);
    ASSERT_FLOAT_EQ(Controller()->RespawnPoint().x, 0.0f) << "the checkpoint saved";
    visit(3);
    ASSERT_EQ(Controller()->FeatherCount(), 2);

    // The death after the second feather: the respawn reads the checkpoint file.
    Reload(CheckpointFile);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(Controller()->FeatherCount(), 1) << "the count the character had at the checkpoint";
    // The taken feather is still an object in the reloaded scene, so only saved state can keep it
    // from counting again.
    EXPECT_NE(Find("Space_1/FeatherPower_1"), nullptr);
    visit(-3);
    EXPECT_EQ(Controller()->FeatherCount(), 1)
        << "the feather taken before the checkpoint gives nothing again";
    visit(3);
    EXPECT_EQ(Controller()->FeatherCount(), 2) << "the one taken after it is there to take again";
    // A second round over both feathers shows that neither counts twice after the reload.
    visit(-3);
    visit(3);
    EXPECT_EQ(Controller()->FeatherCount(), 2);
}

TEST_F(CheckPointTest, TheFirstReachIsKeptInTheSaveAndForgottenWhenTheSaveFails)
{
    const std::string flag = "<Game::CheckPoint><Reached_texture value=\"./data/Textures/Level/"
                             "Checkpoint_Reached.png\"/></Game::CheckPoint>";
    // The same level is played twice, once with a free path and once with a folder in the file's
    // place, which makes the save fail.
    for (const bool writable : {true, false})
    {
        SCOPED_TRACE(writable ? "a save that is written" : "a save that fails");
        // remove_all clears whatever is there, the file left by the first pass included, so each
        // pass starts clean.
        fs::remove_all(CheckpointFile);
        if (!writable)
            fs::create_directories(CheckpointFile);
        LoadScene(Scene(Space("Space_1", Ground() + Player(-3, 0.5f) + Zone("Check", 3, 1, 1, 2, flag))));
        EXPECT_FALSE(Get<CheckPoint>("Space_1/Check")->reached);
        BodyOf("Space_1/Player")->body->SetTransform({3.0f, 0.6f}, 0.0f);
        Frames(3);
        // Reached must follow the outcome of the save: a failed one takes the mark back, so the
        // zone does not claim a checkpoint that no file holds.
        EXPECT_EQ(Get<CheckPoint>("Space_1/Check")->reached, writable);
        if (!writable)
            continue;
        const std::string saved = ScratchDirectory::Read(CheckpointFile);
        EXPECT_NE(saved.find("<Reached value=\"true\"/>"), std::string::npos) << "the save keeps it reached";
        EXPECT_NE(saved.find("Checkpoint_Reached.png"), std::string::npos);
        Reload(CheckpointFile);
        EXPECT_TRUE(Get<CheckPoint>("Space_1/Check")->reached) << "after a respawn";
    }
    // The second pass leaves a folder at this path, which would make a later save fail.
    fs::remove_all(CheckpointFile);
}

TEST_F(CheckPointTest, AFeatherCountAboveThreeInAFileIsCutToThreeAndSaid)
{
    std::string player = Player(0, 0.5f);
    const std::string tag = "</Game::PlayerController>";
    // The value goes in just before the closing tag. If the tag were not found, replace would
    // throw std::out_of_range instead of testing an unchanged player.
    player.replace(player.find(tag), tag.size(), Value("Feathers", 7.0f) + tag);
    LoadScene(Scene(Space("Space_1", Ground() + player)));
    EXPECT_EQ(Controller()->FeatherCount(), 3);
    EXPECT_NE(Log().find("PlayerController Feathers 7 is above 3: 3 used"), std::string::npos) << Log();
}

// The whole game loop: levels, deaths and respawns as a player meets them.
class CheckPointRunTest : public AppTest
{
  protected:
    // Adds a Driver object to the level, and since the driver is saved with the scene, the hook
    // goes on being called after a respawn from the checkpoint file.
    std::string WriteLevel(const std::string& extra = "")
    {
        return WriteScene(
            "data/Scenes/level.xml",
            Space("Space_1", CheckpointLevel(extra) + Object("Driver", "<Testing::Scripted/>")));
    }
    // Returns null when the scene has no player, so a hook that may run at such a moment has to
    // check it.
    static PlayerController* Controller()
    {
        GameObject* player = Scene::Instance()->FindObject("Space_1/Player");
        return player ? player->GetComponent<PlayerController>() : nullptr;
    }
    // Only queues the close message. The hook that calls it runs on to its end, and the loop stops
    // when the message is handled.
    void Quit() { platform->Queue(PlatformMessage::Closed()); }
};

TEST_F(CheckPointRunTest, DyingAfterACheckpointReloadsItWithTheObjectsAsTheyWere)
{
    const std::string level =
        WriteLevel(Crate("SetCrate", -8, 0.5f) +
                   Object("Reset", Transform(0, 0) + "<Game::ReloadSet>" +
                                       StringList("Objects", {"Space_1/SetCrate"}) + "</Game::ReloadSet>"));
    Scene::Instance()->nextPath = level;
    // Phase 0 draws the stroke and destroys the set, 1 recreates the set, 2 waits for the save and
    // kills the player, 3 waits for the reloaded scene, and 4 means all was seen.
    int phase = 0;
    int frames = 0;
    Vec2 savedRock;
    std::string reloaded;
    bool strokeAfterReload = true;
    bool setCrateAfterReload = false;
    // The path is the checkpoint file both before and after the respawn, so only a different
    // driver object shows that the scene was really rebuilt.
    const Scripted* driverBefore = nullptr;
    Scripted::hook = [&](Scripted& driver)
    {
        Engine::Scene* scene = Engine::Scene::Instance();
        ++frames;
        if (phase == 0 && scene->currentPath == level)
        {
            // Draw a stroke, then reset the set: the recreated crate comes after the stroke.
            GameObject* player = scene->FindObject("Space_1/Player");
            GameObject* stroke = Factory::Instance()->CreateGameObject("Stroke");
            stroke->saveEnabled = false;
            scene->FindSpace("Space_1")->AddChild(stroke);
            player->GetComponent<BrushManager>()->strokes.Add(stroke);
            scene->FindObject("Space_1/Reset")->GetComponent<ReloadSet>()->DestroySet();
            phase = 1;
        }
        else if (phase == 1)
        {
            // Done a frame after DestroySet, which places the new crate behind the stroke among
            // the space's children, the order this test needs.
            scene->FindObject("Space_1/Reset")->GetComponent<ReloadSet>()->RecreateSet();
            phase = 2;
        }
        else if (phase == 2 && scene->currentPath == CheckpointFile)
        {
            // Read in the first frame that sees the checkpoint path, so it is close to where the
            // rock was when the file was written.
            const b2Vec2 p =
                scene->FindObject("Space_1/Rock")->GetComponent<Rigidbody>()->body->GetPosition();
            savedRock = {p.x, p.y};
            Controller()->Kill(Game::Death::Instant);
            driverBefore = &driver;
            phase = 3;
        }
        else if (phase == 3 && &driver != driverBefore && scene->currentPath == CheckpointFile)
        {
            reloaded = scene->currentPath;
            strokeAfterReload = scene->FindObject("Space_1/Stroke") != nullptr;
            setCrateAfterReload = scene->FindObject("Space_1/SetCrate") != nullptr;
            phase = 4;
            Quit();
        }
        // A run that gets stuck ends here with phase below 4, and the assert after Run reports it.
        if (frames > 600)
            Quit();
    };
    Run();
    ASSERT_EQ(phase, 4) << log;
    EXPECT_EQ(reloaded, CheckpointFile);
    EXPECT_NE(log.find("Preparing Demo scene."), std::string::npos);
    EXPECT_FALSE(strokeAfterReload) << "the drawn stroke was not saved";
    EXPECT_TRUE(setCrateAfterReload) << "the recreated crate after the stroke came back";
    GameObject* rock = Scene::Instance()->FindObject("Space_1/Rock");
    ASSERT_NE(rock, nullptr);
    // The tolerance covers the rock's movement between the save, the reading in the hook and the
    // end of the run.
    EXPECT_NEAR(rock->GetComponent<TransformComp>()->local.translateY, savedRock.y, 0.6f)
        << "the rock is where it was when the checkpoint saved";
    EXPECT_TRUE(platform->MessageBoxes().empty());
}

// A respawn puts the character onto the checkpoint it saved at: that new contact must not save the
// dying scene over the checkpoint, nor keep the scene from reading the file. Every death brings the
// scene back from the file as it was saved: new objects, nothing made since.
TEST_F(CheckPointRunTest, EveryRespawnOnTheCheckpointReadsTheSavedFileAgainAndLeavesItAsSaved)
{
    const std::string level = WriteLevel();
    Scene::Instance()->nextPath = level;
    int frames = 0;
    int respawns = 0;
    // Doubles as a flag: non-null means a death has happened and its result is still to be
    // recorded, null means the next one may start.
    const Scripted* driverBefore = nullptr;
    std::string saved;
    // The three lists grow together, one entry for each respawn, so the same index speaks of the
    // same death in all of them.
    std::vector<bool> freshScene;
    std::vector<bool> fileKept;
    std::vector<bool> markerGone;
    Scripted::hook = [&](Scripted& driver)
    {
        ++frames;
        Engine::Scene* scene = Engine::Scene::Instance();
        // Nothing is done until the falling rock has saved and the path has changed to the
        // checkpoint file.
        if (scene->currentPath != CheckpointFile)
            return;
        if (driverBefore && frames > 0)
        {
            // The same driver, no scene waiting to load and a living player together mean that the
            // character came back but the scene was not read again, which is recorded as a
            // failure.
            if (&driver == driverBefore && scene->nextPath.empty() && Controller() && !Controller()->Dead())
            {
                // Still the scene that died, a frame after the respawn.
                freshScene.push_back(false);
                fileKept.push_back(ScratchDirectory::Read(CheckpointFile) == saved);
                markerGone.push_back(scene->FindObject("Space_1/Marker") == nullptr);
                driverBefore = nullptr;
            }
            else if (&driver != driverBefore)
            {
                freshScene.push_back(true);
                fileKept.push_back(ScratchDirectory::Read(CheckpointFile) == saved);
                markerGone.push_back(scene->FindObject("Space_1/Marker") == nullptr);
                driverBefore = nullptr;
            }
            // Neither case may hold yet, while the death is still playing out; the hook then looks
            // again on the next call.
            return;
        }
        // Reached only once the third result is in, because a pending one returns above.
        if (respawns == 3)
        {
            Quit();
            return;
        }
        // Read anew before each death, so each respawn is compared with the file as it stood just
        // before it.
        saved = ScratchDirectory::Read(CheckpointFile);
        // Something made after the save (as a drawn stroke is), then the character walks off and dies.
        GameObject* marker = Factory::Instance()->CreateGameObject("Marker");
        marker->saveEnabled = false;
        scene->FindSpace("Space_1")->AddChild(marker);
        // Takes the body off the zone, so the respawn makes a new contact, the very thing that
        // must not save again.
        if (b2Body* body = Controller()->owner->GetComponent<Rigidbody>()->body)
            body->SetTransform(b2Vec2(-3.0f, 0.5f), 0.0f);
        Controller()->Kill(Game::Death::Instant);
        driverBefore = &driver;
        ++respawns;
        if (frames > 600)
            Quit();
    };
    Run();
    ASSERT_EQ(respawns, 3) << log;
    // Checked before the loop, which indexes all three lists by this size.
    ASSERT_EQ(freshScene.size(), 3u) << log;
    for (size_t i = 0; i < freshScene.size(); ++i)
    {
        EXPECT_TRUE(freshScene[i]) << "respawn " << i + 1 << " read the checkpoint file";
        EXPECT_TRUE(fileKept[i]) << "respawn " << i + 1 << " left the checkpoint as it was saved";
        EXPECT_TRUE(markerGone[i]) << "respawn " << i + 1 << ": nothing made after the save is there";
    }
}

TEST_F(CheckPointRunTest, DyingBeforeAnyCheckpointReloadsTheLevelFileNotAnOldCheckpoint)
{
    // Plants a readable checkpoint whose only space is called Old, so loading it by mistake would
    // show up by that name.
    scratch->Write("data/Scenes/checkpoint_save.xml",
                   "<root><Spaces><Engine::Space><Name value=\"Old\"/></Engine::Space></Spaces></root>");
    const std::string level =
        WriteScene("data/Scenes/level.xml",
                   Space("Space_1", Ground() + Player(-3, 0.5f) + Object("Driver", "<Testing::Scripted/>")));
    Scene::Instance()->nextPath = level;
    int loads = 0;
    int frames = 0;
    bool sawOld = false;
    Scripted::hook = [&](Scripted&)
    {
        ++frames;
        Engine::Scene* scene = Engine::Scene::Instance();
        // Latched, so a single frame with the old scene is remembered to the end of the run.
        sawOld = sawOld || scene->FindSpace("Old");
        // The two deaths are ten frames apart, so the second falls in a scene that has already
        // been through a respawn.
        if (frames == 5 || frames == 15)
        {
            ++loads;
            Controller()->Kill(Game::Death::Instant);
        }
        if (frames == 25)
            Quit();
    };
    Run();
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(sawOld);
    // The path must be the backup scene that GameFacts names, and the level's own space must be in
    // it.
    EXPECT_EQ(Scene::Instance()->currentPath, Engine::GameFacts::Get().backupScene);
    EXPECT_NE(Scene::Instance()->FindSpace("Space_1"), nullptr);
    EXPECT_EQ(ScratchDirectory::Read(CheckpointFile).find("Space_1"), std::string::npos)
        << "the old checkpoint file is left as it was";
}

TEST_F(CheckPointRunTest, AnUnreadableCheckpointFileFallsBackToTheLevelFileWithoutAnErrorBox)
{
    const std::string level = WriteLevel();
    Scene::Instance()->nextPath = level;
    int phase = 0;
    int frames = 0;
    Scripted::hook = [&](Scripted&)
    {
        ++frames;
        Engine::Scene* scene = Engine::Scene::Instance();
        if (phase == 0 && scene->currentPath == CheckpointFile)
        {
            // What a crash half way through an older build's write, or a disk error, leaves behind.
            scratch->Write("data/Scenes/checkpoint_save.xml", "<root><Spaces><Engine::Sp");
            // The file is cut before the kill, because the respawn is what reads it.
            Controller()->Kill(Game::Death::Instant);
            phase = 1;
        }
        else if (phase == 1 && scene->currentPath == level)
        {
            phase = 2;
            Quit();
        }
        if (frames > 600)
            Quit();
    };
    Run();
    EXPECT_EQ(phase, 2) << log;
    EXPECT_NE(log.find("Cannot read ./data/Scenes/checkpoint_save.xml: reading " + level + " instead"),
              std::string::npos)
        << log;
    // The streamed front() is evaluated only when the check fails, and then there is at least one
    // box to read.
    EXPECT_TRUE(platform->MessageBoxes().empty()) << platform->MessageBoxes().front().text;
}

// A checkpoint file damaged by hand, or something else in its place, between the save and the respawn:
// one that cannot be read (cut short, a named pipe, a link to an endless device) is refused at once
// and the level file is read instead; one that reads as XML but holds wrong values or unknown parts
// loads what it can, and the game runs on.
struct CheckpointDamage
{
    const char* name;
    // Gets the text of the good save, so a case can spoil part of it instead of writing a file
    // from nothing. It is a plain function pointer, so the lambdas in the table cannot capture.
    void (*damage)(const std::string& saved);
    // True when the file must be refused and the level read in its place, false when the
    // checkpoint itself must still load.
    bool levelInstead;
};

// Lets GoogleTest print a case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const CheckpointDamage& d)
{
    return out << d.name;
}

void WriteCheckpoint(const std::string& text)
{
    // Removed first, so the text goes into a new plain file and not through whatever stood at the
    // path.
    fs::remove(CheckpointFile);
    // The stream is a temporary, closed at the end of the statement, so the text is on its way to
    // the file before the player is killed.
    std::ofstream(CheckpointFile, std::ios::binary) << text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text. When to contains from, as x=" turning into
    // x="abc does, starting again at the same place would match forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The edits work on attribute text: x="3" becomes x="abc3", which starts with no number, and y="1"
// becomes y="9e371", far beyond what a double can hold.
const CheckpointDamage CheckpointDamages[] = {
    {"cut short", [](const std::string& saved) { WriteCheckpoint(saved.substr(0, saved.size() / 3)); }, true},
    {"empty", [](const std::string&) { WriteCheckpoint(""); }, true},
    {"a named pipe",
     [](const std::string&)
     {
         fs::remove(CheckpointFile);
         // Opening a pipe for reading normally blocks until someone opens it for writing, and
         // nobody does here, so a loader that simply opened it would hang.
         ASSERT_EQ(mkfifo(CheckpointFile, 0644), 0);
     },
     true},
    {"a link to an endless device",
     [](const std::string&)
     {
         fs::remove(CheckpointFile);
         // Reading /dev/zero never reaches an end, so a loader that read until the end of the file
         // would not return.
         fs::create_symlink("/dev/zero", CheckpointFile);
     },
     true},
    {"a folder",
     [](const std::string&)
     {
         fs::remove(CheckpointFile);
         fs::create_directory(CheckpointFile);
     },
     true},
    {"words where numbers belong",
     [](const std::string& saved) { WriteCheckpoint(ReplaceAll(saved, "x=\"", "x=\"abc")); }, false},
    {"absurd numbers",
     [](const std::string& saved) { WriteCheckpoint(ReplaceAll(saved, "y=\"", "y=\"9e37")); }, false},
    {"unknown components",
     [](const std::string& saved)
     {
         // Opening and closing tags are renamed alike, so the file is still well-formed XML and
         // only the component names are unknown.
         WriteCheckpoint(
             ReplaceAll(ReplaceAll(saved, "<Game::", "<Game::Unknown"), "</Game::", "</Game::Unknown"));
     },
     false},
    {"a million unknown values",
     [](const std::string& saved)
     {
         std::string values;
         for (int i = 0; i < 1000000; ++i)
             values += "<P x=\"1\" y=\"2\"/>";
         // The million elements go in right behind the space's name, ahead of its other contents,
         // so the loader has to get past them to reach the objects.
         WriteCheckpoint(
             ReplaceAll(saved, "<Name value=\"Space_1\"/>", "<Name value=\"Space_1\"/>" + values));
     },
     false},
};

class DamagedCheckpointTest : public CheckPointRunTest, public testing::WithParamInterface<CheckpointDamage>
{
};

TEST_P(DamagedCheckpointTest, IsRefusedOrLoadedSafelyAndTheGameRunsOn)
{
    const std::string level = WriteLevel();
    Scene::Instance()->nextPath = level;
    int phase = 0;
    int frames = 0;
    // The pump count at the moment of the damage, from which both the queued quit and the final
    // check are measured.
    uint64_t damagedAt = 0;
    std::string runningAfter; // the scene of the first frame after the respawn
    const Scripted* damagedDriver = nullptr;
    Scripted::hook = [&](Scripted& driver)
    {
        ++frames;
        Engine::Scene* scene = Engine::Scene::Instance();
        // Takes the path from the first call by a driver other than the one that did the damage.
        // Once filled it stays, so later scene changes do not overwrite it.
        if (phase == 1 && &driver != damagedDriver && runningAfter.empty())
            runningAfter = scene->currentPath;
        if (phase == 0 && scene->currentPath == CheckpointFile)
        {
            // The argument is read in full before the damage starts, so a case may remove the file
            // and still use its text.
            GetParam().damage(ScratchDirectory::Read(CheckpointFile));
            Controller()->Kill(Game::Death::Instant);
            phase = 1;
            damagedDriver = &driver;
            // The damage may take this driver away: the quit is queued now, 120 frames on.
            damagedAt = platform->PumpCount();
            platform->QueueAtFrame(damagedAt + 120, PlatformMessage::Closed());
        }
        // Needed only while no checkpoint has been saved, because from phase 1 on the quit is
        // already queued.
        if (phase == 0 && frames > 900)
            Quit();
    };
    Run();
    ASSERT_EQ(phase, 1) << log;
    EXPECT_GE(platform->PumpCount(), damagedAt + 120) << "the game ran on after the respawn";
    const std::string fellBack =
        "Cannot read ./data/Scenes/checkpoint_save.xml: reading " + level + " instead";
    // Compares two truths: the fallback message must be in the log when the level is expected and
    // absent when the checkpoint should load.
    EXPECT_EQ(log.find(fellBack) != std::string::npos, GetParam().levelInstead)
        << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    // The log alone would not show which scene came up, so the path seen by the first new driver
    // is checked too.
    EXPECT_EQ(runningAfter, GetParam().levelInstead ? level : std::string(CheckpointFile))
        << "the scene running after the respawn";
    EXPECT_TRUE(platform->MessageBoxes().empty()) << platform->MessageBoxes().front().text;
    std::error_code ignored;
    // The error_code form does not throw, so trouble in clearing up cannot fail the test;
    // remove_all also copes with the folder case.
    fs::remove_all(CheckpointFile, ignored);
}

INSTANTIATE_TEST_SUITE_P(CheckPoint, DamagedCheckpointTest, testing::ValuesIn(CheckpointDamages),
                         [](const testing::TestParamInfo<CheckpointDamage>& info)
                         {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "a named pipe" becomes a_named_pipe.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
} // namespace Testing

namespace Testing
{

namespace
{
const char* const PlacedFlag = "./data/Textures/Level/Checkpoint.png";
const char* const RisenFlag = "./data/Textures/Level/Checkpoint_Reached.png";
const std::string FlagSprite = std::string("<Engine::Sprite><Texture value=\"") + PlacedFlag + "\"/></Engine::Sprite>";
// Goes inside a CheckPoint element and names the texture its flag changes to when the zone is
// first reached.
const std::string ReachedKey = std::string("<Reached_texture value=\"") + RisenFlag + "\"/>";
} // namespace

class CheckPointFlagTest : public CheckPointRunTest
{
  protected:
    /// Plays a level whose checkpoint zone carries `zone` (next to `banner`), reaches it, respawns on
    /// it, and returns the textures the object at `flagPath` showed, each change once.
    std::vector<std::string> FlagsShown(const std::string& zone, const std::string& banner, const char* flagPath)
    {
        const std::string level = WriteScene(
            "data/Scenes/flag.xml", Space("Space_1", Ground() + Player(-3, 0.5f) + Zone("Flag", 3, 1, 1, 2, zone) +
                                                         banner + Object("Driver", "<Testing::Scripted/>")));
        Scene::Instance()->nextPath = level;
        std::vector<std::string> shown;
        int frames = 0;
        Scripted::hook = [&](Scripted&)
        {
            Engine::Scene* scene = Engine::Scene::Instance();
            // Looked up on every call, since the respawn replaces the flag object along with the
            // scene.
            const GameObject* flag = scene->FindObject(flagPath);
            const auto* sprite = flag ? flag->GetComponent<Sprite>() : nullptr;
            const auto texture = sprite ? sprite->Texture.lock() : nullptr;
            const std::string now = texture ? texture->name : std::string();
            // Adds a name only when it differs from the last one. A missing object, sprite or
            // texture counts as an empty name, so a flag that vanished for a frame would show up
            // as an extra entry.
            if (shown.empty() || shown.back() != now)
                shown.push_back(now);
            ++frames;
            // Frame 2 puts the player in the zone and frame 10 respawns it, which leaves the
            // frames between for the touch, the save and the change of flag.
            if (frames == 2)
                scene->FindObject("Space_1/Player")->GetComponent<Rigidbody>()->body->SetTransform({3.0f, 0.6f}, 0.0f);
            else if (frames == 10 && !respawned)
            {
                // Set along with the call, so the respawn is asked for once. It is a member
                // because the tests assert afterwards that it happened.
                respawned = true;
                Controller()->Respawn();
            }
            else if (respawned && scene->currentPath == CheckpointFile && frames > 20)
                Quit();
            // Ends a run in which the checkpoint path never came up; the list returned then shows
            // what was seen so far.
            if (frames > 600)
                Quit();
        };
        Run();
        // The hook is static and holds references to this function's locals, so it is cleared
        // before they go out of scope.
        Scripted::hook = nullptr;
        return shown;
    }
    bool respawned = false;
};

TEST_F(CheckPointFlagTest, TheFlagRisesWhenFirstReachedAndStaysRisenAfterARespawn)
{
    const auto shown = FlagsShown(FlagSprite + "<Game::CheckPoint>" + ReachedKey + "</Game::CheckPoint>", "", "Space_1/Flag");
    ASSERT_TRUE(respawned);
    // A reload that brought back the placed flag would add entries after the risen one, so two
    // entries prove that it stayed up.
    EXPECT_EQ(shown, (std::vector<std::string>{PlacedFlag, RisenFlag})) << "risen once, and still risen after the respawn";
}

TEST_F(CheckPointFlagTest, AFlagStandingApartFromItsZoneRisesThroughItsBanner)
{
    // As in the first level: the zone is a bare sensor, the flag a sprite of its own beside it.
    const auto shown = FlagsShown("<Game::CheckPoint>" + ReachedKey + "<Banner value=\"Space_1/Banner\"/></Game::CheckPoint>",
                                  Object("Banner", Transform(4, 1) + FlagSprite), "Space_1/Banner");
    ASSERT_TRUE(respawned);
    EXPECT_EQ(shown, (std::vector<std::string>{PlacedFlag, RisenFlag})) << "risen once, and still risen after the respawn";
}

} // namespace Testing
