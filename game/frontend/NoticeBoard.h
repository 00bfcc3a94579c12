#pragma once
#include "engine/logic/LogicComp.h"

#include <array>

namespace Engine
{
class ObjectDeletedEvent;
class Sprite;
} // namespace Engine

namespace Game
{

class BrushManager;
class ContraptionKeys;
class FeatherPuff;
class PlayerController;

/// What the game tells the player over a level or the sandbox, on an unsaved object under the main
/// camera's object (places and sizes are fractions of the view): a banner naming a brush just
/// picked up and how it is used (once per pick-up: brushes held when the scene starts are not news),
/// a short line when F12, F5 or F9 saved or brought back something, and a dark veil that closes when
/// the character dies (where a puff of its feathers bursts) and opens again when the scene starts
/// after a respawn. Every timer runs on the
/// frame time the logic reads, so nothing moves while the game is paused. The character, its brush
/// manager and the sandbox's save keys are found once and not owned.
class NoticeBoard : public Engine::LogicComp
{
    ENGINE_TYPE(Game::NoticeBoard, Engine::LogicComp)
  public:
    static constexpr int BoardLayer = 166;
    static constexpr int VeilLayer = 164;
    static constexpr float BannerSeconds = 4.0f;
    static constexpr float LineSeconds = 1.6f;
    static constexpr float FadeInSeconds = 0.25f;
    static constexpr float FadeOutSeconds = 0.5f;
    /// The veil's darkness at a death, and how long it takes to open after a respawn.
    static constexpr float DeathVeil = 0.65f;
    static constexpr float VeilSeconds = 0.6f;

    enum Piece : size_t
    {
        Banner,
        Line,
        Veil,
        PieceCount
    };

    NoticeBoard();
    ~NoticeBoard() override;
    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    /// Makes the board under the scene's main camera; `veiled` starts it with the veil closed (the
    /// scene follows a respawn). Null without a main camera.
    static NoticeBoard* Create(bool veiled);
    /// The banner texture for a brush kind picked up; null for none.
    static const char* PickUpTexture(int kind);

    /// Shows `texture` on the banner or the line piece for `seconds`.
    void Show(Piece piece, const char* texture, float seconds);
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);

    PlayerController* player = nullptr;
    BrushManager* brushes = nullptr;
    ContraptionKeys* keys = nullptr;
    std::array<Engine::Sprite*, PieceCount> sprites{};
    /// Seconds left and seconds shown in all, for the banner and the line.
    std::array<float, 2> left{};
    std::array<float, 2> length{};
    float veil = 0.0f;
    /// What was last seen: brush kinds held (bit per kind), screenshots, saves and loads, a death.
    unsigned heldBrushes = 0;
    unsigned screenshots = 0;
    unsigned saves = 0;
    unsigned loads = 0;
    bool dying = false;
    /// Deaths seen (each puff's seed counts them) and the last puff while it lasts.
    unsigned deaths = 0;
    FeatherPuff* puff = nullptr;

  private:
    void FindCompanions();
    void MakePieces();
    unsigned HeldBrushes() const;
    void Watch();
    void PuffAtCharacter();
    void Animate(float dt);
};

} // namespace Game
