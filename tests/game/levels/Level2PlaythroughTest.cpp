// The third level played by a script over the headless test backend: the virtual clock makes every
// run the same, so the script can read the character's position and the level's pieces each frame and
// answer with keys and mouse strokes the way a player would.
#include "support/EngineTest.h"
#include "support/RunRecording.h"

#include "engine/app/Application.h"
#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/IState.h"
#include "engine/logic/LogicComp.h"
#include "engine/logic/StateMachine.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/platform/test/TestPlatform.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"
#include "engine/audio/SoundEmitter.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/BrushSelector.h"
#include "game/drawing/IBrush.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/StartUp.h"
#include "game/level/CameraController.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Engine;

namespace Testing
{

/// Runs the current test's hook in the logic update, after every object of the level.
class Level2Probe : public LogicComp
{
    ENGINE_TYPE(Testing::Level2Probe, Engine::LogicComp)
  public:
    void Initialize() override {}
    void Shutdown() override {}
    void Update() override
    {
        if (hook)
            hook();
    }
    static inline std::function<void()> hook;
};

namespace
{
const std::string LevelPath = "./data/Scenes/Level2.xml";

class Level2Game : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        scratch = std::make_unique<ScratchDirectory>();
        auto backend = std::make_unique<TestPlatform>();
        platform = backend.get();
        // With OREMBA_RECORD_REPLAYS set to a folder, the run is recorded as the game's --record does.
        if (RunRecording::Wanted())
            Platform::Install(recording.Wrap(std::move(backend)));
        else
            Platform::Install(std::move(backend));
        Console::BeginCapture();
        Application::Create();
        WindowManager::Instance()->CreateMainWindow();
        Game::StartUp::Install();
        app = Application::Instance();
        app->SetMenuSystem(std::make_unique<Game::MenuManager>());
        app->Initialize();
        Factory::Instance()->RegisterCreator<Level2Probe>();
        Level2Probe::hook = nullptr;
        app->levelEnding = false;
        if (recording.Active())
        {
            ReplayStart start;
            start.scene = LevelPath;
            start.seed = 1;
            start.progress = Game::MenuManager::Instance()->progress.ReplayText();
            recording.Begin(start);
        }
    }
    void TearDown() override
    {
        Level2Probe::hook = nullptr;
        if (recording.Active())
        {
            // The window is closed after the script's last frame, as a player ends a recording.
            platform->Queue(PlatformMessage::Closed());
            app->state = Application::Running;
            app->RunFrames();
            recording.Write();
        }
        app->state = Application::ShuttingDown;
        app->ShutdownSystems();
        Application::Destroy();
        Console::EndCapture();
        Platform::Install(nullptr);
        scratch.reset();
    }

    /// The application's scene loop from `first` on, with the probe added to every scene it loads,
    /// until `perFrame` returns false, the frame budget runs out, or the game quits.
    void Play(const std::string& first, int budget, const std::function<bool()>& perFrame)
    {
        Scene* scene = Scene::Instance();
        scene->nextPath = first;
        bool going = true;
        while (going && app->state != Application::Quit)
        {
            scene->Load();
            scenes.push_back(scene->currentPath);
            for (size_t i = 0; i < scene->spaces.size(); ++i)
                scene->spaces[i]->Initialize();
            if (!scene->spaces.empty())
            {
                GameObject* probe = Factory::Instance()->CreateGameObject("Level2Probe");
                probe->saveEnabled = false;
                Factory::Instance()->AddComponent<Level2Probe>(probe);
                scene->spaces[0]->AddChild(probe);
                probe->Initialize();
            }
            Level2Probe::hook = [&]()
            {
                ++frames;
                if (frames >= budget || !perFrame())
                {
                    going = false;
                    app->state = Application::Quit;
                }
            };
            app->state = Application::Running;
            FrameRateController::Instance()->Reset();
            app->RunFrames();
            app->GetMenuSystem()->SceneEnded();
            Level2Probe::hook = nullptr;
            if (scene->spaces.empty())
                break;
        }
    }

    static GameObject* Find(const std::string& path) { return Scene::Instance()->FindObject(path); }
    static Game::PlayerController* Controller()
    {
        GameObject* player = Find("Space_1/Player");
        return player ? player->GetComponent<Game::PlayerController>() : nullptr;
    }
    static b2Body* Body()
    {
        GameObject* player = Find("Space_1/Player");
        Rigidbody* rigidbody = player ? player->GetComponent<Rigidbody>() : nullptr;
        return rigidbody ? rigidbody->body : nullptr;
    }
    static b2Vec2 At()
    {
        b2Body* body = Body();
        return body ? body->GetPosition() : b2Vec2(0, 0);
    }

