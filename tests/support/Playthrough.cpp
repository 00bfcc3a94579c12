/*
 * Runs the whole game inside a test by stepping the application's own frame loop from script
 * calls. The constructor installs the test backend, starts the application with itself as its
 * hooks and begins the first scene. Calls that take frames go through RunFramesUntil, which stores
 * a stop condition; FrameEnded checks it after a frame, and a requested scene change is carried
 * out between frames by EndScene and BeginScene. Press, Release and MoveMouse just queue input, so
 * a script must run frames to see their effect.
 */
#include "support/Playthrough.h"
#include "support/FrameShot.h"
#include "support/RunRecording.h"
#include "support/ScenePlayer.h"
#include "support/TestBackend.h"

#include "engine/app/Application.h"
#include "engine/app/MenuSystem.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PoseHash.h"
#include "engine/core/RandomGenerator.h"
#include "engine/platform/ReplayPlayer.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/WindowManager.h"
#include "game/drawing/BrushManager.h"
#include "game/frontend/LevelProgress.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/Progress.h"
#include "game/frontend/StartUp.h"
#include "game/level/CollisionEventHandlerComp.h"
#include "game/player/PlayerController.h"

#include <box2d/box2d.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Engine;

namespace Testing
{

const uint32_t Playthrough::Left = Key::Letter('A');
const uint32_t Playthrough::Right = Key::Letter('D');
const uint32_t Playthrough::Jump = Key::Space;
const uint32_t Playthrough::Shift = Key::Shift;
const uint32_t Playthrough::Control = Key::Control;

namespace
{
// Advances the object's own sprite animations, then those of its children, depth first. Disabled
// sprites, empty grids (no rows or columns) and null children are passed over.
void AdvanceTree(const GameObject& object, float seconds)
{
    for (Component* component : object.components)
        if (auto* sprite = dynamic_cast<SpriteAnimation*>(component))
            if (sprite->IsEnabled() && sprite->Rows > 0 && sprite->Columns > 0)
                sprite->Advance(seconds);
    for (const GameObject* child : object.children)
        if (child)
            AdvanceTree(*child, seconds);
}
} // namespace

Playthrough::Playthrough(const std::string& scenePath, Graphics graphicsKind) : graphics(graphicsKind)
{
    scratch = std::make_unique<ScratchDirectory>();
    // The falling blocks share one clock for the whole process: a run after another that started it
    // would see its blocks fall at the first touch.
    Game::CollisionEventHandlerComp::fallClock = 0.0f;
    Game::StartUp::Install();
    if (RunRecording::Wanted())
        platform = TestBackend::Install(graphics, [this](std::unique_ptr<IPlatform> inner)
                                        { return recording.Wrap(std::move(inner)); });
    else
        platform = TestBackend::Install(graphics);
    app = Application::Start(std::make_unique<Game::MenuManager>());
    app->levelEnding = false;
    app->hooks = this;
    if (graphics == Graphics::OpenGL)
        GraphicsManager::Instance()->SetFrameCapture(true);
    // Must come before StartRecording, which reads the first scene from nextPath and seeds the
    // random generator, and before BeginScene, which loads that scene.
    Scene::Instance()->RequestScene(scenePath);
    if (recording.Active())
        StartRecording();
    BeginScene();
}

// Sets up a playback, or returns early when the file is refused. After an early return app and
// replayer are still null: Replay tells a refusal by that, and the destructor tests app for it.
Playthrough::Playthrough(ReplayTag, const std::string& replayPath, std::string& problem)
    : graphics(Graphics::Headless)
{
    ReplayFile file;
    if (!file.Load(replayPath, problem))
        return;
    // Copied out now because the file is moved into the ReplayPlayer below; later steps read
    // replayStart instead.
    replayStart = file.start;
    // As the game's --replay refuses it: a progress the game's record cannot take.
    if (Game::Progress check(Game::LevelProgress::LevelCount); !check.ReadReplayText(replayStart.progress))
    {
        problem = "its header is corrupt (progress)";
        return;
    }
    scratch = std::make_unique<ScratchDirectory>();
    Game::CollisionEventHandlerComp::fallClock = 0.0f;
    platform = TestBackend::Install(graphics,
                                    [this, &file](std::unique_ptr<IPlatform> inner) -> std::unique_ptr<IPlatform>
                                    {
                                        auto wrapped = std::make_unique<ReplayPlayer>(std::move(inner), std::move(file));
                                        replayer = wrapped.get();
                                        return wrapped;
                                    });
    Game::StartUp::Install();
    app = Application::Start(std::make_unique<Game::MenuManager>());
    app->levelEnding = false;
    app->hooks = this;
    Menu().progress.ReadReplayText(replayStart.progress);
    RandomGenerator::Instance()->Seed(replayStart.seed);
    Scene::Instance()->RequestScene(replayStart.scene);
    BeginScene();
}

uint64_t Playthrough::Replay(const std::string& replayPath, uint32_t& framesPlayed, std::string& problem)
{
    framesPlayed = 0;
    Playthrough play(ReplayTag{}, replayPath, problem);
    if (!play.replayer)
        return 0;
    // This condition stays false, so frames and scene turns go on until the game quits. The hash
    // is taken while play is alive, since its destructor finishes the application.
    play.RunFramesUntil([] { return false; });
    const uint64_t hash = PoseHash::OfPhysicsWorld().hash;
    framesPlayed = play.replayer->FrameCount();
    // Running past the recording still returns the hash, so a caller has to look at problem as
    // well as the result.
    if (play.replayer->RanOut())
        problem = "the game went on past the recording";
    return hash;
}

void Playthrough::StartRecording()
{
    // As the game's --record starts: the first scene, a known seed, the window and the progress.
    const Window* window = WindowManager::Instance()->mainWindow;
    ReplayStart start;
    start.scene = Scene::Instance()->nextPath;
    start.seed = 1;
    start.width = window ? static_cast<int>(window->width) : 960;
    start.height = window ? static_cast<int>(window->height) : 540;
    start.fullscreen = window && window->fullscreen;
    start.progress = Menu().progress.ReplayText();
    recording.Begin(start);
}

// Has to run before Application::Finish, since Write hashes the physics world as the last frame
// left it. A game that has already quit gets no further frame.
void Playthrough::FinishRecording()
{
    // The window is closed after the script's last frame, as a player ends a recording.
    if (!HasQuit())
    {
        platform->Queue(PlatformMessage::Closed());
        RunFramesUntil([] { return false; });
    }
    recording.Write();
}

Playthrough::~Playthrough()
{
    // May run more frames, so the hooks, application and backend must still be in place. The
    // teardown after it reverses the set-up: application, backend, scratch folder.
    if (app && recording.Active())
        FinishRecording();
    if (app)
    {
        app->hooks = nullptr;
        Application::Finish();
    }
    TestBackend::Remove();
    scratch.reset();
}

void Playthrough::BeginScene()
{
    // One turn of the application's scene loop, up to its frames.
    Scene* scene = Scene::Instance();
    if (scene->nextPath.empty())
        scene->nextPath = Game::StartUp::IntroScene;
    // Noted with the path as requested and the frames run so far: the first scene gets frame 0, a
    // turn after the 120th frame gets 120.
    history.push_back({scene->nextPath, frames});
    ++sceneTurns;
    TestBackend::LoadRequestedScene();
    app->state = Application::Running;
    FrameRateController::Instance()->Reset();
}

void Playthrough::EndScene()
{
    // The rest of the turn, after its frames: the menu system hears of the scene's end first, as the
    // scene loop tells it (a level's finish is recorded there).
    app->GetMenuSystem()->SceneEnded();
    AudioManager::Instance()->listener = nullptr;
    app->GetMenuSystem()->SetEnabled(false);
    if (!Scene::Instance()->spaces.empty())
        Factory::Instance()->SaveScene(Game::StartUp::BackupScene);
}

void Playthrough::FrameEnded()
{
    ++frames;
    if (graphics == Graphics::Headless)
        AdvanceAnimations();
    // Asked just while the state is Running, so a Reload or Quit brought about by the frame is not
    // overwritten. Initialised makes RunFrames return without quitting the game. Animations have
    // moved by now, so the condition sees the finished frame.
    if (app->state == Application::Running && stopCondition && stopCondition())
        app->state = Application::Initialised;
}

void Playthrough::AdvanceAnimations() const
{
    const float seconds = static_cast<float>(FrameRateController::Instance()->stepTime);
    for (const Space* space : Scene::Instance()->spaces)
        if (space)
            AdvanceTree(*space, seconds);
}

// Runs frames until stop holds or the game quits, turning scenes on the way. After a Reload the
// new scene is begun and stop is asked again, so a wait for a new ScenePath() ends before that
// scene's first frame. A game that has already quit runs nothing.
void Playthrough::RunFramesUntil(const std::function<bool()>& stop)
{
    stopCondition = stop;
    while (!HasQuit())
    {
        app->state = Application::Running;
        app->RunFrames();
        if (app->state == Application::Reload)
        {
            EndScene();
            BeginScene();
            if (stop())
                break;
            continue;
        }
        break;
    }
    // Conditions capture their callers' locals by reference, so the stored copy must not outlive
    // this call. A Quit state is left alone for HasQuit to report.
    stopCondition = nullptr;
    if (app->state == Application::Initialised)
        app->state = Application::Running;
}

void Playthrough::SetFrameRate(int framesPerSecond)
{
    FrameRateController::Instance()->targetFps = static_cast<uint32_t>(std::max(framesPerSecond, 1));
}

int Playthrough::Steps() const
{
    return static_cast<int>(FrameRateController::Instance()->stepCount);
}

// Counts simulation steps: with Steps() at 100, Frames(30) stops after the first frame that
// reaches step 130 or more. The test is >= because a frame that takes several steps could jump
// over the exact number.
void Playthrough::Frames(int count)
{
    if (count <= 0)
        return;
    const int until = Steps() + count;
    RunFramesUntil([this, until] { return Steps() >= until; });
}

// If the condition does not hold at first, a running game gets one frame even for a maxFrames of 0
// or less, because the step limit is compared after a frame.
bool Playthrough::RunUntil(const std::function<bool()>& condition, int maxFrames)
{
    if (condition())
        return true;
    const int until = Steps() + std::max(maxFrames, 0);
    bool met = false;
    RunFramesUntil(
        [&]
        {
            met = condition();
            return met || Steps() >= until;
        });
    return met;
}

// At the end of the next frame the condition requests the scene, sets Reload and returns false,
// which keeps FrameEnded from replacing that state. RunFramesUntil then turns the scene and asks
// again; this second call returns true and ends the run.
void Playthrough::Open(const std::string& path)
{
    bool asked = false;
    RunFramesUntil(
        [&]
        {
            if (asked)
                return true;
            Scene::Instance()->RequestScene(path);
            app->state = Application::Reload;
            asked = true;
            return false;
        });
}

bool Playthrough::HasQuit() const
{
    return app->state == Application::Quit || app->state == Application::ShuttingDown;
}

void Playthrough::Press(uint32_t key)
{
    platform->Press(key);
}

void Playthrough::Release(uint32_t key)
{
    platform->Release(key);
}

void Playthrough::Hold(uint32_t key, int count)
{
    Press(key);
    Frames(count);
    Release(key);
}

// The key is released on a timeout too. If the condition already holds, it goes down and up with
// no frame between.
bool Playthrough::HoldUntil(uint32_t key, const std::function<bool()>& condition, int maxFrames)
{
    Press(key);
    const bool met = RunUntil(condition, maxFrames);
    Release(key);
    return met;
}

void Playthrough::PressButton(Button button)
{
    platform->Queue(PlatformMessage::Button(MessageKind::ButtonDown, button));
}

void Playthrough::ReleaseButton(Button button)
{
    platform->Queue(PlatformMessage::Button(MessageKind::ButtonUp, button));
}

// Screen points are measured from the window's centre with y up, window pixels from the top-left
// with y down. At 960 x 540, screen (100, 50) becomes (480 + 100, 270 - 50) = (580, 220). Without
// a camera the world point is taken as a screen point.
Vec2 Playthrough::PixelOf(Vec2 world) const
{
    const Window* window = WindowManager::Instance()->mainWindow;
    const float width = window ? window->width : 960.0f;
    const float height = window ? window->height : 540.0f;
    const Camera* camera = Scene::Instance()->mainCamera;
    const Vec2 screen = camera ? camera->WorldToScreen(world) : world;
    return {width / 2.0f + screen.x, height / 2.0f - screen.y};
}

void Playthrough::MoveMouse(Vec2 world)
{
    const Vec2 pixel = PixelOf(world);
    platform->Queue(PlatformMessage::Mouse(static_cast<int>(std::lround(pixel.x)),
                                           static_cast<int>(std::lround(pixel.y))));
}

void Playthrough::Stroke(const std::vector<Vec2>& world, float step)
{
    if (world.empty())
        return;
    step = step > 0.0f ? step : 0.08f;
    // The cursor gets a frame of its own before the button goes down, so the stroke starts at the
    // first point and not at the old cursor position.
    MoveMouse(world.front());
    Frames(1);
    PressButton(LeftButton);
    Frames(1);
    for (size_t i = 1; i < world.size(); ++i)
    {
        const Vec2 from = world[i - 1];
        const Vec2 to = world[i];
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        // Rounding up keeps a move within step: 3 units at 0.08 give 37.5, so 38 moves of about
        // 0.079. The minimum of 1 keeps equal points from dividing by zero below.
        const int steps = std::max(1, static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy) / step)));
        for (int s = 1; s <= steps; ++s)
        {
            // Runs from just past the start to exactly 1 at the end point. MoveMouse maps through
            // the camera as it stands now, so the line keeps its world course while the camera
            // moves.
            const float f = static_cast<float>(s) / static_cast<float>(steps);
            MoveMouse({from.x + dx * f, from.y + dy * f});
            Frames(1);
        }
    }
    ReleaseButton(LeftButton);
    Frames(1);
}

