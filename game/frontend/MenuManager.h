#pragma once
#include "engine/app/MenuSystem.h"
#include "engine/core/ISingleton.h"
#include "game/frontend/MenuSounds.h"
#include "game/frontend/Progress.h"
#include "game/frontend/TimeTrial.h"

#include <string>
#include <vector>

class b2Body;

namespace Engine
{
class GameObject;
class ObjectDeletedEvent;
class Space;
} // namespace Engine

namespace Game
{

class IButton;
class LevelHud;
class NoticeBoard;

/// The game's menus and pause overlay; while paused, logic and physics stand still (unless a main
/// menu is up). Keeps every live menu button (not owned) in registration order and the stack of open
/// menu levels, each entry the index of the last button of its level. Escape opens the overlay of
/// `pauseMenuFile` in the space of the highest layer, backs out of sub-menus one level at a time and
/// closes the overlay again. The overlay's objects belong to their space; `pauseObjects` only lists them.
class MenuManager : public Engine::MenuSystem, public Engine::ISingleton<MenuManager>
{
    ENGINE_TYPE(Game::MenuManager, Engine::MenuSystem)
  public:
    static constexpr const char* PauseMenuFile = "./data/Scenes/_new_pause_test.xml";

    /// Lends the engine the player's progress record for as long as the menu manager lives.
    MenuManager();
    ~MenuManager() override;

    void Initialize() override;
    void Shutdown() override;
    void Update() override;
    /// A level whose ending returns to the main menu is finished: its progress is kept and written
    /// to the settings file at once; after the last level the main menu opens on the credits.
    void SceneEnded() override;

    void AddButton(IButton* button);
    void RemoveButton(IButton* button);
    /// Destroys the enabled buttons of the top menu level, pops it and enables what lies below.
    /// Does nothing while fewer than two levels are open.
    void CloseTopLevel();
    /// The space that receives the overlay and sub-menus: the registered space of the highest layer
    /// (the first of equal layers); kept until the overlay closes. Null without spaces.
    Engine::Space* ChoosePauseSpace();
    /// Creates the objects of an object file into a space; prints the error and returns none when the
    /// file cannot be read.
    static std::vector<Engine::GameObject*> LoadObjects(const std::string& path, Engine::Space* space);
    /// Initialises a menu overlay's objects. Their bodies, there to answer the mouse (the buttons' hover
    /// and the brush, which never draws on a menu), touch nothing: the overlay shares the world of the
    /// scene under it, whose character would otherwise be shoved out of a panel that opens over it.
    static void InitializeOverlay(const std::vector<Engine::GameObject*>& objects);
    /// The bodies under the mouse, fetched at the first call of each frame.
    const std::vector<b2Body*>& BodiesUnderMouse();
    void EnableAllButtons();
    void DisableAllButtons(const IButton* except = nullptr);
    /// Lets the factory delete the objects destroyed so far at once.
    static void ApplyPendingDeletions();

    std::vector<IButton*> buttons;
    std::vector<Engine::GameObject*> pauseObjects;
    std::vector<unsigned> menuLevels;
    std::string pauseMenuFile = PauseMenuFile;
    Engine::Space* pauseSpace = nullptr;
    bool mouseQueried = false;
    std::vector<b2Body*> bodiesUnderMouse;
    bool menuChanged = false;
    /// The next main menu opens its "Credits" sub-menu by itself (the last level was finished).
    bool creditsPending = false;
    /// Name of the main menu's opener of the credits.
    static constexpr const char* CreditsButton = "Credits";
    MenuSounds sounds;
    /// The corner display of the running level (not owned; null outside levels) and the scene path it
    /// was looked for in, so that it is made once per scene.
    LevelHud* hud = nullptr;
    std::string hudScene;
    /// The notices of the running level or sandbox (not owned), and whether the next one starts
    /// veiled (the scene before it was a level left by a death or a restart).
    NoticeBoard* board = nullptr;
    bool veilNext = false;
    /// The player's progress: feathers kept, levels open, best times, the ghost option.
    Progress progress;
    /// Level times, best times and the ghost of the best run.
    TimeTrial trial;
    /// The arrow stands in for the brush cursor over a title menu button.
    bool arrowOverButton = false;
    static constexpr const char* SandboxScene = "./data/Scenes/Sandbox.xml";

    /// Hides the cursor, destroys the overlay's objects, pops its menu level and resumes.
    void ClosePauseOverlay();
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

  private:
    void OnEscape();
    /// Opens the credits of a pending finish once a main menu with a "Credits" opener is up.
    void OpenPendingCredits();
    void OpenPauseOverlay();
    void ShowCursor(bool show) const;
    /// Makes the level display once in each level scene and hides it while a menu is open.
    void UpdateHud();
    /// Over the title menu's buttons the pointer is the system's arrow; over the sky, where the title
    /// character may draw, it is the brush cursor again.
    void UpdatePointer();
};

} // namespace Game