    /// Keys take effect at the next frame's pump; `Hold` keeps a key down until `Let` lets it go.
    void Hold(uint32_t key)
    {
        if (!down[key])
            platform->Press(key);
        down[key] = true;
    }
    void Let(uint32_t key)
    {
        if (down[key])
            platform->Release(key);
        down[key] = false;
    }
    void LetAll()
    {
        for (uint32_t key = 0; key < 256; ++key)
            Let(key);
    }
    /// The cursor over a world point, through the main camera as it is now.
    void Cursor(b2Vec2 world)
    {
        Camera* camera = Scene::Instance()->mainCamera;
        if (!camera)
            return;
        const Vec2 screen = camera->WorldToScreen(Vec2{world.x, world.y});
        int width = 0, height = 0;
        platform->GetDrawableSize(width, height);
        platform->Queue(PlatformMessage::Mouse(static_cast<int>(std::lround(width / 2.0f + screen.x)),
                                               static_cast<int>(std::lround(height / 2.0f - screen.y))));
    }
    void Button(bool press)
    {
        platform->Queue(PlatformMessage::Button(press ? MessageKind::ButtonDown : MessageKind::ButtonUp, 0));
    }

    Application* app = nullptr;
    TestPlatform* platform = nullptr;
    RunRecording recording;
    std::unique_ptr<ScratchDirectory> scratch;
    std::vector<std::string> scenes;
    int frames = 0;
    bool down[256] = {};
};

/// A player's way through the level: every frame it looks at the character and the level's pieces and
/// answers with keys and mouse strokes, as someone playing it the first time with the screen's hints.
class Level2Route : public Level2Game
{
  protected:
    /// One mouse action per frame, queued by Stroke and NextBrush.
    std::deque<std::function<void()>> actions;
    /// While set and false, the queued actions wait.
    std::function<bool()> waitFor;
    /// The kind of the brush in hand (0 rigid, 1 chain), -1 without one.
    int HeldKind() const
    {
        GameObject* object = Find("Space_1/Player");
        auto* brushes = object ? object->GetComponent<Game::BrushManager>() : nullptr;
        auto* brush = brushes ? brushes->CurrentBrush() : nullptr;
        return brush ? brush->kind : -1;
    }
    bool RingOpen() const
    {
        GameObject* object = Find("Space_1/Player");
        auto* brushes = object ? object->GetComponent<Game::BrushManager>() : nullptr;
        return !brushes || !brushes->selector || brushes->selector->holding;
    }
    int stage = 0;
    int timer = 0;
    /// Frames spent waiting for what the script waits for (the brush ring to open), now and at most.
    int waited = 0;
    int longestWait = 0;
    int jumpLeft = 0;
    int stuck = 0;
    int deaths = 0;
    float lowestY = 100.0f;
    bool sawInvertedOnCeiling = false;
    size_t seenScenes = 0;

    Game::PlayerController* player = nullptr;
    b2Vec2 at{0, 0};

    /// What the run showed, for the checks.
    bool jumpSpike = true;
    /// A line is drawn under the gap in the second well's ceiling (or the character walks into it).
    bool closeTheGap = true;
    /// The line and the chain are drawn over the chasm (or the character walks into it).
    bool bridgeTheChasm = true;
    /// Frames in which the character was drawn upside down under ordinary gravity.
    int upsideDownFrames = 0;
    /// The stage the script was at when the scene last changed (where a death happened).
    int stageAtTurn = -1;
    std::set<std::string> litTorches;
    std::set<std::string> torchSounds;
    std::vector<int> checkpointFrames;
    std::vector<float> ceilingWalks;
    bool teleported = false;
    bool rodeLift1 = false;
    bool rodeLift2 = false;
    bool focused = false;
    float upStrokeY = -100.0f;
    bool titlePlayed = false;
    float birdStartX = 0.0f, birdX = 0.0f;
    float endCameraScale = 0.0f;
    int endZoneFrame = -1;

