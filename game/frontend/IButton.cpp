/*
 * Gives menu buttons their shared behaviour: finding the components beside them, fitting them to
 * the view, testing the cursor and showing hover feedback. Initialize looks up the companions,
 * enters the button in the menu manager and converts its authored placement to the camera in use.
 * The base Update then runs Hover, which feeds IsInside to HoverFeedback::Step, applies the
 * direction it returns and picks a sound. Clicked reads the flags Step left behind, so it belongs
 * after Hover in the same update. Deletion events clear the companion pointers, and the code using
 * them accepts null.
 */
#include "game/frontend/IButton.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderComp.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/InputManager.h"
#include "game/frontend/MenuManager.h"

#include <algorithm>
#include <cmath>

namespace Game
{

namespace
{
// A hover factor must be undoable: zero or non-finite factors would lose the button's size.
float CheckedFactor(float value, const char* axis)
{
    // The magnitude is tested, not the sign: -1.2 passes, while 0.0000001 is replaced by 1 because
    // dividing by it would blow the scale up.
    if (std::isfinite(value) && std::fabs(value) > 1e-6f)
        return value;
    Engine::Console::Out() << "Button hover scale " << axis << " " << value << " is unusable: 1 is used\n";
    return 1.0f;
}
} // namespace

// Growing takes two steps inside in a row: the first only arms, the second returns +1. Leaving
// mirrors this: the first step outside disarms, the next returns -1. For inside, inside, outside,
// outside the results are 0, +1, 0, -1. A cursor inside for a single step therefore causes no
// feedback, and +1 and -1 strictly alternate, which lets ApplyFeedback undo exactly what it did.
int HoverFeedback::Step(bool inside)
{
    if (armed)
    {
        if (!grown && inside)
        {
            grown = true;
            return 1;
        }
        armed = inside;
    }
    else
    {
        // The shrink is not called off if the cursor is back by now. `armed` stays false here, so
        // growing again takes two further steps inside.
        if (grown)
        {
            grown = false;
            return -1;
        }
        armed = inside;
    }
    return 0;
}

IButton::~IButton()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
    if (MenuManager::Exists())
        MenuManager::Instance()->RemoveButton(this);
}

MenuManager* IButton::Menu()
{
    return MenuManager::Instance();
}

void IButton::Initialize()
{
    // Without an owner all three companions stay null, and the button then never counts as
    // hovered.
    transform = owner ? owner->GetComponent<Engine::TransformComp>() : nullptr;
    sprite = owner ? owner->GetComponent<Engine::Sprite>(true) : nullptr;
    rigidbody = owner && UsesBody() ? owner->GetComponent<Engine::Rigidbody>() : nullptr;
    Engine::EventHandler* events = Engine::EventHandler::Instance();
    // Initialising twice must not register twice.
    events->Unregister(this, &IButton::OnObjectDeleted);
    events->Register(this, &IButton::OnObjectDeleted);
    MenuManager* menu = Menu();
    menu->AddButton(this);
    menu->SetEnabled(true);
    menu->menuChanged = true;
    PlaceRelativeToCamera();
}

void IButton::Shutdown()
{
    // At exit the menu manager may already be gone: it is never made again just to be left.
    if (MenuManager::Exists())
        MenuManager::Instance()->RemoveButton(this);
}

const Engine::Camera* IButton::ViewCamera() const
{
    Engine::Camera* main = Engine::Scene::Instance()->mainCamera;
    // A space with cameras of its own (a screen-fixed layer over the world) is drawn through them
    // alone, so the button is placed and hit-tested through the same camera.
    const Engine::Space* space = Engine::SpaceOf(this);
    if (!space || space->cameras.empty() || space->cameras.count(main))
        return main;
    return *space->cameras.begin();
}

void IButton::PlaceRelativeToCamera()
{
    const Engine::Camera* camera = ViewCamera();
    if (!transform || !camera || !camera->transform || (!centerCamera && !resize))
        return;
    // Authored values are scaled by the ratio of the views, then moved with the camera. With a
    // view 19.2 wide centred at x 5, an authored x of 2 becomes 19.2 / 9.6 * 2 + 5 = 9, and a
    // width of 1.5 becomes 3. The results overwrite the authored values.
    const Engine::Transform2D& view = camera->transform->local;
    Engine::Transform2D& own = transform->local;
    if (centerCamera)
    {
        own.translateX = view.scaleX / AuthoredViewWidth * own.translateX + view.translateX;
        own.translateY = view.scaleY / AuthoredViewHeight * own.translateY + view.translateY;
    }
    if (resize)
    {
        own.scaleX = view.scaleX / AuthoredViewWidth * own.scaleX;
        own.scaleY = view.scaleY / AuthoredViewHeight * own.scaleY;
    }
}

void IButton::Update()
{
    Hover();
}

