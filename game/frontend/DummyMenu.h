#pragma once
#include "engine/logic/LogicComp.h"

#include <array>
#include <cstdint>
#include <string>

namespace Game
{

class LoadButton;

/// The main menu's controller: registers as the menu manager's main menu (logic keeps running while
/// the menu is up, and Escape never resumes) and sets up the sibling buttons "Continue", "Zulem1" and
/// "Zulem2" from the unlocked levels. A locked level button shows a padlock, and under the mouse
/// what opens it ("Finish the Prologue").
class DummyMenu : public Engine::LogicComp
{
    ENGINE_TYPE(Game::DummyMenu, Engine::LogicComp)
  public:
    static constexpr const char* PrologueScene = "./data/Scenes/Prologue.xml";
    static constexpr const char* LevelOneScene = "./data/Scenes/Level1.xml";
    /// A locked level button is drawn this much darker (its tint's red, green and blue).
    static constexpr float LockedShade = 0.4f;
    /// The looks of each level button while shut: with the padlock, and under the mouse.
    static constexpr const char* LockedTextures[2] = {"./data/Textures/Menu/Menu_Level1_Locked.png",
                                                      "./data/Textures/Menu/Menu_Level2_Locked.png"};
    static constexpr const char* HintTextures[2] = {"./data/Textures/Menu/Menu_Level1_Hint.png",
                                                    "./data/Textures/Menu/Menu_Level2_Hint.png"};

    ~DummyMenu() override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    LoadButton* continueButton = nullptr; // not owned
    LoadButton* levelButtonOne = nullptr; // not owned
    LoadButton* levelButtonTwo = nullptr; // not owned
    int32_t unlockedCount = -1;

  private:
    /// A locked level button is shaded dark with its padlock (in full, saying what opens it, under
    /// the mouse), an unlocked one in its own colours and texture.
    void ShowLock(size_t level, LoadButton* button, bool unlocked);
    /// The texture each level button was placed with and the one it shows now (not owned).
    std::array<std::string, 2> ownTextures;
    std::array<const char*, 2> shownTextures{};

  private:
    void FindButtons();
};

} // namespace Game
