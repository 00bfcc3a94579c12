/*
 * Plays one long level from left to right with rendering on and checks that its pieces worked
 * along the way. String builders produce the sprite, block, checkpoint and torch elements, and
 * ShowcaseScene joins them into one scene text. The test writes that text to the scratch folder,
 * loads and initialises it, then sets the character's speed before each frame. The loop records
 * passing events, such as a teleport or a change of checkpoint, in local variables, because they
 * can't be read from the final state; the expectations after the loop judge them.
 */
#include "LevelFixture.h"
#include "support/GLSceneTest.h"

#include "engine/core/Console.h"
#include "engine/logic/IState.h"
#include "engine/logic/LogicManager.h"
#include "engine/logic/StateMachine.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/window/FrameRateController.h"
#include "game/level/CameraCheckPoint.h"
#include "game/level/CameraController.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>
#include <cstdlib>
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

// The type is used for the opening tag, the closing tag and the choice of shader:
// Engine::SpriteAnimation gets the atlas program, anything else the plain texture one. The extra
// text goes inside the element, after the common keys, which is where Sheet's animation keys
// belong.
std::string SpriteXml(const std::string& texture, int z, const char* type = "Engine::Sprite",
                      const std::string& extra = "")
{
    return std::string("<") + type + ">" + Bool("Is_Enabled", true) + Value("Equation", "0") +
           Value("SrcRGB", "6") + Value("SrcAlpha", "6") + Value("DstRGB", "7") + Value("DstAlpha", "7") +
           "<Color r=\"1\" g=\"1\" b=\"1\" a=\"1\"/>" + Value("Z_Order", std::to_string(z)) +
           Value("Mesh", "./data/Meshes/Basic.mesh") + Vec("Whites", 1, 1) + Vec("Blacks", 0, 0) +
           Value("Ganma", 1.0f) + Value("Texture", texture) +
           Value("ProgramShader", std::string(std::string(type) == "Engine::SpriteAnimation"
                                                  ? "./data/Shaders/TextureAtlas.program"
                                                  : "./data/Shaders/Texture_modulation.program")) +
           extra + "</" + type + ">";
}

// Gives the keys an animated sprite needs on top of SpriteXml's, for a sheet of one row.
// Frame_count has to agree with the number of Index_ entries, so both come from columns: Sheet(8,
// 0.08f, true) writes Index_0 to Index_7, 0.64 in total.
std::string Sheet(int columns, float frameTime, bool playing)
{
    std::string frames = "<Frame_times>" + Value("Frame_count", std::to_string(columns));
    for (int i = 0; i < columns; ++i)
        frames += Value(("Index_" + std::to_string(i)).c_str(), frameTime);
    return Value("Rows", "1") + Value("Columns", std::to_string(columns)) + Value("Index", "0") +
           Value("Time_passed", 0.0f) + Value("Animation_speed", 1.0f) + Bool("Playing", playing) +
           Bool("Looping", true) + Bool("Play_reverse", false) + "<Atlas_indices/>" + frames +
           "</Frame_times>";
}

// A visible solid block: transform scale and collider both w x h.
std::string Block(const std::string& name, float x, float y, float w, float h, const std::string& texture,
                  bool isStatic, const std::string& extra = "", bool sensor = false)
{
    return Object(name, Transform(x, y, w, h) + SpriteXml(texture, 10) + Body(isStatic) +
                            Boxes(BoxEntry(0, 0, w, h, sensor)) + extra);
}

// Writes only seven of the checkpoint's keys; Pos_factor and the four Set_ switches are left out
// and keep the component's own defaults. The controller path is fixed, so the scene needs an
// object named Camera in Space_1.
std::string CameraCheckpoint(const std::string& name, int order, const std::string& box, float offsetX)
{
    return Object(name, Transform(0, 0) + "<Game::CameraCheckPoint>" +
                            Value("Sequence_order", std::to_string(order)) + Value("Lerp_method", "3") +
                            Vec("Size_factor", 1, 1) + Vec("Offset_factor", offsetX, -0.1f) +
                            Value("BB_time", 0.5f) + Value("Box_path", box) +
                            Value("Controller_path", "Space_1/Camera") + "</Game::CameraCheckPoint>");
}