    static b2Body* BodyAt(const std::string& path)
    {
        GameObject* object = Find(path);
        Rigidbody* rigidbody = object ? object->GetComponent<Rigidbody>() : nullptr;
        return rigidbody ? rigidbody->body : nullptr;
    }
    bool OnGround() const { return player && !player->Motion().inAir; }
    void Jump(int holdFrames)
    {
        if (jumpLeft > 0 || !OnGround())
            return;
        Hold(Key::Space);
        jumpLeft = holdFrames;
    }
    void Stroke(b2Vec2 from, b2Vec2 to, int steps)
    {
        actions.push_back([=, this] { Cursor(from); });
        actions.push_back([=, this] { Button(true); });
        for (int i = 1; i <= steps; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            actions.push_back([=, this] { Cursor(b2Vec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t)); });
        }
        actions.push_back([this] { Button(false); });
        for (int i = 0; i < 10; ++i)
            actions.push_back([] {});
    }
    /// The wheel opens the brush selector, a second notch turns it to the next brush.
    void NextBrush()
    {
        // The wheel opens the selector only where a stroke may start: the cursor goes to the open air
        // over the character's head first (the end of the stroke just drawn may lie under it).
        actions.push_back([this] { Cursor(b2Vec2(at.x, at.y + (player && player->GravityInverted() ? -1.2f : 1.2f))); });
        actions.push_back([] {});
        actions.push_back([this] { platform->Queue(PlatformMessage::WheelBy(1.0f)); });
        // The second notch once the ring has opened, as a player sees it open.
        actions.push_back([this] { waitFor = [this] { return RingOpen(); }; });
        actions.push_back([this] { platform->Queue(PlatformMessage::WheelBy(1.0f)); });
        for (int i = 0; i < 90; ++i)
            actions.push_back([] {});
    }
    /// Walking right; a jump when the way is blocked by a step.
    void Walk()
    {
        Hold(Key::Letter('D'));
        const float vx = Body() ? Body()->GetLinearVelocity().x : 0.0f;
        stuck = (std::fabs(vx) < 0.5f && OnGround()) ? stuck + 1 : 0;
        if (stuck > 6)
        {
            Jump(20);
            stuck = 0;
        }
    }
    /// Headless, nothing is drawn, and drawing is what turns sprite sheets: the script turns them by
    /// one frame time each frame, so the poses that hand control back (begin-level, celebration, death)
    /// end as they do on screen.
    static void TurnSheets()
    {
        const float step = static_cast<float>(FrameRateController::Instance()->frameTime);
        for (Space* space : Scene::Instance()->spaces)
            for (GameObject* object : space->children)
                if (auto* sheet = object->GetComponent<SpriteAnimation>())
                    sheet->Advance(step);
    }
    /// Where a fresh scene (the level, or a checkpoint) puts the script.
    void Resume()
    {
        if (at.x < -64.0f)
            stage = 0;
        else if (at.x < -56.6f)
            stage = 2;
        else if (at.x < -36.0f)
            stage = 5;
        else if (at.x < -14.0f)
            stage = 7;
        else if (at.x < 20.0f)
            stage = 8;
        else if (at.x < 27.0f)
            stage = 10;
        else
            stage = 13;
        actions.clear();
        waitFor = nullptr;
        timer = 0;
    }

    /// Records what a player would see happen this frame.
    void Observe()
    {
        static const b2Vec2 none(0, 0);
        for (int i = 1; i <= 12; ++i)
        {
            const std::string name = "Space_1/Torch_" + std::to_string(i);
            GameObject* torch = Find(name);
            auto* machine = torch ? torch->GetComponent<StateMachine>() : nullptr;
            const std::string state = machine && machine->GetCurrentState() ? machine->GetCurrentState()->name : "";
            if (state == "Game::TorchLighten")
                litTorches.insert(name);
            auto* emitter = torch ? torch->GetComponent<SoundEmitter>() : nullptr;
            if (state == "Game::TorchIgnite" && emitter && emitter->Track == "./data/Sounds/torch_ignite.mp3")
                torchSounds.insert(name);
        }
        if (checkpointFrames.empty() || player->RespawnPoint().x != lastRespawn.x || player->RespawnPoint().y != lastRespawn.y)
        {
            checkpointFrames.push_back(frames);
            lastRespawn = player->RespawnPoint();
        }
        if (player->GravityInverted() && OnGround())
            ceilingWalks.push_back(at.x);
        if (lastX < -10.0f && at.x > -7.0f && at.x < -4.0f)
            teleported = true;
        lastX = at.x;
        if (b2Body* lift = BodyAt("Space_1/Lift_1"); lift && player->Motion().platformBody == lift)
            rodeLift1 = true;
        if (b2Body* lift = BodyAt("Space_1/Lift_2"); lift && player->Motion().platformBody == lift)
            rodeLift2 = true;
        if (auto* controller = Find("Space_1/Camera")->GetComponent<Game::CameraController>())
            focused = focused || controller->focusing || controller->mode == 1;
        if (stage >= 10)
            if (auto* brushes = Find("Space_1/Player")->GetComponent<Game::BrushManager>())
                for (GameObject* stroke : brushes->strokes)
                    if (auto* r = stroke->GetComponent<Rigidbody>(); r && r->body && r->body->GetPosition().x > 7.0f)
                        upStrokeY = std::max(upStrokeY, r->body->GetPosition().y);
        if (player->EndZoneReached() && endZoneFrame < 0)
        {
            endZoneFrame = frames;
            birdStartX = Find("Space_1/Bird1")->GetComponent<TransformComp>()->local.translateX;
        }
        if (endZoneFrame >= 0)
        {
            if (GameObject* title = Find("Space_1/Oremba_Menu"))
                titlePlayed = titlePlayed || title->GetComponent<SpriteAnimation>()->Playing;
            birdX = Find("Space_1/Bird1")->GetComponent<TransformComp>()->local.translateX;
            endCameraScale = std::max(endCameraScale, Find("Space_1/Camera")->GetComponent<TransformComp>()->local.scaleX);
            if (std::getenv("LEVEL2_TRACE") && frames % 10 == 0)
                std::printf("end f%d cam %.2f x %.2f reached %d\n", frames, Find("Space_1/Camera")->GetComponent<TransformComp>()->local.scaleX, at.x, player->EndReached());
        }
        (void)none;
    }
    Engine::Vec2 lastRespawn{0, 0};
    float lastX = -100.0f;

    /// One frame of the route; false when the game is back at the main menu.
    bool Step()
    {
        Scene* scene = Scene::Instance();
        if (scenes.size() != seenScenes)
        {
            seenScenes = scenes.size();
            stageAtTurn = stage;
            LetAll();
            jumpLeft = 0;
            player = Controller();
            if (player)
            {
                at = At();
                Resume();
            }
        }
        if (scene->currentPath == "./data/Scenes/MainMenu.xml")
            return false;
        TurnSheets();
        player = Controller();
        if (!player || !Body())
            return true;
        at = At();
        lowestY = std::min(lowestY, at.y);
        if (player->GravityInverted() && OnGround())
            sawInvertedOnCeiling = true;
        if (player->Dead())
            ++deaths;
        if (const auto* drawn = Find("Space_1/Player")->GetComponent<TransformComp>();
            drawn && drawn->local.scaleY < 0.0f && !player->GravityInverted())
            ++upsideDownFrames;
        if (jumpLeft > 0 && --jumpLeft == 0)
            Let(Key::Space);
        if (waitFor && !waitFor())
        {
            ++waited;
            longestWait = std::max(longestWait, waited);
            return true;
        }
        waited = 0;
        waitFor = nullptr;
        if (!actions.empty())
        {
            actions.front()();
            actions.pop_front();
            return true;
        }
        ++timer;
        Observe();
        if (std::getenv("LEVEL2_TRACE") && frames % 20 == 0)
            std::printf("f%d stage %d x %.2f y %.2f lift %.2f %.2f inv %d air %d scr %d D %d\n", frames, stage, at.x, at.y, BodyAt("Space_1/Lift_1") ? BodyAt("Space_1/Lift_1")->GetPosition().x : 0.0f, BodyAt("Space_1/Lift_1") ? BodyAt("Space_1/Lift_1")->GetLinearVelocity().x : 0.0f,
                        player->GravityInverted(), player->Motion().inAir, player->InputBlocked(), int(down[Key::Letter('D')]));
        if (std::getenv("LEVEL2_STROKES") && frames % 20 == 0)
            if (auto* brushes = Find("Space_1/Player")->GetComponent<Game::BrushManager>())
            {
                std::printf("  strokes %zu brush %d canDraw %d\n", brushes->strokes.size(), brushes->currentBrush, brushes->canDraw);
                for (GameObject* o : brushes->strokes)
                    if (auto* r = o->GetComponent<Rigidbody>(); r && r->body)
                        std::printf("    at %.2f %.2f\n", r->body->GetPosition().x, r->body->GetPosition().y);
            }
        if (std::getenv("LEVEL2_CONTACTS") && frames % 20 == 0)
            for (b2ContactEdge* e = Body()->GetContactList(); e; e = e->next)
                if (e->contact->IsTouching())
                {
                    auto* other = reinterpret_cast<GameObject*>(e->other->GetUserData().pointer);
                    std::printf("  touching %s vx %.2f\n", other ? other->name.c_str() : "?", Body()->GetLinearVelocity().x);
                }
        switch (stage)
        {
        case 0: // the cave mouth and the first gravity well: a step, then the ceiling and its spike
            Walk();
            if (jumpSpike && player->GravityInverted() && OnGround() && at.x > -72.4f && at.x < -71.6f)
                Jump(20);
            if (at.x > -63.0f && !player->GravityInverted())
                stage = 2;
            break;
        case 2: // up to the lift's landing
            Walk();
            if (at.x > -56.7f)
            {
                Let(Key::Letter('D'));
                stage = 3;
            }
            break;
        case 3: // on board when the lift stands at this side
            if (b2Body* lift = BodyAt("Space_1/Lift_1"))
                if (lift->GetPosition().x < -54.0f && lift->GetLinearVelocity().x <= 0.01f)
                {
                    Hold(Key::Letter('D'));
                    if (at.x > -55.0f)
                    {
                        Let(Key::Letter('D'));
                        stage = 4;
                    }
                }
            break;
        case 4: // ride, and step off at the far side
            if (b2Body* lift = BodyAt("Space_1/Lift_1"))
                if (lift->GetPosition().x > -47.8f)
                    stage = 5;
            break;
        case 5: // past the chain brush to the chasm's edge
            Walk();
            if (at.x > -36.6f)
            {
                Let(Key::Letter('D'));
                timer = 0;
                stage = 6;
            }
            break;
        case 6: // a rigid line to the pillar, a chain from the pillar to the far side
            if (timer < 30)
                break;
            if (!bridgeTheChasm)
            {
                stage = 7;
                break;
            }
            Stroke(b2Vec2(-35.0f, 0.6f), b2Vec2(-26.6f, 0.6f), 40);
            for (int i = 0; i < 40; ++i)
                actions.push_back([] {});
            NextBrush();
            Stroke(b2Vec2(-27.0f, -0.3f), b2Vec2(-23.6f, -0.3f), 40);
            for (int i = 0; i < 60; ++i)
                actions.push_back([] {});
            stage = 7;
            break;
        case 7: // across, and onto the portal
            Walk();
            if (at.x > -6.5f)
                stage = 8;
            break;
        case 8: // into the second well, up to the ceiling short of its gap (from x 7.8)
            if (player->GravityInverted() && at.x > 5.0f)
                Let(Key::Letter('D')); // however fast the character came, it falls up before the gap
            else
                Walk();
            if (player->GravityInverted() && OnGround() && at.x > 5.0f)
            {
                Let(Key::Letter('D'));
                timer = 0;
                stage = 9;
            }
            break;
        case 9: // a rigid line drawn under the gap falls up and closes it
            if (timer < 20)
                break;
            if (!closeTheGap)
            {
                stage = 10;
                break;
            }
            if (HeldKind() != 0) // the rigid line, whichever brush the last respawn left in hand
                NextBrush();
            Stroke(b2Vec2(8.3f, 2.6f), b2Vec2(14.3f, 2.6f), 40);
            for (int i = 0; i < 90; ++i)
                actions.push_back([] {});
            stage = 10;
            break;
        case 10: // over the closed gap, down, up to the cliff lift
            Walk();
            if (at.x > 24.6f && !player->GravityInverted())
            {
                Let(Key::Letter('D'));
                stage = 11;
            }
            break;
        case 11:
            if (b2Body* lift = BodyAt("Space_1/Lift_2"))
                if (lift->GetPosition().y < -0.1f && lift->GetLinearVelocity().y <= 0.01f)
                {
                    Hold(Key::Letter('D'));
                    if (at.x > 26.2f)
                    {
                        Let(Key::Letter('D'));
                        stage = 12;
                    }
                }
            break;
        case 12:
            if (b2Body* lift = BodyAt("Space_1/Lift_2"))
                if (lift->GetPosition().y > 3.6f)
                    stage = 13;
            break;
        case 13: // along the cliff and down to the end
            Walk();
            if (player->EndZoneReached())
            {
                LetAll();
                stage = 14;
            }
            break;
        default:
            break;
        }
        return true;
    }
};

