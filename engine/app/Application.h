#pragma once
#include "engine/app/MenuSystem.h"
#include "engine/app/Screenshot.h"
#include "engine/core/Systems.h"
#include "engine/core/ISystem.h"
#include "engine/window/FrameStats.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class FrameRateController;
class InputManager;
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

    /// The application Create made; asking before it (or after Destroy) is a fault, as for a system.
    static Application* Instance();
    static bool Exists();
    /// Makes the application and, with it, every engine system in their fixed order (Systems), none
    /// initialised yet. There is one application at a time: a second Create is a fault.
    static Application* Create();
    /// Deletes the application and its systems (the last made first).
    static void Destroy();

    /// The whole program after the main window exists: Start, the scene loop, Finish. Returns the
    /// process exit status.
    static int Main(std::unique_ptr<MenuSystem> menu);
    /// Makes the application if Create has not, takes `menu` (may be null for the plain engine menu
    /// system) and initialises every system; returns the application. Tests drive frames between
    /// Start and Finish.
    static Application* Start(std::unique_ptr<MenuSystem> menu);
    /// Shuts the systems down in reverse order and deletes the application with them.
    static void Finish();
    virtual ~Application();

    /// The game's menu system takes the twelfth place in the list; set it before Initialize
    /// (without one, a plain MenuSystem is used). The application owns it.
    void SetMenuSystem(std::unique_ptr<MenuSystem> menu);
    MenuSystem* GetMenuSystem() const { return menuSystem; }

    int Initialize();
    int Run();
    int RunFrames();
    /// Shuts every system down in reverse list order.
    void ShutdownSystems();

    int32_t state = Reload;
    /// The systems in their fixed order; the application owns them and deletes them in reverse.
    Systems systems;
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
    /// The menu system given before Initialize, which moves it into the system list.
    std::unique_ptr<MenuSystem> pendingMenu;
    Screenshot screenshot;
};

} // namespace Engine