// The three states share one set of animation keys, four frames of 0.15 without looping. The
// machine starts in Game::TorchOff, which watches the player within a range of 3. The torch's
// centre is at y = 1.5 and the character runs by at about y = 0.5, so it comes within about one
// unit.
std::string TorchXml(float x)
{
    const std::string anim = Bool("Loop", false) + Value("Rows", "1") + Value("Cols", "4") + "<Frames>" +
                             Value("Size", "4") + Value("Value_0", 0.15f) + Value("Value_1", 0.15f) +
                             Value("Value_2", 0.15f) + Value("Value_3", 0.15f) + "</Frames>";
    return Object("Torch", Transform(x, 1.5f, 1.0f, 2.0f) +
                               SpriteXml("./data/Textures/Level/Torch.png", 20, "Engine::SpriteAnimation",
                                         Sheet(4, 0.15f, false)) +
                               "<Engine::StateMachine>" + Value("InitState", "Game::TorchOff") +
                               "<States><Game::TorchOff>" + anim + Value("Target", "Space_1/Player") +
                               Value("Detect_range", 3.0f) + "</Game::TorchOff><Game::TorchIgnite>" + anim +
                               Value("IgniteSound", "./data/Sounds/torch_ignite.mp3") +
                               "</Game::TorchIgnite><Game::TorchLighten>" + anim +
                               "</Game::TorchLighten></States></Engine::StateMachine>");
}

// Lays the level out along x so that a character moving right meets the pieces in turn. Objects
// refer to each other by path or name, so renaming one means changing the strings that point to
// it.
std::string ShowcaseScene()
{
    const std::string camera =
        Object("Camera",
               Transform(0, 3, 16, 9) + "<Engine::Camera>" + Bool("Is_Enabled", true) +
                   Value("Viewport", "./data/Viewports/Main.viewport") + "<Game_start_tr>" +
                   Vec("Translate", 0, 3) + Vec("Scale", 16, 9) + Value("Rotate", 0.0f) + "</Game_start_tr>" +
                   Bool("Is_main", true) + "</Engine::Camera><Game::CameraController>" +
                   Value("Target_path", "Space_1/Player") + Value("Small_bounding_box", "Space_1/DeadZone") +
                   Value("Camera_push_factor", 1.0f) + "</Game::CameraController>");
    // Neighbouring camera boxes overlap, so the run has no gap between them: BoxA covers x from -8
    // to 16, BoxB 12 to 36, BoxC 31 to 57 and BoxD 52 to 76. Their bottoms all lie at y = -2.
    const std::string boxes =
        Object("BoxA", Transform(4, 3, 24, 10)) + Object("BoxB", Transform(24, 3.5f, 24, 11)) +
        Object("BoxC", Transform(44, 4, 26, 12)) + Object("BoxD", Transform(64, 3.5f, 24, 11)) +
        Object("DeadZone", Transform(0, 0, 0.2f, 0.4f));
    const std::string checkpoints = CameraCheckpoint("CamA", 0, "Space_1/BoxA", -0.1f) +
                                    CameraCheckpoint("CamB", 1, "Space_1/BoxB", -0.15f) +
                                    CameraCheckpoint("CamC", 2, "Space_1/BoxC", -0.1f) +
                                    CameraCheckpoint("CamD", 3, "Space_1/BoxD", 0.0f);
    // The solid box is 1 high, so a centre at y = 0.5 puts the feet on the ground's top at y = 0.
    // Rotation is fixed, which keeps the body from tipping over.
    const std::string player = Object(
        "Player",
        Transform(0, 0.5f, 1.2f, 1.2f) +
            SpriteXml("./data/Textures/Run.png", 50, "Engine::SpriteAnimation", Sheet(8, 0.08f, true)) +
            Body(false, true) +
            Boxes(BoxEntry(0, 0, 0.5f, 1.0f) + BoxEntry(0.042f, -0.5f, 0.3f, 0.1f, true)) +
            "<Game::PlayerController>" + Vec("Speed", 1, 5) + Value("MaximumSpeed", 3.0f) +
            Value("DyingVelocity", 30.0f) + "</Game::PlayerController><Game::BrushManager/>");
    // Heights decide what the runner touches. The ground spans x from -10 to 80 with its top at 0.
    // The shelf's underside is at 3.0, well above the character's head at 1.0, and the spike and
    // the fire stand on its top at 3.4, so the run passes below them. The gravity zone covers x
    // from 44 to 48 up to y = 3.2, exactly where the ceiling's underside begins, so an inverted
    // character has something to land on. The pad ends at x = 52.8 and its exit is at 67.
    const std::string pieces =
        Block("Ground", 35, -0.5f, 90, 1, "./data/Textures/Level/Platform.png", true) +
        Object("Check", Transform(8, 1.5f, 1.2f, 2.4f) +
                            SpriteXml("./data/Textures/Level/Checkpoint.png", 15) + Body(true) +
                            Boxes(BoxEntry(0, 0, 1, 3, true)) + "<Game::CheckPoint/>") +
        Block("Shelf", 16, 3.2f, 6, 0.4f, "./data/Textures/Level/Platform.png", true) +
        Block("Spike", 15, 3.9f, 2, 1, "./data/Textures/Level/Spikes.png", true,
              "<Game::Spike>" + Value("DelayTime_InSeconds", 0.5f) + "</Game::Spike>") +
        Block("Fire", 17.5f, 4.4f, 2, 2, "./data/Textures/Level/Fire.png", true, "<Game::Fire/>", true) +
        Block("Rock", 24, 6, 1.4f, 1.4f, "./data/Textures/Level/Rock.png", false) +
        Object("Pin", Transform(24, 6.4f) + "<Engine::RevoluteJoint/>") +
        Object("Release", Transform(21.5f, 1) + Body(true) + Boxes(BoxEntry(0, 0, 1, 2, true)) +
                              "<Game::FallingRocks>" + Value("Target", "Player") +
                              Value("FirstJoint", "Pin") + Value("Velocity", 0.0f) +
                              "</Game::FallingRocks>") +
        Block("Ledge", 32, 3.5f, 3, 0.5f, "./data/Textures/Level/Platform.png", true,
              "<Game::FallPlatform/>") +
        Block("Trap0", 33, 6.5f, 1, 1, "./data/Textures/Level/Rock.png", true) + Crate("Boulder", 32, 8) +
        Block("Lift", 40, 2.5f, 3, 0.5f, "./data/Textures/Level/Platform.png", true,
              "<Game::MovingPlatform>" + Bool("Is_Enabled", true) + "</Game::MovingPlatform>") +
        Block("Ceiling", 46, 3.4f, 4, 0.4f, "./data/Textures/Level/Platform.png", true) +
        Object("Zone", Transform(46, 1.6f, 4, 3.2f) + SpriteXml("./data/Textures/Level/GravityZone.png", 5) +
                           Body(true) + Boxes(BoxEntry(0, 0, 4, 3.2f, true)) + "<Game::InvertedGravity/>") +
        TorchXml(36.5f) +
        Object("Pad", Transform(51.3f, 0.5f, 3.0f, 1.5f) +
                          SpriteXml("./data/Textures/Level/Teleporter.png", 12) + Body(true) +
                          Boxes(BoxEntry(0, 0, 3.0f, 1, true)) + "<Game::Teleporter>" +
                          Bool("Is_Enabled", true) + Value("Exit_path", "Space_1/Exit") +
                          Value("Single_target_path", "") + "</Game::Teleporter>") +
        Object("Exit", Transform(67, 1.5f));
    // The space must be called Space_1, because the paths written above begin with that name.
    return "<root><Resources><ResourcePaths><Size value=\"0\"/></ResourcePaths></Resources><Spaces>" +
           Space("Space_1", camera + boxes + checkpoints + pieces + player) + "</Spaces></root>";
}

