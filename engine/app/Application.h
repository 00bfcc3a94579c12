#pragma once
#include "engine/app/Screenshot.h"
#include "engine/core/ISystem.h"
#include "engine/window/FrameStats.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class FrameRateController;
class InputManager;
class MenuSystem;
class RunHooks;
class Scene;

/// The top of the program: owns the engine systems in their fixed order, runs the scene loop (load,
/// initialise, frames, backup) and the frame loop, and decides when to leave either.
class Application
{
  public:
    enum State : int32_t
    {
        Reload = 0,
        Initialised = 1,
        Running = 2,
        ShuttingDown = 3,
        Quit = 4,
    };

    static Application* Instance();
    /// Deletes the instance and its systems (in reverse order); a later Instance() starts afresh.
    static void Destroy();

    /// The whole program after the main window exists: Start, the scene loop, Finish. Returns the
    /// process exit status.
    static int Main(MenuSystem* menu);
    /// Takes `menu` (may be null for the plain engine menu system) and initialises every system;
    /// returns the application. Tests drive frames between Start and Finish.
    static Application* Start(MenuSystem* menu);
    /// Shuts the systems down in reverse order and deletes the application with them.
    static void Finish();
    virtual ~Application();

    /// The game's menu system takes the twelfth place in the list; set it before Initialize
    /// (without one, a plain MenuSystem is used). The application owns it from then on.
    void SetMenuSystem(MenuSystem* menu) { menuSystem = menu; }
    MenuSystem* GetMenuSystem() const { return menuSystem; }

    int Initialize();
    int Run();
    int RunFrames();
    /// Shuts every system down in reverse list order.
    void ShutdownSystems();

    int32_t state = Reload;
    /// The systems in their fixed order; the application owns them and deletes them in reverse.
    std::vector<std::unique_ptr<ISystem>> systems;
    /// Set while the level's ending plays: the menu system is not updated then.
    bool levelEnding = false;
    /// Set while the scene is being edited: the menus, the logic and the physics stand still.
    bool editing = false;
    FrameStats stats;
    /// Told when the settings were read and when the scene loop ended; not owned, may be null.
    RunHooks* hooks = nullptr;

    /// Screenshots the player has saved with F12 in this run.
    unsigned ScreenshotsSaved() const { return screenshot.saved; }

  private:
    Application() = default;
    bool LogicMayRun() const;
    /// One fixed step of the simulation: the factory's deletions, the input, the menus, the logic and
    /// the physics, then the keys that leave the scene.
    void Step(FrameRateController& frames, InputManager& input, Scene& scene);
    MenuSystem* menuSystem = nullptr;
    Screenshot screenshot;
    /// The system list holds (and owns) the menu system from Initialize on.
    bool initialised = false;
};

} // namespace Engine