TEST_F(Level2Route, TheScriptPlaysFromTheCaveMouthThroughTheEndingBackToTheMainMenu)
{
    Play(LevelPath, 60 * 120, [this] { return Step(); });
    const std::string log = Console::Captured();
    EXPECT_NE(log.find("Finished ./data/Scenes/Level2.xml"), std::string::npos);
    ASSERT_EQ(scenes.size(), 2u) << "the level, then the main menu, without a respawn";
    EXPECT_EQ(scenes.front(), LevelPath);
    EXPECT_EQ(scenes.back(), "./data/Scenes/MainMenu.xml");
    EXPECT_EQ(deaths, 0);
    // The level's own files are all there: no texture or sound falls back to a default.
    EXPECT_EQ(log.find("Unable to open the file to load the texture"), std::string::npos);
    EXPECT_EQ(log.find("cannot be opened"), std::string::npos);
    EXPECT_EQ(log.find("cannot be added"), std::string::npos);

    // Both gravity wells were walked on their ceilings.
    const auto walkedBetween = [&](float from, float to)
    { return std::any_of(ceilingWalks.begin(), ceilingWalks.end(), [&](float x) { return x > from && x < to; }); };
    EXPECT_TRUE(walkedBetween(-77.0f, -64.0f)) << "first well";
    EXPECT_TRUE(walkedBetween(3.5f, 16.5f)) << "second well";
    // The line drawn under the gap in the second well's ceiling fell up against it (drawn at y 2.6).
    EXPECT_GT(upStrokeY, 3.2f);
    EXPECT_TRUE(teleported);
    EXPECT_TRUE(rodeLift1);
    EXPECT_TRUE(rodeLift2);
    EXPECT_TRUE(focused) << "the camera turned to the lift's crossing";
    // Every torch lit as the character passed, each with its ignition sound.
    EXPECT_EQ(litTorches.size(), 12u);
    EXPECT_EQ(torchSounds.size(), 12u);

    // No stretch between checkpoints (or from the last one to the end zone) takes more than 30 s.
    std::vector<int> marks = checkpointFrames;
    marks.push_back(endZoneFrame);
    EXPECT_GE(checkpointFrames.size(), 8u) << "the start and seven checkpoints";
    for (size_t i = 1; i < marks.size(); ++i)
        EXPECT_LE(marks[i] - marks[i - 1], 30 * 60) << "between mark " << i - 1 << " and " << i;

    // The ending: the walk, the camera pulling back, the title, the first bird leading to the menu.
    ASSERT_GE(endZoneFrame, 0);
    EXPECT_TRUE(titlePlayed);
    EXPECT_GE(birdX, 75.0f - 0.05f);
    EXPECT_GT(birdX, birdStartX);
    EXPECT_GT(endCameraScale, 16.0f);
    EXPECT_FALSE(app->levelEnding);
    std::printf("[ figures  ] %d frames (%.1f s of play) from the cave mouth to the main menu; end zone at %.1f s; "
                "%zu checkpoint marks\n",
                frames, frames / 60.0, endZoneFrame / 60.0, checkpointFrames.size());
}