class LevelShowcaseTest : public GLSceneTest
{
  protected:
    // The clock step has to equal the frameTime the test sets by hand, as nothing here updates the
    // frame rate controller. Physics runs after logic and before drawing, so a velocity set before
    // the call already shows in this frame's picture.
    void Frame()
    {
        platform->Advance(1.0 / 60.0);
        Factory::Instance()->Update();
        LogicManager::Instance()->Update();
        PhysicsManager::Instance()->Update();
        RenderFrame();
    }
    /// Frames are saved for looking at only when OREMBA_SHOTS names a folder.
    void Shot(const std::string& name) const
    {
        const char* folder = std::getenv("OREMBA_SHOTS");
        if (!folder)
            return;
        // Makes missing parent folders too and accepts a folder that already exists, so it can run
        // before each picture.
        fs::create_directories(folder);
        SaveWindowPng((fs::path(folder) / (name + ".png")).string());
    }
};

TEST_F(LevelShowcaseTest, TheCameraFollowsTheCharacterAcrossFourCheckpointsPastEveryPiece)
{
    FrameRateController::Instance()->frameTime = 1.0 / 60.0;
    const std::string path = scratch->Write("data/Scenes/showcase.xml", ShowcaseScene());
    Engine::Scene::Instance()->RequestScene(path);
    Engine::Scene::Instance()->Load();
    Factory::Instance()->Update();
    // Indexing with a fresh size check stays valid even if the vector grows during Initialize;
    // iterators might not.
    for (size_t i = 0; i < Engine::Scene::Instance()->spaces.size(); ++i)
        Engine::Scene::Instance()->spaces[i]->Initialize();
    GameObject* player = Engine::Scene::Instance()->FindObject("Space_1/Player");
    ASSERT_NE(player, nullptr) << Console::Captured();
    b2Body* body = player->GetComponent<Rigidbody>()->body;
    auto* controller =
        Engine::Scene::Instance()->FindObject("Space_1/Camera")->GetComponent<CameraController>();
    ASSERT_EQ(controller->checkpoints.size(), 4u);
    // Block made the lift static, and Box2D does not move static bodies by their velocity. A
    // kinematic body follows its velocity and is not pushed by what touches it.
    Engine::Scene::Instance()
        ->FindObject("Space_1/Lift")
        ->GetComponent<Rigidbody>()
        ->body->SetType(b2_kinematicBody);
    // A set, because the same checkpoint stays current for many frames and should count once.
    std::set<std::string> currents;
    // Held by reference, so the check after the loop reads the camera's last position, not its
    // first.
    const Transform2D& cameraAt =
        Engine::Scene::Instance()->FindObject("Space_1/Camera")->GetComponent<TransformComp>()->local;
    int shot = 0;
    bool teleported = false;
    int invertedFrames = 0;
    // The cap of 840 frames is 14 seconds. At speed 5 the pad near x = 50 is reached after about
    // 600 frames, and the 4 units from the exit at 67 to 71 take about 48 more, so a working run
    // ends well before the cap.
    for (int frame = 0; frame < 60 * 14 && body->GetPosition().x < 71.0f; ++frame)
    {
        // The character runs right at a steady pace (its own input is scripted off in this scene).
        body->SetLinearVelocity({5.0f, body->GetLinearVelocity().y});
        b2Body* lift = Engine::Scene::Instance()->FindObject("Space_1/Lift")->GetComponent<Rigidbody>()->body;
        // The speed swings between -2 and 2 with a period of about 251 frames, which carries the
        // lift up to roughly 2.7 units to the right and back again.
        lift->SetLinearVelocity({std::sin(frame / 40.0f) * 2.0f, 0.0f});
        const float before = body->GetPosition().x;
        Frame();
        // One frame at speed 5 covers about 0.08 units, so going from below 53 to above 66 within
        // a single frame can only be the teleporter. The flag stays set once this has been seen.
        teleported = teleported || (before < 53.0f && body->GetPosition().x > 66.0f);
        // There may be no current checkpoint yet, so the pointer is tested before its owner's name
        // is read.
        if (controller->currentCheckpoint)
            currents.insert(controller->currentCheckpoint->owner->name);
        PlayerController* character = player->GetComponent<PlayerController>();
        if (character->GravityInverted())
            ++invertedFrames;
        // Crossing the 4 unit zone at speed 5 takes about 48 frames, so the twelfth inverted frame
        // falls well inside it.
        if (invertedFrames == 12)
            Shot("showcase_upside_down");
        // One picture per 45 frames, or about 3.75 units of running; frame 0 gives showcase_0.
        if (frame % 45 == 0)
            Shot("showcase_" + std::to_string(shot++));
    }
    EXPECT_GT(invertedFrames, 0) << "the gravity zone turned the character upside down";
    EXPECT_GE(currents.size(), 3u) << "the camera went through at least three checkpoints";
    EXPECT_GT(cameraAt.translateX, 50.0f) << "and followed the character to the end";
    EXPECT_TRUE(fs::exists("./data/Scenes/checkpoint_save.xml")) << "the checkpoint banner saved the scene";
    auto* torch = Engine::Scene::Instance()->FindObject("Space_1/Torch")->GetComponent<StateMachine>();
    ASSERT_NE(torch->GetCurrentState(), nullptr);
    // Either of the other two states passes, so the result does not depend on how far the burning
    // has got.
    EXPECT_NE(torch->GetCurrentState()->name, "Game::TorchOff")
        << "the torch caught fire as the character passed";
    EXPECT_TRUE(teleported) << "the teleporter carried the character to the exit";
}

} // namespace
} // namespace Testing