bool IButton::IsInside()
{
    if (rigidbody)
    {
        // A Rigidbody component without a physics body is a miss; there is no fall back to the
        // rectangle.
        if (!rigidbody->body)
            return false;
        const Engine::Camera* camera = ViewCamera();
        // Under a camera of its own the button's cursor point differs from the main camera's, so
        // the physics is asked at that point instead of using the menu manager's list.
        if (camera && camera != Engine::Scene::Instance()->mainCamera)
        {
            const auto bodies = Engine::PhysicsManager::Instance()->BodiesAtPoint(MouseWorld());
            return std::find(bodies.begin(), bodies.end(), rigidbody->body) != bodies.end();
        }
        const auto& bodies = Menu()->BodiesUnderMouse();
        return std::find(bodies.begin(), bodies.end(), rigidbody->body) != bodies.end();
    }
    return InsideRectangle(transform, MouseWorld());
}

void IButton::Hover()
{
    // Step must run before Clicked is asked below, since it sets the flags Clicked reads.
    const int direction = hover.Step(IsInside());
    ApplyFeedback(direction, transform, sprite, hoverScale, hoverAlpha);
    // Only a button that shows feedback sounds it: labels and backdrops hover silently.
    if (!ShowsFeedback())
        return;
    // Clicked can already be true in the update that grows the button; the hover sound then wins
    // and the click sound is not played.
    if (direction > 0)
        Menu()->sounds.Hover();
    else if (Clicked())
        Menu()->sounds.Click();
}

bool IButton::ShowsFeedback() const
{
    return hoverAlpha != 0.0f || hoverScale.x != 1.0f || hoverScale.y != 1.0f;
}

bool IButton::Clicked() const
{
    // Both flags are needed: in the step after the cursor leaves, `grown` is still set but `armed`
    // is not, so a press there is no click.
    return hover.armed && hover.grown && LeftPressed();
}

Engine::Vec2 IButton::MouseWorld() const
{
    const Engine::Camera* camera = ViewCamera();
    if (!camera || camera == Engine::Scene::Instance()->mainCamera)
        return Engine::Camera::CursorWorldPoint();
    return camera->ScreenToWorld(Engine::InputManager::Instance()->mousePosition);
}

bool IButton::InsideRectangle(const Engine::TransformComp* transform, Engine::Vec2 point)
{
    if (!transform)
        return false;
    const Engine::Transform2D world = transform->GetWorldTransform();
    // The absolute size lets a mirrored transform work: a scale of -2 at x 5 still covers 4 to 6.
    return std::fabs(point.x - world.translateX) < std::fabs(world.scaleX) / 2.0f &&
           std::fabs(point.y - world.translateY) < std::fabs(world.scaleY) / 2.0f;
}

bool IButton::LeftPressed()
{
    return Engine::InputManager::Instance()->GetButton(Engine::InputManager::Left) ==
           Engine::InputManager::Triggered;
}

void IButton::ApplyFeedback(int direction, Engine::TransformComp* transform, Engine::Sprite* sprite,
                            Engine::Vec2 factor, float alpha)
{
    // The change is relative, so whatever else moves the scale or alpha meanwhile is kept. A scale
    // of 2 with factor 1.2 grows to 2.4 and shrinks back to 2. Both calls of a pair need the same
    // factor and alpha, and the factor must not be zero.
    if (direction == 0)
        return;
    if (transform)
    {
        if (direction > 0)
        {
            transform->local.scaleX *= factor.x;
            transform->local.scaleY *= factor.y;
        }
        else
        {
            transform->local.scaleX /= factor.x;
            transform->local.scaleY /= factor.y;
        }
    }
    if (sprite)
        sprite->Color.a += direction > 0 ? alpha : -alpha;
}

bool IButton::OwnedBy(const Engine::Component* component, const Engine::IBase* object)
{
    return component && (component == object || component->owner == object);
}

void IButton::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    // The button's own deletion needs no forgetting here; its destructor unregisters it.
    if (event.object && event.object != this)
        ForgetDeleted(event.object);
}

void IButton::ForgetDeleted(const Engine::IBase* object)
{
    // OwnedBy reads the component's owner, so this has to run while the companions still exist.
    // Classes with further pointers extend this method and call it too.
    if (OwnedBy(transform, object))
        transform = nullptr;
    if (OwnedBy(sprite, object))
        sprite = nullptr;
    if (OwnedBy(rigidbody, object))
        rigidbody = nullptr;
}

Engine::GameObject* IButton::FindSibling(const std::string& siblingName) const
{
    if (!owner || siblingName.empty())
        return nullptr;
    const Engine::GameObject* parent = owner->owner;
    return parent ? parent->FindChild(siblingName) : nullptr;
}

void IButton::Describe(Engine::PropertyVisitor& visitor)
{
    visitor.Value("Scale", hoverScale);
    visitor.Value("Alpha", hoverAlpha);
    visitor.Value("CenterCamera", centerCamera);
    visitor.Value("ReSize", resize);
}

void IButton::Deserialize(Engine::ISerializer& serializer)
{
    // The values have to be read before they can be checked.
    Component::Deserialize(serializer);
    hoverScale.x = CheckedFactor(hoverScale.x, "x");
    hoverScale.y = CheckedFactor(hoverScale.y, "y");
    // An infinite alpha added and then subtracted would leave NaN in the sprite's colour.
    if (!std::isfinite(hoverAlpha))
        hoverAlpha = 0.0f;
}

} // namespace Game