TEST_F(Level2Route, ADeathOnTheCeilingRespawnsAtItsCheckpointStillUpsideDown)
{
    jumpSpike = false;
    bool reloaded = false;
    int framesAfter = 0;
    bool invertedAfter = false;
    float yAfter = 0.0f, xAfter = 0.0f;
    Play(LevelPath, 60 * 40,
         [&]
         {
             if (scenes.size() >= 2)
             {
                 reloaded = true;
                 jumpSpike = true;
             }
             const bool going = Step();
             if (reloaded && player && Body())
             {
                 ++framesAfter;
                 if (std::getenv("LEVEL2_TRACE") && framesAfter < 40)
                     std::printf("after %d type %d x %.2f y %.2f\n", framesAfter, int(Body()->GetType()), At().x, At().y);
                 if (std::getenv("LEVEL2_TRACE") && framesAfter == 1)
                 {
                     const std::string saved = ScratchDirectory::Read("./data/Scenes/checkpoint_save.xml");
                     const size_t i = saved.find("<Name value=\"Player\"/>");
                     std::printf("saved player: %s\n", saved.substr(i, 300).c_str());
                 }
                 if (std::getenv("LEVEL2_TRACE") && (framesAfter == 2 || framesAfter == 90))
                 {
                     std::printf("after %d: dead %d dying %d scripted %d state %s awake %d type %d\n", framesAfter, player->Dead(), player->Dying(), player->InputBlocked(), Find("Space_1/Player")->GetComponent<StateMachine>()->GetCurrentState() ? Find("Space_1/Player")->GetComponent<StateMachine>()->GetCurrentState()->name.c_str() : "-", Body()->IsAwake(), int(Body()->GetType()));
                     std::printf("after %d: gs %.2f v %.2f %.2f angle %.2f fixed %d\n", framesAfter, Body()->GetGravityScale(),
                                 Body()->GetLinearVelocity().x, Body()->GetLinearVelocity().y, Body()->GetAngle(), Body()->IsFixedRotation());
                     for (b2Fixture* f = Body()->GetFixtureList(); f; f = f->GetNext())
                     {
                         b2AABB box = f->GetAABB(0);
                         std::printf("  fixture sensor %d y %.2f..%.2f x %.2f..%.2f\n", f->IsSensor(), box.lowerBound.y, box.upperBound.y, box.lowerBound.x, box.upperBound.x);
                     }
                     for (b2ContactEdge* e = Body()->GetContactList(); e; e = e->next)
                         if (e->contact->IsTouching())
                             std::printf("  touching %s\n", reinterpret_cast<GameObject*>(e->other->GetUserData().pointer)->name.c_str());
                 }
                 if (framesAfter == 30)
                 {
                     invertedAfter = player->GravityInverted();
                     xAfter = At().x;
                     yAfter = At().y;
                 }
             }
             return going && framesAfter < 420;
         });
    ASSERT_TRUE(reloaded) << "the character ran into the hanging spike and died";
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[1], "./data/Scenes/checkpoint_save.xml");
    EXPECT_EQ(scenes.size(), 2u) << "one respawn, not a respawn loop";
    EXPECT_TRUE(invertedAfter) << "gravity is inverted again, as it was at the checkpoint";
    EXPECT_NEAR(xAfter, -74.5f, 1.5f);
    EXPECT_GT(yAfter, 2.0f) << "on the ceiling";
    // Then it goes on: over the spike this time, out of the well and on to the lift.
    EXPECT_GT(At().x, -66.0f);
}

