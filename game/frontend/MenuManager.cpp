/*
 * Runs the menus frame by frame: Update turns the list of registered buttons into a stack of menu
 * levels, handles Escape, refreshes the level displays and, while paused, updates the enabled
 * buttons. The button list and the level indices depend on each other, so code that destroys
 * buttons also flushes the pending deletions and pops the level, or the next Update would book the
 * leftovers as a new level. SceneEnded records a finished level and leaves the veil and credits
 * flags for the next scene's updates to consume.
 */
#include "game/frontend/MenuManager.h"
#include "engine/core/Error.h"

#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/window/InputManager.h"
#include "engine/app/Application.h"
#include "engine/app/GameFacts.h"
#include "engine/app/GameSettings.h"
#include "game/drawing/BrushCursorEvent.h"
#include "game/frontend/ExtenderButton.h"
#include "game/frontend/IButton.h"
#include "game/frontend/LevelHud.h"
#include "game/frontend/LevelProgress.h"
#include "game/frontend/NoticeBoard.h"
#include "game/sandbox/SketchPointer.h"

#include <algorithm>
#include <exception>

namespace Game
{

using Engine::GameObject;

namespace
{
// The OS counter moves by one per call; a bound keeps a misbehaving backend from hanging the frame.
constexpr int MaxCursorSteps = 64;
} // namespace

MenuManager::MenuManager() : progress(LevelProgress::LevelCount)
{
    Engine::GameFacts::LendProgress(&progress);
}

// The body runs before the members are destroyed, so the pointer is taken back while the progress
// record still exists.
MenuManager::~MenuManager()
{
    Engine::GameFacts::ReturnProgress(&progress);
}

void MenuManager::Initialize()
{
    Engine::Factory::Instance()->RegisterCreatorsOf(&typeRecord);
    Engine::EventHandler* events = Engine::EventHandler::Instance();
    // Unregistering first keeps a repeated Initialize, without a Shutdown between, from adding the
    // handler twice.
    events->Unregister(this, &MenuManager::OnObjectDeleted);
    events->Register(this, &MenuManager::OnObjectDeleted);
    mainMenu = nullptr;
    pauseSpace = nullptr;
    hud = nullptr;
    board = nullptr;
    hudScene.clear();
}

// The lists are emptied without destroying what they name, as neither buttons nor overlay objects
// are owned here.
void MenuManager::Shutdown()
{
    sounds.Release();
    trial.Shutdown();
    buttons.clear();
    menuLevels.clear();
    pauseObjects.clear();
    pauseSpace = nullptr;
    Engine::EventHandler::Instance()->Unregister(this, &MenuManager::OnObjectDeleted);
    Engine::Factory::Instance()->UnregisterCreatorsOf(&typeRecord);
}

// A deletion may be announced for a component or for the object that carries it, so hud and board
// are compared with both. ClosePauseOverlay relies on this handler touching the member list and
// not its own copy.
void MenuManager::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    std::erase(pauseObjects, event.object);
    trial.Forget(event.object);
    if (hud && (event.object == hud || event.object == hud->owner))
        hud = nullptr;
    if (board && (event.object == board || event.object == board->owner))
        board = nullptr;
    if (event.object == pauseSpace)
        pauseSpace = nullptr;
}

// A button already listed keeps its place, because menuLevels stores indices into this list. Even
// then menuChanged is raised, which ends the button loop of Update after the button it is at.
void MenuManager::AddButton(IButton* button)
{
    if (std::find(buttons.begin(), buttons.end(), button) == buttons.end())
        buttons.push_back(button);
    menuChanged = true;
}

// Removal moves the later buttons down by one index; a button that was not listed leaves
// menuChanged as it was.
void MenuManager::RemoveButton(IButton* button)
{
    const size_t before = buttons.size();
    std::erase(buttons, button);
    if (buttons.size() != before)
        menuChanged = true;
    // A scene change takes every button away and registers the next scene's before the next Update:
    // the levels of the old menus (a pause overlay left by its "Main menu") must go with their buttons,
    // or the next menu counts them as sub-menus still open.
    if (buttons.empty())
        menuLevels.clear();
}

