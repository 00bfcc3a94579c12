#pragma once
#include "engine/core/Vec2.h"
#include "engine/objects/Component.h"

#include <string>

namespace Engine
{
class Camera;
class GameObject;
class ObjectDeletedEvent;
class Rigidbody;
class Sprite;
class TransformComp;
} // namespace Engine

namespace Game
{

class MenuManager;

/// Hover feedback of one object: it grows one frame after the cursor enters and shrinks one frame
/// after it leaves. `armed`: the cursor was inside at the previous test; `grown`: the feedback shows.
struct HoverFeedback
{
    bool armed = false;
    bool grown = false;
    /// Advances the feedback; returns +1 when it should grow now, -1 when it should shrink, else 0.
    int Step(bool inside);
};

/// Base of every menu button: registers with the menu manager (which updates it while paused),
/// places itself relative to the main camera, and supplies hover feedback and the definition of a
/// click (feedback showing and the left button pressed this frame). Companions are the owner's and
/// are not owned; any of them may be null.
class IButton : public Engine::Component
{
    ENGINE_TYPE(Game::IButton, Engine::Component)
  public:
    void Describe(Engine::PropertyVisitor& visitor) override;
    void Deserialize(Engine::ISerializer& serializer) override;
    /// Views are authored for a 9.6 x 5.4 camera.
    static constexpr float AuthoredViewWidth = 9.6f;
    static constexpr float AuthoredViewHeight = 5.4f;

    ~IButton() override;
    void Initialize() override;
    void Shutdown() override;
    /// Called by the menu manager while the button is enabled and the manager is paused.
    virtual void Update();

    /// The hover test of the button itself (its body when it uses one, else its rectangle).
    void Hover();
    bool IsInside();
    bool Clicked() const;
    bool Grown() const { return hover.grown; }
    /// The hover changes the button's look (a scale or an alpha other than none).
    bool ShowsFeedback() const;

    /// The camera that shows this button: the one of its space's cameras that is the scene's main
    /// camera, else the first of them; the main camera when the space has none. May be null.
    const Engine::Camera* ViewCamera() const;
    /// The cursor in the coordinates of the button's space, through its view camera.
    Engine::Vec2 MouseWorld() const;
    /// Strictly inside the transform's world rectangle.
    static bool InsideRectangle(const Engine::TransformComp* transform, Engine::Vec2 point);
    static bool LeftPressed();
    /// Grows (direction +1) or shrinks (-1) a transform's scale by `factor` and a sprite's alpha by `alpha`.
    static void ApplyFeedback(int direction, Engine::TransformComp* transform, Engine::Sprite* sprite,
                              Engine::Vec2 factor, float alpha);
    /// Companions that belong to an object about to be deleted are let go (ForgetDeleted).
    void OnObjectDeleted(const Engine::ObjectDeletedEvent& event);
    /// True when the component sits on that object (or is it).
    static bool OwnedBy(const Engine::Component* component, const Engine::IBase* object);
    /// A sibling (a child of this object's parent) by name, or null.
    Engine::GameObject* FindSibling(const std::string& siblingName) const;
    static MenuManager* Menu();

    Engine::Vec2 hoverScale{1.2f, 1.2f};
    float hoverAlpha = 70.0f;
    bool centerCamera = false;
    bool resize = false;
    HoverFeedback hover;
    Engine::TransformComp* transform = nullptr;
    Engine::Rigidbody* rigidbody = nullptr;
    Engine::Sprite* sprite = nullptr;

  protected:
    /// Drops every pointer to a companion of `object`, which is about to be deleted.
    virtual void ForgetDeleted(const Engine::IBase* object);
    /// Whether the hover test uses the object's body (classes that test rectangles answer false).
    virtual bool UsesBody() const { return true; }

  private:
    void PlaceRelativeToCamera();
};

} // namespace Game