// The level as a first-time player meets it: twice into the hanging spike on the first ceiling, once
// into the chasm, twice up through the gap in the second well's ceiling, each time back at the last
// checkpoint with the brush it held; then on to the end, riding the cliff lift after all those
// respawns. The finish counts for Level 2 all the same: both levels open, the credits to come; and no respawn ever shows the character upside down under ordinary gravity.
TEST_F(Level2Route, FiveDeathsOnTheWayAndTheFinishStillCounts)
{
    int spikes = 0, chasm = 0, gap = 0;
    jumpSpike = false;
    bridgeTheChasm = false;
    closeTheGap = false;
    Play(LevelPath, 60 * 600,
         [&]
         {
             const size_t before = seenScenes;
             const bool going = Step();
             if (seenScenes != before && seenScenes > 1 && Scene::Instance()->currentPath == "./data/Scenes/checkpoint_save.xml")
             {
                 // Which death brought this respawn: the stage the script was at when it died.
                 if (stageAtTurn <= 1)
                     ++spikes;
                 else if (stageAtTurn >= 5 && stageAtTurn <= 7)
                     ++chasm;
                 else if (stageAtTurn >= 8 && stageAtTurn <= 10)
                     ++gap;
                 jumpSpike = spikes >= 2;
                 bridgeTheChasm = chasm >= 1;
                 closeTheGap = gap >= 2;
             }
             return going;
         });
    const std::string log = Console::Captured();
    std::string turns;
    for (const std::string& path : scenes)
        turns += path + " ";
    SCOPED_TRACE(turns + "at " + std::to_string(At().x) + " frame " + std::to_string(frames));
    EXPECT_EQ(spikes, 2);
    EXPECT_EQ(chasm, 1);
    // Twice on purpose; the line drawn under the gap after those respawns closes it.
    EXPECT_EQ(gap, 2);
    // The ring opens in its 0.2 s (12 frames) after every respawn as before the first.
    EXPECT_LE(longestWait, 13) << "frames the brush ring took to open";
    ASSERT_EQ(scenes.size(), static_cast<size_t>(2 + spikes + chasm + gap))
        << "the level, a respawn for every death, the main menu";
    EXPECT_EQ(scenes.back(), "./data/Scenes/MainMenu.xml");
    EXPECT_EQ(upsideDownFrames, 0) << "drawn upside down on ordinary ground";
    EXPECT_NE(log.find("Finished ./data/Scenes/Level2.xml"), std::string::npos) << "the finish counts";
    EXPECT_TRUE(Game::MenuManager::Instance()->progress.IsUnlocked(1) &&
                Game::MenuManager::Instance()->progress.IsUnlocked(2));
    EXPECT_TRUE(rodeLift2) << "the cliff lift still runs its way after the respawns";
}

