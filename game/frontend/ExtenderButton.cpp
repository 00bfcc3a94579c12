/*
 * Opens a sub-menu from an object file or closes one that another button opened. Open fills
 * `created`, and a destroyer finds that opener by name and empties the same list, so the opener's
 * `created` and `opened` are the shared record of what is on screen. The deletion notice keeps
 * that record right when a sub-menu object goes by another way.
 */
#include "game/frontend/ExtenderButton.h"

#include "engine/core/Console.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"
#include "game/frontend/MenuManager.h"

#include <algorithm>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::ExtenderButton, Game::MenuManager);
ENGINE_REGISTER_DEPENDENCY(Game::ExtenderButton, Engine::TransformComp);

void ExtenderButton::Initialize()
{
    IButton::Initialize();
    // Only a warning: the button stays, and a click on it finds nothing to close.
    if (destroyer && !Creator())
        Engine::Console::Out() << "ExtenderButton " << (owner ? owner->name : std::string())
                               << ": no menu named \"" << creatorName << "\" to close\n";
}

void ExtenderButton::Shutdown()
{
    IButton::Shutdown();
}

ExtenderButton* ExtenderButton::Creator() const
{
    Engine::GameObject* object = FindSibling(creatorName);
    if (!object && !creatorName.empty())
        for (Engine::Space* space : Engine::Scene::Instance()->spaces)
            if ((object = space->FindChild(creatorName)))
                break;
    return object ? object->GetComponent<ExtenderButton>(true) : nullptr;
}

void ExtenderButton::ForgetDeleted(const Engine::IBase* object)
{
    IButton::ForgetDeleted(object);
    // Compared by address only, as the object is on its way out.
    const auto at = std::find(created.begin(), created.end(), object);
    if (at == created.end())
        return;
    created.erase(at);
    // A sub-menu leaves as one piece: objects without buttons would otherwise stay behind.
    const std::vector<Engine::GameObject*> rest = std::move(created);
    // Emptied before the Destroy calls, so that notices about the remaining objects find no match
    // here and the sweep runs once.
    created.clear();
    opened = false;
    for (Engine::GameObject* object : rest)
        object->Destroy();
}

void ExtenderButton::Update()
{
    Hover();
    if (!Clicked())
        return;
    if (IsOpener())
        Open();
    else
        CloseCreators();
}

bool ExtenderButton::Open()
{
    MenuManager* menu = Menu();
    std::vector<Engine::GameObject*> objects = MenuManager::LoadObjects(path, menu->ChoosePauseSpace());
    // Leaves before any button is disabled, so a file without objects does not freeze the current
    // menu.
    if (objects.empty())
        return false;
    created = objects;
    menu->DisableAllButtons();
    MenuManager::InitializeOverlay(objects);
    opened = true;
    return true;
}

bool ExtenderButton::CloseCreators()
{
    ExtenderButton* creator = Creator();
    if (!creator || creator->created.empty())
        return false;
    MenuManager* menu = Menu();
    const std::vector<Engine::GameObject*> closing = std::move(creator->created);
    // The opener forgets its objects first; otherwise its ForgetDeleted would find them and
    // destroy the rest a second time.
    creator->created.clear();
    creator->opened = false;
    for (Engine::GameObject* object : closing)
        object->Destroy();
    // From here on this button may be gone with its object.
    MenuManager::ApplyPendingDeletions();
    // Only the local `menu` is used from here, which is why it was fetched before the deletions.
    menu->pauseSpace = nullptr;
    if (!menu->menuLevels.empty())
        menu->menuLevels.pop_back();
    menu->EnableAllButtons();
    return true;
}

void ExtenderButton::Describe(Engine::PropertyVisitor& visitor)
{
    IButton::Describe(visitor);
    visitor.Value("Path", path);
    visitor.Value("Destroyer", destroyer);
    // Visited after "Destroyer", whose value decides this. A copying visitor gets the name
    // regardless, so a copy does not lose it.
    if (destroyer || visitor.IsCopying())
        visitor.Value("CreatorName", creatorName);
}

} // namespace Game