GameObject* Playthrough::Find(const std::string& path) const
{
    return Scene::Instance()->FindObject(path);
}

GameObject* Playthrough::PlayerObject() const
{
    return ScenePlayer::Object();
}

Game::PlayerController* Playthrough::Player() const
{
    return ScenePlayer::Controller();
}

b2Body* Playthrough::PlayerBody() const
{
    return ScenePlayer::Body();
}

Vec2 Playthrough::Position() const
{
    const b2Body* body = PlayerBody();
    return body ? Vec2{body->GetPosition().x, body->GetPosition().y} : Vec2{0.0f, 0.0f};
}

Vec2 Playthrough::Velocity() const
{
    const b2Body* body = PlayerBody();
    return body ? Vec2{body->GetLinearVelocity().x, body->GetLinearVelocity().y} : Vec2{0.0f, 0.0f};
}

std::string Playthrough::AnimationState() const
{
    return ScenePlayer::StateName();
}

// False without a character, so a wait for !Scripted() ends at once in a scene that has none.
bool Playthrough::Scripted() const
{
    const Game::PlayerController* player = Player();
    return player ? player->InputBlocked() : false;
}

int Playthrough::Feathers() const
{
    const Game::PlayerController* player = Player();
    return player ? player->FeatherCount() : 0;
}

