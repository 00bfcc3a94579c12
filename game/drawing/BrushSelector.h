#pragma once
#include "engine/core/Vec2.h"
#include "engine/logic/LogicComp.h"

#include <array>
#include <string>

namespace Engine
{
class Camera;
class GameObject;
class ObjectDeletedEvent;
class Sprite;
class TransformComp;
} // namespace Engine

namespace Game
{

class BrushCursorEvent;
class BrushManager;

/// The brush icons that replace the mouse cursor. Slot 1 is the cursor and shows the current brush
/// (or a cross where nothing can be drawn); opened with the wheel, slots 0 and 2 show the previous and
/// next brush beside it, each wheel notch rotates the ring by one brush in 0.2 s, and after 1 s without
/// the wheel the ring closes. While open the ring grows to RingScale times its size around the cursor,
/// and the current brush's name shows below it on the left. The icon objects (and the name's) are
/// unsaved children of the root of the selector's object, destroyed at Shutdown. Sizes are in world
/// units once the first Update has run.
class BrushSelector : public Engine::LogicComp
{
    ENGINE_TYPE(Game::BrushSelector, Engine::LogicComp)
  public:
    static constexpr float OpenTime = 0.2f;
    static constexpr float HoldTime = 1.0f;
    static constexpr float RotateTime = 0.2f;
    static constexpr int IconLayer = 200;
    /// How much larger the open ring is than the cursor icon alone.
    static constexpr float RingScale = 1.6f;
    /// The name plate's height as a fraction of the cursor icon's, and its width to height.
    static constexpr float NameHeight = 0.45f;
    static constexpr float NameAspect = 1.6f / 0.36f;

    struct Slot
    {
        Engine::Vec2 offset;
        Engine::GameObject* icon = nullptr;
        Engine::TransformComp* transform = nullptr;
        Engine::Sprite* sprite = nullptr;
        /// The icon texture path shown now (the static path strings of IconTexture), or null.
        const char* shown = nullptr;
    };

    BrushSelector();
    ~BrushSelector() override;

    void Initialize() override;
    void Update() override;
    void Shutdown() override;

    void Open();
    void SetCanDraw(bool value);
    void ShowPressed(int brush);
    void ShowReleased(int brush);
    void RefreshIcons();
    /// Closes at once: every flag false, the timer 0, the side icons hidden.
    void Close();

    /// The icon texture of the brush at that index of the manager's brushes (the cross for none).
    const char* IconTexture(int brush, bool pressed) const;
    /// The name plate texture of a brush kind; null for none.
    static const char* NameTexture(int kind);

    float timer = 0.0f;
    bool open = false;
    bool expanded = false;
    bool holding = false;
    bool rotating = false;
    bool rotateForward = false;
    BrushManager* brushManager = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::Vec2 halfIconSize;
    Engine::Vec2 smallIconSize;
    Engine::Vec2 iconSize{50.0f, 50.0f};
    std::array<Slot, 4> slots;
    /// The current brush's name, shown while the ring is open.
    Slot name;
    /// The ring's growth now (1 closed, RingScale open) about the cursor of this frame.
    float grow = 1.0f;
    Engine::Vec2 ringCentre;

    /// Forgets an icon deleted by anyone else (its space going), so it is never touched again.
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);
    /// Hides every icon while a pause menu is up (the level, and with it this cursor, stands still)
    /// and shows again those that were showing.
    void OnBrushCursor(const BrushCursorEvent& event);
    bool Hidden() const { return hidden; }

  private:
    void SetSizes(Engine::Vec2 size);
    bool hidden = false;
    std::array<bool, 4> shownBeforeHiding{};
    void Show(Slot& slot, int brush, bool pressed);
    void Place(Slot& slot, Engine::Vec2 position, Engine::Vec2 scale);
    void SetAlpha(Slot& slot, float alpha);
    void SetVisible(Slot& slot, bool visible);
    /// The brush index `step` places from the current one, wrapping (0 with one brush, -1 with none).
    int Neighbour(int step) const;
    void Resize();
    void Rotate(Engine::Vec2 cursor);
    void EnsureIcons();
    bool MakeIcon(Slot& slot, const std::string& objectName);
    /// The name plate over the current brush, faded by `alpha` (hidden at 0).
    void ShowName(Engine::Vec2 cursor, float alpha);
};

} // namespace Game