// A level is booked when the list has outgrown the last booked index. With 4 buttons the stack
// becomes [3]; a sub-menu adding 3 more makes it [3, 6]. One entry is pushed per call, so all
// buttons that arrived since the last frame form one level.
void MenuManager::Update()
{
    // Level bookkeeping.
    if (buttons.empty())
        menuLevels.clear();
    else if (menuLevels.empty() || menuLevels.back() < buttons.size() - 1)
        menuLevels.push_back(static_cast<unsigned>(buttons.size() - 1));

    if (creditsPending)
        OpenPendingCredits();

    if (Engine::InputManager::Instance()->IsTriggered(Engine::Key::Escape))
        OnEscape();

    UpdateHud();

    if (IsPaused())
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            IButton* button = buttons[i];
            if (!button->IsEnabled())
                continue;
            // The call can add or remove buttons. The loop then stops instead of going on with
            // shifted indices, and the remaining buttons get their turn in the next frame.
            button->Update();
            if (menuChanged)
            {
                menuChanged = false;
                break;
            }
        }

    UpdatePointer();

    // Dropping the result at the end of the frame makes the next frame's first BodiesUnderMouse
    // query the physics again.
    mouseQueried = false;
    bodiesUnderMouse.clear();
}

void MenuManager::UpdatePointer()
{
    bool overButton = false;
    if (mainMenu && pauseObjects.empty())
        for (const IButton* button : buttons)
            overButton = overButton || (button->IsEnabled() && button->Grown());
    // Acting on a change alone matters because each switch moves the system's cursor counter and
    // broadcasts an event.
    if (overButton == arrowOverButton)
        return;
    arrowOverButton = overButton;
    ShowCursor(overButton);
    Engine::EventHandler::Instance()->Broadcast(BrushCursorEvent(!overButton));
}

void MenuManager::UpdateHud()
{
    const Engine::Scene* scene = Engine::Scene::Instance();
    if (!hud && !board && hudScene != scene->currentPath)
    {
        // Noted before anything is made, so a scene that gets neither display nor board is not
        // tried again each frame.
        hudScene = scene->currentPath;
        const bool level = !mainMenu && !LevelProgress::FinishedLevel(*scene).empty();
        if (level)
            hud = LevelHud::Create();
        if (level || (!mainMenu && LevelProgress::SamePath(scene->currentPath, SandboxScene)))
            board = NoticeBoard::Create(level && veilNext);
        // The flag serves one scene start; SceneEnded sets it afresh for the next.
        veilNext = false;
        trial.SceneStarted(*scene, *this);
    }
    trial.Update(*this);
    if (hud)
        hud->SetShown(!IsPaused());
    if (SketchPointer* pointer = SketchPointer::Live())
        pointer->SetShown(!IsPaused());
}

// Runs while the scene still holds both its current and its next path, as it reads the one to name
// the finished level and the other to decide on the veil.
void MenuManager::SceneEnded()
{
    // The next scene may be read from the same path (a respawn): it gets a display of its own.
    hudScene.clear();
    // The next scene's brush cursor starts shown, and the frame loop hides the system pointer.
    arrowOverButton = false;
    const Engine::Scene* scene = Engine::Scene::Instance();
    // A level that goes on in a level (a respawn reads the checkpoint or the level again, a restart the
    // level) starts veiled; a respawn before any checkpoint has already forgotten the current path.
    bool nextIsLevel = false;
    for (const char* level : LevelProgress::Levels)
        nextIsLevel = nextIsLevel || LevelProgress::SamePath(scene->nextPath, level);
    nextIsLevel = nextIsLevel || LevelProgress::SamePath(scene->nextPath, LevelProgress::CheckpointScene);
    veilNext = nextIsLevel && !mainMenu && !Engine::Application::Instance()->levelEnding;
    if (!LevelProgress::EndsLevel(*scene))
    {
        // Not a finish: the trial is told so without a level name, and progress, settings and a
        // pending credits flag stay untouched.
        trial.SceneEnded({}, *this);
        return;
    }
    const std::string level = LevelProgress::FinishedLevel(*scene);
    const LevelProgress::Outcome outcome =
        LevelProgress::Finish(level, LevelProgress::HeldFeathers(*scene), progress);
    Engine::Console::Out() << "Finished " << level << ": " << progress.UnlockedCount() << " levels unlocked, "
                           << progress.savedFeathers << " feathers kept\n";
    // Called before the write, so that one write of the settings covers both new progress and a
    // new best time.
    const bool bestChanged = trial.SceneEnded(level, *this);
    if (outcome.changed || bestChanged)
        Engine::GameSettings::Write();
    creditsPending = outcome.showCredits;
}