Game::BrushManager* Playthrough::Brushes() const
{
    GameObject* object = PlayerObject();
    return object ? object->GetComponent<Game::BrushManager>() : nullptr;
}

size_t Playthrough::StrokeCount() const
{
    const Game::BrushManager* manager = Brushes();
    return manager ? manager->strokes.size() : 0;
}

// Reads the local transform, which equals the world position as long as the camera's parent adds
// no transform of its own.
Vec2 Playthrough::CameraCentre() const
{
    const Camera* camera = Scene::Instance()->mainCamera;
    return camera && camera->transform
               ? Vec2{camera->transform->local.translateX, camera->transform->local.translateY}
               : Vec2{0.0f, 0.0f};
}

Vec2 Playthrough::CameraSize() const
{
    const Camera* camera = Scene::Instance()->mainCamera;
    return camera && camera->transform ? Vec2{camera->transform->local.scaleX, camera->transform->local.scaleY}
                                       : Vec2{0.0f, 0.0f};
}

std::string Playthrough::ScenePath() const
{
    return Scene::Instance()->currentPath;
}

bool Playthrough::LevelEnding() const
{
    return app->levelEnding;
}

Game::MenuManager& Playthrough::Menu() const
{
    return *Game::MenuManager::Instance();
}

bool Playthrough::Screenshot(const std::string& name) const
{
    return graphics == Graphics::OpenGL && FrameShot::Save(name);
}

std::string Playthrough::Log() const
{
    return Console::Captured();
}

} // namespace Testing
