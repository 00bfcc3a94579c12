#pragma once
#include "engine/logic/LogicComp.h"

#include <cstdint>

namespace Game
{

class LoadButton;

/// The main menu's controller: registers as the menu manager's main menu (logic keeps running while
/// the menu is up, and Escape never resumes) and sets up the sibling buttons "Continue", "Zulem1" and
/// "Zulem2" from the unlocked levels.
class DummyMenu : public Engine::LogicComp
{
    ENGINE_TYPE(Game::DummyMenu, Engine::LogicComp)
  public:
    static constexpr const char* PrologueScene = "./data/Scenes/Prologue.xml";
    static constexpr const char* LevelOneScene = "./data/Scenes/Level1.xml";
    /// A locked level button is drawn this much darker (its tint's red, green and blue).
    static constexpr float LockedShade = 0.4f;

    ~DummyMenu() override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;
    Engine::Component* CloneComponent() override;

    LoadButton* continueButton = nullptr; // not owned
    LoadButton* levelButtonOne = nullptr; // not owned
    LoadButton* levelButtonTwo = nullptr; // not owned
    int32_t unlockedCount = -1;

  private:
    /// A locked level button is shaded dark, an unlocked one in its own colours.
    static void ShowLock(LoadButton* button, bool unlocked);

  private:
    void FindButtons();
};

} // namespace Game