// Waits for exactly one booked level: the main menu's own buttons then have their entry, and those
// of the credits are booked as a second level above it.
void MenuManager::OpenPendingCredits()
{
    if (!mainMenu || menuLevels.size() != 1)
        return;
    // Cleared before the search, so a menu without a matching opener is not searched again in
    // every frame.
    creditsPending = false;
    for (IButton* button : buttons)
        if (auto* opener = dynamic_cast<ExtenderButton*>(button);
            opener && opener->IsEnabled() && opener->owner && opener->owner->name == CreditsButton)
        {
            opener->Open();
            return;
        }
}

// The pause state is flipped first and the branches correct it where needed. In a running level it
// becomes paused and the overlay opens. With the overlay up it becomes unpaused, which either
// closes the overlay or, if a sub-menu covers it, closes that sub-menu and pauses again. A main
// menu stays enabled in both of its branches.
void MenuManager::OnEscape()
{
    SetEnabled(!paused);
    if (paused || mainMenu)
    {
        // A disabled first button is the sign that a sub-menu lies over the base level.
        if (menuLevels.size() >= 2 && !buttons.empty() && !buttons.front()->IsEnabled())
            CloseTopLevel();
        else if (mainMenu)
            SetEnabled(true);
        else
            OpenPauseOverlay();
    }
    if (!paused && !mainMenu)
    {
        GameObject* first = pauseObjects.empty() ? nullptr : pauseObjects.front();
        IButton* button = first ? first->GetComponent<IButton>(true) : nullptr;
        if (!button)
            return;
        if (button->IsEnabled())
            ClosePauseOverlay();
        else
        {
            CloseTopLevel();
            SetEnabled(true);
        }
    }
}

void MenuManager::OpenPauseOverlay()
{
    // An overlay still listed (one whose first object has no button to close it) is not made twice.
    if (!pauseObjects.empty())
        return;
    Engine::Space* space = ChoosePauseSpace();
    if (!space)
    {
        Engine::Console::Out() << "No space to show the pause menu in\n";
        return;
    }
    pauseObjects = LoadObjects(pauseMenuFile, space);
    ShowCursor(true);
    Engine::EventHandler::Instance()->Broadcast(BrushCursorEvent(false));
    InitializeOverlay(pauseObjects);
}

void MenuManager::ClosePauseOverlay()
{
    ShowCursor(false);
    Engine::EventHandler::Instance()->Broadcast(BrushCursorEvent(true));
    // The objects are walked in a local list, since OnObjectDeleted erases from the member while
    // they go away.
    const std::vector<GameObject*> closing = std::move(pauseObjects);
    pauseObjects.clear();
    for (GameObject* object : closing)
        object->Destroy();
    if (!menuLevels.empty())
        menuLevels.pop_back();
    // The overlay's buttons must leave the list now. Their level is already popped, so the next
    // Update would otherwise push it again.
    ApplyPendingDeletions();
    pauseSpace = nullptr;
    SetEnabled(false);
}

// With levels [3, 6] and 7 buttons the walk starts at index 4 and destroys the owners of the
// enabled buttons among 4 to 6. After the flush and the pop the stack is [3], and buttons 0 to 3
// are enabled again.
void MenuManager::CloseTopLevel()
{
    if (menuLevels.size() < 2)
        return;
    size_t i = menuLevels[menuLevels.size() - 2] + 1;
    while (i < buttons.size())
    {
        IButton* button = buttons[i];
        if (button->IsEnabled() && button->owner)
        {
            button->owner->Destroy();
            // A button whose Shutdown took it off the list leaves its successor at the same index.
            if (i < buttons.size() && buttons[i] == button)
                ++i;
        }
        else
            ++i;
    }
    ApplyPendingDeletions();
    menuLevels.pop_back();
    const size_t from = menuLevels.size() < 2 ? 0 : menuLevels[menuLevels.size() - 2];
    for (size_t j = from; j < buttons.size(); ++j)
        buttons[j]->SetEnabled(true);
    SetEnabled(true);
}