// The ending, the title and the credits that open by themselves after the last level: the title's
// character stands on its ledge behind them, and is still there once they close.
TEST_F(Level2Route, TheTitleCharacterStandsOnItsLedgeAfterTheLastLevel)
{
    int menuFrames = 0;
    float menuX = 0.0f, menuY = 0.0f;
    bool seen = false;
    Play(LevelPath, 60 * 180,
         [&]
         {
             if (stage == 0 && Body())
             {
                 // The way to the last stretch is what the other runs are about: the cliff top.
                 Body()->SetTransform(b2Vec2(33.0f, 5.4f), 0.0f);
                 stage = 13;
             }
             if (Scene::Instance()->currentPath != "./data/Scenes/MainMenu.xml")
                 return Step();
             if (b2Body* body = Body())
             {
                 seen = true;
                 menuX = body->GetPosition().x;
                 menuY = body->GetPosition().y;
             }
             return ++menuFrames < 300;
         });
    ASSERT_EQ(scenes.back(), "./data/Scenes/MainMenu.xml");
    EXPECT_NE(Console::Captured().find("Finished ./data/Scenes/Level2.xml"), std::string::npos);
    ASSERT_TRUE(seen) << "the title has its character";
    EXPECT_NEAR(menuX, 4.2f, 0.1f) << "on its ledge";
    EXPECT_GT(menuY, -2.0f) << "on its ledge";
}

