#pragma once
#include "engine/logic/LogicComp.h"

#include <array>

namespace Engine
{
class GameObject;
class ObjectDeletedEvent;
class Sprite;
} // namespace Engine

namespace Game
{

class BrushManager;
class PlayerController;

/// The corner display of a level: the feathers the character holds out of the most it can hold, and
/// the icon of the brush it draws with. Lives on an unsaved object under the main camera's object, so
/// it keeps its place in the view however the camera moves or zooms (positions and sizes are
/// fractions of the view). The character and its brush manager are found by name ("Player") and not
/// owned; textures change only when what they show changes. Its logic update also lets the time trial
/// show the level's time once the end zone is reached (the menu manager stands still then).
class LevelHud : public Engine::LogicComp
{
    ENGINE_TYPE(Game::LevelHud, Engine::LogicComp)
  public:
    static constexpr const char* FeatherTexture = "./data/Textures/Prologue/Feather.png";
    static constexpr int ShownFeathers = 3;
    static constexpr int HudLayer = 165;

    LevelHud();
    ~LevelHud() override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    /// Makes the display under the scene's main camera; null (with a console line) without a camera.
    static LevelHud* Create();
    /// The count texture for `feathers` held ("Hud_Feathers_N.png", N clamped to 0..3).
    static const char* CountTexture(int feathers);
    /// The brush icon for a brush kind; null for none.
    static const char* BrushTexture(int kind);

    /// Shows or hides the whole display (hidden while a menu is open).
    void SetShown(bool shown);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    PlayerController* player = nullptr;
    BrushManager* brushes = nullptr;
    /// Feather icon, count, brush icon.
    std::array<Engine::Sprite*, 3> sprites{};
    int shownFeathers = -1;
    int shownBrush = -2;
    bool shown = true;

  private:
    void FindCharacter();
    void MakePieces();
    void Refresh();
};

} // namespace Game
