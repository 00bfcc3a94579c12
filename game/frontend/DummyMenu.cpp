#include "game/frontend/DummyMenu.h"

#include "engine/graphics/Sprite.h"
#include "engine/resources/ResourceReference.h"
#include "engine/resources/Texture.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/GameObject.h"
#include "game/frontend/LoadButton.h"
#include "game/frontend/MenuManager.h"

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::DummyMenu, Game::MenuManager);

namespace
{
LoadButton* SiblingButton(const Engine::Component& component, const char* siblingName)
{
    const Engine::GameObject* parent = component.owner ? component.owner->owner : nullptr;
    const Engine::GameObject* object = parent ? parent->FindChild(siblingName) : nullptr;
    return object ? object->GetComponent<LoadButton>() : nullptr;
}
} // namespace

DummyMenu::~DummyMenu()
{
    if (MenuManager::Exists() && MenuManager::Instance()->mainMenu == this)
        MenuManager::Instance()->mainMenu = nullptr;
}

void DummyMenu::FindButtons()
{
    continueButton = SiblingButton(*this, "Continue");
    levelButtonOne = SiblingButton(*this, "Zulem1");
    levelButtonTwo = SiblingButton(*this, "Zulem2");
}

void DummyMenu::Initialize()
{
    MenuManager* menu = MenuManager::Instance();
    menu->mainMenu = this;
    FindButtons();
    if (levelButtonOne)
        levelButtonOne->SetEnabled(false);
    if (levelButtonTwo)
        levelButtonTwo->SetEnabled(false);
    if (unlockedCount == -1)
        unlockedCount = static_cast<int32_t>(menu->progress.UnlockedCount());
}

void DummyMenu::Update()
{
    // Looked up each frame: a sibling destroyed since Initialize must not be touched.
    FindButtons();
    // A level button is live only while unlocked and on the menu's first level: closing a sub-menu
    // enables every button, and a locked level must not come alive with them.
    const bool firstLevel = MenuManager::Instance()->menuLevels.size() < 2;
    for (const LoadButton* button : {continueButton, levelButtonOne, levelButtonTwo})
        if (button && button->launching)
            return; // the other buttons stay off while the character leaps into a level
    if (unlockedCount == 0 && continueButton)
        continueButton->path = PrologueScene;
    if (unlockedCount == 1 && continueButton)
        continueButton->path = LevelOneScene;
    if (levelButtonOne)
        levelButtonOne->SetEnabled(firstLevel && unlockedCount >= 1);
    if (levelButtonTwo)
        levelButtonTwo->SetEnabled(firstLevel && unlockedCount >= 2);
    ShowLock(0, levelButtonOne, unlockedCount >= 1);
    ShowLock(1, levelButtonTwo, unlockedCount >= 2);
}

void DummyMenu::ShowLock(size_t level, LoadButton* button, bool unlocked)
{
    if (!button || !button->sprite)
        return;
    Engine::Sprite& sprite = *button->sprite;
    if (!shownTextures[level])
    {
        const auto texture = sprite.Texture.lock();
        ownTextures[level] = texture ? texture->name : std::string();
    }
    // The hint shows only over the menu's first level: a sub-menu covers the buttons.
    const bool firstLevel = MenuManager::Instance()->menuLevels.size() < 2;
    const bool hovered =
        !unlocked && firstLevel && IButton::InsideRectangle(button->transform, button->MouseWorld());
    const char* wanted = unlocked ? ownTextures[level].c_str() : hovered ? HintTextures[level] : LockedTextures[level];
    if (wanted != shownTextures[level])
    {
        if (*wanted)
            sprite.Texture = Engine::ResourceReference::Resolve<Engine::Texture>(wanted);
        shownTextures[level] = wanted;
    }
    const float shade = unlocked || hovered ? 1.0f : LockedShade;
    sprite.Color.r = sprite.Color.g = sprite.Color.b = shade;
}

void DummyMenu::Shutdown()
{
    if (MenuManager::Exists() && MenuManager::Instance()->mainMenu == this)
        MenuManager::Instance()->mainMenu = nullptr;
    unlockedCount = 0;
}

} // namespace Game