Engine::Space* MenuManager::ChoosePauseSpace()
{
    const Engine::Scene* scene = Engine::Scene::Instance();
    if (!pauseSpace)
        pauseSpace = scene->spaces.empty() ? nullptr : scene->spaces.front();
    // The strict comparison keeps the first of equal layers: for layers 0, 2, 2 the second space
    // is chosen.
    for (Engine::Space* space : scene->spaces)
        if (space->inScene && pauseSpace && space->layer > pauseSpace->layer)
            pauseSpace = space;
    return pauseSpace;
}

namespace
{
// Clears the collision mask of each fixture on the object and, by recursion, on its descendants.
// Box2D's default filter needs both fixtures' masks to agree, so one empty mask is enough unless
// the two share a nonzero group index. Point queries do not consult the mask, so the mouse still
// finds the bodies.
void TouchNothing(const GameObject& object)
{
    const auto* rigidbody = object.GetComponent<Engine::Rigidbody>();
    if (rigidbody && rigidbody->body)
        for (b2Fixture* fixture = rigidbody->body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        {
            b2Filter filter = fixture->GetFilterData();
            filter.maskBits = 0;
            fixture->SetFilterData(filter);
        }
    for (const GameObject* child : object.children)
        TouchNothing(*child);
}
} // namespace

void MenuManager::InitializeOverlay(const std::vector<GameObject*>& objects)
{
    for (GameObject* object : objects)
        object->Initialize();
    // A second pass after all objects are initialised, because TouchNothing skips a rigidbody that
    // has no body yet.
    for (const GameObject* object : objects)
        TouchNothing(*object);
}

// When the load throws, the list stays empty, so callers see a failed file as a set without
// objects.
std::vector<Engine::GameObject*> MenuManager::LoadObjects(const std::string& path, Engine::Space* space)
{
    std::vector<GameObject*> created;
    try
    {
        created = Engine::Factory::Instance()->LoadSet(path, space);
    }
    catch (const Engine::Error& error)
    {
        Engine::Console::Out() << error.what() << " (" << path << ")\n";
    }
    catch (const std::exception& error)
    {
        Engine::Console::Out() << error.what() << " (" << path << ")\n";
    }
    for (GameObject* object : created)
        object->saveEnabled = false;
    return created;
}

// The reference points at a member that Update empties at the end of the frame, so callers should
// not keep it longer.
const std::vector<b2Body*>& MenuManager::BodiesUnderMouse()
{
    if (!mouseQueried)
    {
        bodiesUnderMouse = Engine::PhysicsManager::Instance()->BodiesAtPoint(Engine::Camera::CursorWorldPoint());
        mouseQueried = true;
    }
    return bodiesUnderMouse;
}

void MenuManager::EnableAllButtons()
{
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->SetEnabled(true);
}

// Covers the buttons of all levels; with a null exception every one is disabled.
void MenuManager::DisableAllButtons(const IButton* except)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] != except)
            buttons[i]->SetEnabled(false);
}

// Deletion happens inside this call: pointers to destroyed objects are dead afterwards, and
// indices into buttons may have shifted.
void MenuManager::ApplyPendingDeletions()
{
    Engine::Factory::Instance()->Update();
}

// The platform keeps a counter, and one call may not cross the threshold, so the calls repeat
// until it does. Hiding from 1 takes two calls (0, then -1); showing from -1 also takes two (0,
// then 1).
void MenuManager::ShowCursor(bool show) const
{
    Engine::IPlatform& platform = Engine::Platform::Get();
    if (show)
    {
        for (int i = 0; i < MaxCursorSteps && platform.ShowCursor(true) < 1; ++i)
        {
        }
    }
    else
    {
        for (int i = 0; i < MaxCursorSteps && platform.ShowCursor(false) >= 0; ++i)
        {
        }
    }
}

} // namespace Game