// Falling up through the gap in the second well's ceiling kills; the respawn at the checkpoint by the
// teleporter's exit, on ordinary ground, stands the character upright under ordinary gravity, the
// second time as the first.
TEST_F(Level2Route, AFallUpThroughTheCeilingGapRespawnsUprightByTheTeleporterExit)
{
    closeTheGap = false;
    int framesAfter = 0;
    Play(LevelPath, 60 * 60,
         [&]
         {
             if (scenes.size() < 3) // twice up through the gap
                 return Step();
             // Back from the death: the character is left standing where the respawn put it.
             LetAll();
             TurnSheets();
             player = Controller();
             ++framesAfter;
             return framesAfter < 90;
         });
    ASSERT_EQ(scenes.size(), 3u) << "the character fell up through the gap and died, twice";
    EXPECT_EQ(scenes[1], "./data/Scenes/checkpoint_save.xml");
    EXPECT_EQ(scenes[2], "./data/Scenes/checkpoint_save.xml");
    EXPECT_EQ(upsideDownFrames, 0) << "drawn upside down on ordinary ground";
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR(At().x, -3.0f, 1.5f) << "back at the checkpoint by the teleporter's exit";
    EXPECT_LT(At().y, 2.0f) << "on the ground";
    EXPECT_FALSE(player->GravityInverted());
    EXPECT_GT(Body()->GetGravityScale(), 0.0f) << "it falls down";
    const auto* transform = Find("Space_1/Player")->GetComponent<TransformComp>();
    EXPECT_GT(transform->local.scaleY, 0.0f) << "drawn upright";
    // The character's shapes stand upright too: its solid box is above its feet's circle.
    float boxY = 0.0f, circleY = 0.0f;
    for (b2Fixture* f = Body()->GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor() && f->GetType() == b2Shape::e_polygon)
            boxY = static_cast<b2PolygonShape*>(f->GetShape())->m_centroid.y;
        else if (f->GetType() == b2Shape::e_circle)
            circleY = static_cast<b2CircleShape*>(f->GetShape())->m_p.y;
    EXPECT_GT(boxY, circleY) << "the body's shapes are not flipped";
}

} // namespace
} // namespace Testing
