#include "engine/app/Application.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Console.h"
#include "engine/core/Error.h"
#include "engine/core/PlayerFiles.h"
#include "engine/window/FrameRateController.h"
#include "engine/app/GameFacts.h"
#include "engine/app/EngineSystems.h"
#include "engine/app/GameSettings.h"
#include "engine/app/FocusRules.h"
#include "engine/app/RunHooks.h"
#include "engine/window/InputManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/app/MenuSystem.h"
#include "engine/window/WindowManager.h"
#include "engine/graphics/GraphicsManager.h"
#include "engine/logic/LogicManager.h"
#include "engine/logic/StateMap.h"
#include "engine/objects/Factory.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/platform/Platform.h"
#include "engine/resources/ResourceManager.h"
#include "engine/serialization/AtomicFile.h"

#include <cstdio>
#include <cstdlib>

namespace Engine
{

namespace
{
// Returned by reference so that Instance, Destroy and the destructor can all assign the one
// pointer.
Application*& Slot()
{
    static Application* application = nullptr;
    return application;
}

template <class F> void Timed(FrameStats& stats, FrameStats::Slot slot, IPlatform& platform, F&& work)
{
    const double start = platform.WallSeconds();
    work();
    stats.AddWork(slot, platform.WallSeconds() - start);
}
} // namespace

Application* Application::Instance()
{
    if (!Slot())
    {
#ifndef NDEBUG
        std::fprintf(stderr, "The application asked for before it was made (or after it went)\n");
        std::abort();
#endif
        throw MissingSystem("The application asked for before it was made (or after it went)");
    }
    return Slot();
}

bool Application::Exists()
{
    return Slot() != nullptr;
}

Application* Application::Create()
{
    if (Slot())
        throw SystemFault("The application made a second time");
    Slot() = new Application();
    EngineSystems::Create(Slot()->systems);
    return Slot();
}

void Application::Destroy()
{
    // The slot still points at the application while its systems are being deleted, so a call to
    // Instance() from one of their destructors finds this object instead of creating a new one.
    delete Slot();
    Slot() = nullptr;
}

int Application::Main(std::unique_ptr<MenuSystem> menu)
{
    const int status = Start(std::move(menu))->Run();
    Finish();
    return status;
}

Application* Application::Start(std::unique_ptr<MenuSystem> menu)
{
    Application* application = Slot() ? Slot() : Create();
    if (menu)
        application->SetMenuSystem(std::move(menu));
    application->Initialize();
    return application;
}

void Application::Finish()
{
    // Asks the slot and not Instance(), which would create an application just to shut it down.
    if (!Slot())
        return;
    Slot()->state = ShuttingDown;
    Slot()->ShutdownSystems();
    Destroy();
}

Application::~Application()
{
    // The menu system was made after the engine's systems: it goes first, then they go in reverse order,
    // as later systems may refer to earlier ones. The application stays reachable while they go.
    pendingMenu.reset();
    systems.DestroyAll();
    if (Slot() == this)
        Slot() = nullptr;
}

void Application::SetMenuSystem(std::unique_ptr<MenuSystem> menu)
{
    pendingMenu = std::move(menu);
    menuSystem = pendingMenu.get();
}

int Application::Initialize()
{
    Platform::Get().ShowCursor(false);
    state = Initialised;
    if (!pendingMenu && !menuSystem)
        SetMenuSystem(std::make_unique<MenuSystem>());
    if (pendingMenu)
        systems.Adopt(std::move(pendingMenu));
    for (ISystem* system : systems.Listed())
        system->Initialize();
    return 0;
}

void Application::ShutdownSystems()
{
    const std::vector<ISystem*>& listed = systems.Listed();
    for (auto it = listed.rbegin(); it != listed.rend(); ++it)
        (*it)->Shutdown();
    Console::Flush();
}

int Application::Run()
{
    // What a save cut short by a kill or a power cut left behind.
    const GameFacts& game = GameFacts::Get();
    if (!game.savesFolder.empty())
        AtomicFile::RemoveStaleTemporaries(PlayerFiles::Map(game.savesFolder));
    GameSettings::Read();
    if (hooks)
        hooks->SettingsRead();
    Scene* scene = Scene::Instance();
    while (state != Quit)
    {
        Console::Out() << "\n-----------------------------------\nPreparing Demo scene.\n"
                          "-----------------------------------\n\n";
        if (scene->nextPath.empty())
            scene->nextPath = game.firstScene;
        scene->Load();
        for (size_t i = 0; i < scene->spaces.size(); ++i)
            scene->spaces[i]->Initialize();
        state = Running;
        if (hooks)
            hooks->SceneStarted();
        FrameRateController::Instance()->Reset();
        RunFrames();
        menuSystem->SceneEnded();
        AudioManager::Instance()->listener = nullptr;
        menuSystem->SetEnabled(false);
        // A run of a scene that could not be read must not replace the backup of one that could.
        if (!game.backupScene.empty() && scene->spaces.empty())
            Console::Out() << "No scene was loaded: " << game.backupScene
                           << " keeps the last scene that ran\n";
        else if (!game.backupScene.empty())
            Factory::Instance()->SaveScene(game.backupScene);
        Console::Flush();
    }
    if (hooks)
        hooks->SceneLoopEnded();
    GameSettings::Write();
    Console::Flush();
    return 0;
}

bool Application::LogicMayRun() const
{
    return !editing && (!menuSystem->IsPaused() || menuSystem->HasMainMenu());
}

void Application::Step(FrameRateController& frames, InputManager& input, Scene& scene)
{
    IPlatform& platform = Platform::Get();
    frames.BeginStep();
    scene.KeepStepPoses();
    PhysicsManager::Instance()->KeepStepPoses();
    Timed(stats, FrameStats::Factory, platform, [] { Factory::Instance()->Update(); });
    Timed(stats, FrameStats::InputManager, platform, [&input] { input.Update(); });
    if (!levelEnding && !editing)
        Timed(stats, FrameStats::MenuManager, platform, [this] { menuSystem->Update(); });
    if (LogicMayRun())
        Timed(stats, FrameStats::LogicManager, platform, [] { LogicManager::Instance()->Update(); });
    if (LogicMayRun())
        Timed(stats, FrameStats::PhysicsManager, platform, [] { PhysicsManager::Instance()->Update(); });
    screenshot.Notice(input);
    // F1 asks for a scene change: it never undoes a quit asked for in the same frame.
    const std::string& menuScene = GameFacts::Get().menuScene;
    if (state == Running && input.IsTriggered(Key::F1) && !menuScene.empty() &&
        scene.currentPath != menuScene)
    {
        scene.nextPath = menuScene;
        state = Reload;
    }
    if (input.GetKey(Key::Alt) != InputManager::Up && input.IsTriggered(Key::F4))
        state = Quit;
    if (hooks)
        hooks->StepEnded();
}

int Application::RunFrames()
{
    IPlatform& platform = Platform::Get();
    // Hide the cursor completely whatever earlier calls left the counter at (bounded, whatever the OS does).
    for (int i = 0; i < 64 && platform.ShowCursor(false) >= 0; ++i)
    {
    }
    FrameRateController* frames = FrameRateController::Instance();
    InputManager* input = InputManager::Instance();
    Scene* scene = Scene::Instance();
    WindowManager* windows = WindowManager::Instance();
    GraphicsManager::Instance()->DrawNextFrame();
    stats.Reset();
    while (state == Running)
    {
        if (FocusRules::IdleWhileMinimised(*windows, platform))
        {
            // The time spent minimised is not made up on the simulation clock.
            frames->Resync();
            if (!windows->windowOpen)
                state = Quit;
            continue;
        }
        // The frame: the window's messages once, then as many fixed simulation steps as the real time
        // since the last frame needs (none on a display faster than the steps, several after a slow
        // frame), then one drawing. Each step samples the input once: what arrived since the last step
        // shows in the first one, and a quick press waiting its turn shows in a later one.
        const int steps = frames->StartFrame();
        Timed(stats, FrameStats::WindowManager, platform, [windows] { windows->Update(); });
        FocusRules::AfterPump(*windows, *menuSystem, levelEnding);
        for (int step = 0; step < steps && state == Running; ++step)
            Step(*frames, *input, *scene);
        frames->EndSteps();
        TransformComp::drawAlpha = static_cast<float>(frames->DrawAlpha());
        screenshot.BeforeDraw(*GraphicsManager::Instance());
        // A still screen is not drawn again: the window keeps its last picture until a message, an
        // exposure or a change on screen.
        const bool quiet = windows->messagesPumped == 0 && !platform.TakeExposed();
        bool drawn = true;
        Timed(stats, FrameStats::GraphicsManager, platform,
              [quiet, &drawn] { drawn = GraphicsManager::Instance()->DrawUnlessStill(quiet); });
        frames->idleFrame = !drawn;
        screenshot.AfterDraw(*GraphicsManager::Instance());
        Timed(stats, FrameStats::AudioManager, platform, [] { AudioManager::Instance()->Update(); });
        // Written while the frame waits anyway, so the terminal never holds up the next frame.
        Console::Flush();
        frames->EndFrame();
        stats.AddFrame(frames->wallFrameTime, steps);
        // A quit signal that came while the frame ran goes before a scene change the frame asked for.
        if (!windows->windowOpen || platform.TakeQuitRequest())
            state = Quit;
        if (hooks)
            hooks->FrameEnded();
    }
    Console::Out() << stats.Line() << '\n';
    return 0;
}

} // namespace Engine
