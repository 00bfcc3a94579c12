/*
 * Runs a ring of brush icons around the mouse cursor as a small state machine, stepped once per
 * Update. The flags open, expanded and holding select the phase (opening, holding with turns,
 * closing), and one shared timer measures whichever phase runs, so it goes back to 0 at each
 * change. Update first refreshes the sizes and the ring centre, then sets grow before it places
 * icons, because Place reads both. A turn writes the chosen index straight into the manager's
 * currentBrush, from which the textures are picked. Slots can be empty, so the helpers test their
 * pointers first.
 */
#include "game/drawing/BrushSelector.h"
#include "engine/core/Error.h"

#include "game/drawing/BrushCursorEvent.h"

#include "engine/core/Console.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/Factory.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "engine/window/FrameRateController.h"
#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"
#include "game/drawing/BrushManager.h"
#include "game/drawing/IBrush.h"

#include <algorithm>
#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::BrushSelector, Engine::LogicManager);

namespace
{
constexpr const char* IconMesh = "./data/Meshes/Basic.mesh";
constexpr const char* IconProgram = "./data/Shaders/Texture_modulation.program";
// Put on a new icon until Show picks a real texture, and also the fallback for a brush kind
// without an icon.
constexpr const char* BlankTexture = "./data/Textures/Basic.png";

Engine::Vec2 Lerp(Engine::Vec2 a, Engine::Vec2 b, float f)
{
    return a + (b - a) * f;
}
} // namespace

// The handler is given this object's address here, so the destructor must unregister it before the
// memory goes.
BrushSelector::BrushSelector()
{
    Engine::EventHandler::Instance()->Register(this, &BrushSelector::OnObjectDeleted);
    Engine::EventHandler::Instance()->Register(this, &BrushSelector::OnBrushCursor);
}

void BrushSelector::OnBrushCursor(const BrushCursorEvent& event)
{
    // Equal values mean a real change: shown with hidden set, or not shown with hidden clear. A
    // repeated hide has to stop here, or it would record the already disabled icons as their
    // earlier state and the next show would bring none back.
    if (event.shown != hidden)
        return;
    hidden = !event.shown;
    for (size_t i = 0; i < slots.size(); ++i)
    {
        Engine::Sprite* sprite = slots[i].sprite;
        if (!sprite)
            continue;
        if (hidden)
        {
            // Remembered per slot, since the side icons are normally disabled while the ring is
            // closed and must stay so afterwards.
            shownBeforeHiding[i] = sprite->IsEnabled();
            sprite->SetEnabled(false);
        }
        else
            sprite->SetEnabled(shownBeforeHiding[i]);
    }
}

BrushSelector::~BrushSelector()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
}

void BrushSelector::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    // The deleted object may be the icon or one of its two components; whichever goes first, the
    // whole slot is emptied so that no half-valid slot remains. The offset stays, as it belongs to
    // the place in the ring.
    for (Slot* each : {&slots[0], &slots[1], &slots[2], &slots[3], &name})
        if (Slot& slot = *each;
            event.object == slot.icon || event.object == slot.sprite || event.object == slot.transform)
        {
            slot.icon = nullptr;
            slot.transform = nullptr;
            slot.sprite = nullptr;
            slot.shown = nullptr;
        }
}

// Takes an index into the manager's list, not a kind; a missing manager or an index out of range,
// such as -1, gives the cross. The paths returned are string literals, which outlive the call, so
// Slot::shown can keep the bare pointer.
const char* BrushSelector::IconTexture(int brush, bool pressed) const
{
    const IBrush* found = brushManager && brush >= 0 && brush < static_cast<int>(brushManager->brushes.size())
                              ? brushManager->brushes[static_cast<size_t>(brush)].get()
                              : nullptr;
    if (!found)
        return pressed ? "./data/Textures/UI/UI_CrossClick.png" : "./data/Textures/UI/UI_Cross.png";
    switch (found->kind)
    {
    case RigidKind:
        return pressed ? "./data/Textures/UI/UI_RigidClick.png" : "./data/Textures/UI/UI_Rigid.png";
    case ChainKind:
        return pressed ? "./data/Textures/UI/UI_ChainClick.png" : "./data/Textures/UI/UI_Chain.png";
    case BouncyKind:
        return pressed ? "./data/Textures/UI/UI_BouncyClick.png" : "./data/Textures/UI/UI_Bouncy.png";
    default:
        return BlankTexture;
    }
}

const char* BrushSelector::NameTexture(int kind)
{
    switch (kind)
    {
    case RigidKind:
        return "./data/Textures/Menu/Brush_Rigid.png";
    case ChainKind:
        return "./data/Textures/Menu/Brush_Chain.png";
    case BouncyKind:
        return "./data/Textures/Menu/Brush_Bouncy.png";
    default:
        return nullptr;
    }
}

// The offsets put slots 0, 1 and 2 on one line through the cursor, with the spare slot 3 one step
// beyond slot 0. For a size of 50 by 50 they are (-25, 25), (0, 0), (25, -25) and (-50, 50).
// Rotate relies on these equal steps.
void BrushSelector::SetSizes(Engine::Vec2 size)
{
    iconSize = size;
    smallIconSize = size * 0.45f;
    halfIconSize = size * 0.5f;
    const Engine::Vec2 h = halfIconSize;
    slots[0].offset = {-h.y, h.x};
    slots[1].offset = {0.0f, 0.0f};
    slots[2].offset = {h.y, -h.x};
    slots[3].offset = {-2.0f * h.y, 2.0f * h.x};
}

void BrushSelector::Initialize()
{
    // Starting sizes, so that MakeIcon has a scale to give; Resize replaces them once a camera is
    // found.
    SetSizes({50.0f, 50.0f});
    camera = Engine::Scene::Instance()->mainCamera;
    EnsureIcons();
    RefreshIcons();
}

// Fills only the slots that have no icon, so a repeated call makes no duplicates. The first
// failure ends the attempt and leaves the remaining slots empty.
void BrushSelector::EnsureIcons()
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].icon)
        {
            if (!MakeIcon(slots[i], "Icon_" + std::to_string(i)))
                return;
            SetVisible(slots[i], i == 1);
        }
    if (!name.icon && MakeIcon(name, "Icon_Name"))
        SetVisible(name, false);
}

// The slot is written only after everything has succeeded, so a failure leaves it as it was.
// Returns false without a root to hang the icon on.
bool BrushSelector::MakeIcon(Slot& slot, const std::string& objectName)
{
    Engine::GameObject* root = owner ? owner->GetRoot() : nullptr;
    if (!root)
        return false;
    Engine::Factory* factory = Engine::Factory::Instance();
    Engine::GameObject* icon = nullptr;
    try
    {
        icon = factory->CreateGameObject("");
        if (!icon)
            return false;
        icon->saveEnabled = false;
        auto* transform = factory->AddComponent<Engine::TransformComp>(icon);
        auto* sprite = factory->AddComponent<Engine::Sprite>(icon);
        if (!transform || !sprite)
            throw Engine::IncompleteObject("icon components missing");
        transform->local = Engine::Transform2D{};
        transform->local.scaleX = iconSize.x;
        transform->local.scaleY = iconSize.y;
        sprite->Color = {1, 1, 1, 1};
        sprite->mesh = Engine::ResourceReference::Resolve<Engine::Mesh>(IconMesh);
        sprite->ProgramShader = Engine::ResourceReference::Resolve<Engine::ProgramShader>(IconProgram);
        sprite->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(BlankTexture);
        sprite->Z_Order = IconLayer;
    }
    catch (const Engine::Error& problem)
    {
        Engine::Console::Out() << "Brush icon not created: " << problem.what() << '\n';
        // The icon has not been attached to the root yet, so it has to be destroyed here.
        factory->DestroyNow(icon);
        return false;
    }
    root->AddChild(icon);
    icon->name = objectName;
    icon->Initialize();
    slot.icon = icon;
    slot.transform = icon->GetComponent<Engine::TransformComp>();
    slot.sprite = icon->GetComponent<Engine::Sprite>();
    return true;
}

void BrushSelector::Shutdown()
{
    for (Slot* each : {&slots[0], &slots[1], &slots[2], &slots[3], &name})
    {
        Slot& slot = *each;
        if (slot.icon)
            slot.icon->Destroy();
        slot.icon = nullptr;
        slot.transform = nullptr;
        slot.sprite = nullptr;
        slot.shown = nullptr;
    }
}

// The second modulo brings a negative remainder back into range: with 3 brushes, current 0 and
// step -1, -1 % 3 is -1, and (-1 + 3) % 3 is 2. An empty list must return early, as the modulo
// would divide by zero.
int BrushSelector::Neighbour(int step) const
{
    if (!brushManager || brushManager->brushes.empty())
        return -1;
    const int count = static_cast<int>(brushManager->brushes.size());
    return ((brushManager->currentBrush + step) % count + count) % count;
}

void BrushSelector::Show(Slot& slot, int brush, bool pressed)
{
    // The comparison below is between pointers, not text. An expired texture is resolved again
    // even if the path is unchanged.
    const char* path = IconTexture(brush, pressed);
    // Shown every frame while drawing: the texture is looked up only when the icon changes.
    if (!slot.sprite || (path == slot.shown && !slot.sprite->Texture.expired()))
        return;
    slot.sprite->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(path);
    slot.shown = path;
}

// Callers pass positions and sizes as for a closed ring, and grow is applied here. With the cursor
// at x 100, an offset of 25 and grow 1.6 the icon lands at 140, while an icon on the cursor stays
// put.
void BrushSelector::Place(Slot& slot, Engine::Vec2 position, Engine::Vec2 scale)
{
    if (!slot.transform)
        return;
    // The open ring grows about the cursor: offsets and sizes alike.
    const Engine::Vec2 at = ringCentre + (position - ringCentre) * grow;
    slot.transform->local.translateX = at.x;
    slot.transform->local.translateY = at.y;
    slot.transform->local.scaleX = scale.x * grow;
    slot.transform->local.scaleY = scale.y * grow;
}

void BrushSelector::SetAlpha(Slot& slot, float alpha)
{
    if (slot.sprite)
        slot.sprite->Color.a = alpha;
}

void BrushSelector::SetVisible(Slot& slot, bool visible)
{
    if (slot.sprite)
        slot.sprite->SetEnabled(visible);
}

void BrushSelector::RefreshIcons()
{
    if (!brushManager || brushManager->brushes.empty())
    {
        SetVisible(slots[1], true);
        Show(slots[1], -1, false);
        return;
    }
    SetVisible(slots[1], true);
    Show(slots[1], brushManager->currentBrush, false);
    // With two brushes both sides show the same other one: from current 0, steps -1 and 1 both
    // wrap to 1.
    Show(slots[0], Neighbour(-1), false);
    Show(slots[2], Neighbour(1), false);
}

// Skips the closing animation. A turn cut short keeps its new brush, because currentBrush changed
// when the turn began; the slots are not swapped, so their textures wait for the next Show or
// RefreshIcons.
void BrushSelector::Close()
{
    open = expanded = holding = rotating = rotateForward = false;
    timer = 0.0f;
    SetVisible(slots[0], false);
    SetVisible(slots[2], false);
    SetVisible(slots[3], false);
    SetVisible(name, false);
    grow = 1.0f;
}

void BrushSelector::ShowName(Engine::Vec2 cursor, float alpha)
{
    const IBrush* current = brushManager && brushManager->currentBrush >= 0 &&
                                    brushManager->currentBrush < static_cast<int>(brushManager->brushes.size())
                                ? brushManager->brushes[static_cast<size_t>(brushManager->currentBrush)].get()
                                : nullptr;
    const char* path = current ? NameTexture(current->kind) : nullptr;
    // Written as a negated test so that a NaN alpha hides the plate too.
    if (!name.sprite || !path || !(alpha > 0.0f))
    {
        SetVisible(name, false);
        return;
    }
    if (path != name.shown || name.sprite->Texture.expired())
    {
        name.sprite->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(path);
        name.shown = path;
    }
    // Below the cursor icon, ending left of it: the quarter of the ring the side icons leave free.
    const Engine::Vec2 size{iconSize.y * NameHeight * NameAspect, iconSize.y * NameHeight};
    // For an icon of 50 by 50 the plate is about 100 wide and 22.5 high, centred at (-55, -30)
    // from the cursor, which puts its right edge 5 left of it. Place then enlarges this with the
    // ring.
    Place(name, cursor + Engine::Vec2{-size.x * 0.5f - iconSize.x * 0.1f, -iconSize.y * 0.6f}, size);
    SetAlpha(name, alpha);
    SetVisible(name, true);
}

// Refusing drops an open ring at once but leaves currentBrush alone, so allowing again brings the
// same brush back.
void BrushSelector::SetCanDraw(bool value)
{
    if (value)
    {
        RefreshIcons();
        return;
    }
    Close();
    Show(slots[1], -1, false);
}

void BrushSelector::ShowPressed(int brush)
{
    Show(slots[1], brush, true);
}

void BrushSelector::ShowReleased(int brush)
{
    Show(slots[1], brush, false);
}

// Calling this on an open ring does not restart the timer or change the phase.
void BrushSelector::Open()
{
    // The timer starts the opening from nothing; the closing step leaves a frame's time in it.
    if (!open)
        timer = 0.0f;
    open = true;
    SetVisible(slots[0], true);
    SetVisible(slots[2], true);
    for (const size_t i : {size_t(0), size_t(2), size_t(3)})
        Place(slots[i],
              {slots[i].transform ? slots[i].transform->local.translateX : 0.0f,
               slots[i].transform ? slots[i].transform->local.translateY : 0.0f},
              smallIconSize);
}

// Measures the icon size through the first child of the root that has a camera; without one the
// previous sizes stay.
void BrushSelector::Resize()
{
    const Engine::GameObject* root = owner ? owner->GetRoot() : nullptr;
    const Engine::Camera* view = nullptr;
    if (root)
        for (const Engine::GameObject* child : root->children)
            if ((view = child->GetComponent<Engine::Camera>()))
                break;
    if (!view || !view->transform)
        return;
    const Engine::Transform2D eye = view->transform->GetWorldTransform();
    const Engine::Vec2 corner = view->ScreenToWorld({50.0f, 50.0f});
    const Engine::Window* window = Engine::WindowManager::Instance()->mainWindow;
    // Scales with the window: a width of 1920 gives a ratio of 2, and no window leaves it at 1.
    const float widthRatio = window ? window->width / 960.0f : 1.0f;
    const Engine::Vec2 size = (corner - Engine::Vec2{eye.translateX, eye.translateY}) * widthRatio;
    // A NaN or infinite size would spread into the offsets and transforms, so the last good sizes
    // are kept.
    if (!std::isfinite(size.x) || !std::isfinite(size.y))
        return;
    SetSizes(size);
    // These scales leave out grow; the Place calls later in the same Update put it back for the
    // slots they move.
    for (const size_t i : {size_t(0), size_t(2), size_t(3)})
        if (slots[i].transform)
        {
            slots[i].transform->local.scaleX = smallIconSize.x;
            slots[i].transform->local.scaleY = smallIconSize.y;
        }
    if (slots[1].transform)
    {
        slots[1].transform->local.scaleX = iconSize.x;
        slots[1].transform->local.scaleY = iconSize.y;
    }
}

// Slides the icons one step along the line, then renames the slots to match. Forward with 50 by 50
// icons, delta is (-25, 25): slot 2 reaches the cursor, slot 1 takes slot 0's place, slot 0 fades
// out beyond it, and the spare comes from (50, -50) to (25, -25) while fading in. Backward mirrors
// this.
void BrushSelector::Rotate(Engine::Vec2 cursor)
{
    const float f = std::min(1.0f, timer / RotateTime);
    const Engine::Vec2 delta =
        rotateForward ? slots[0].offset - slots[1].offset : slots[1].offset - slots[0].offset;
    const Engine::Vec2 spareFrom =
        rotateForward ? Engine::Vec2{-slots[3].offset.x, -slots[3].offset.y} : slots[3].offset;
    const size_t entering = rotateForward ? 2 : 0;
    const size_t leaving = rotateForward ? 0 : 2;
    for (size_t i = 0; i < 3; ++i)
    {
        Engine::Vec2 scale = smallIconSize;
        if (i == entering)
            scale = Lerp(smallIconSize, iconSize, f);
        else if (i == 1)
            scale = Lerp(iconSize, smallIconSize, f);
        Place(slots[i], cursor + slots[i].offset + delta * f, scale);
    }
    Place(slots[3], cursor + spareFrom + delta * f, smallIconSize);
    SetAlpha(slots[3], f);
    SetAlpha(slots[leaving], 1.0f - f);
    if (timer < RotateTime)
        return;
    rotating = false;
    timer = 0.0f;
    // Offsets are not swapped: they describe the place, while the other four fields travel with
    // the icon. After the swaps each icon's slot offset equals where it stopped, so nothing jumps
    // on the next frame.
    auto swapRecord = [this](size_t to, size_t from)
    {
        std::swap(slots[to].icon, slots[from].icon);
        std::swap(slots[to].transform, slots[from].transform);
        std::swap(slots[to].sprite, slots[from].sprite);
        std::swap(slots[to].shown, slots[from].shown);
    };
    if (rotateForward)
    {
        // 0 <- 1, 1 <- 2, 2 <- 3, 3 <- old 0.
        swapRecord(0, 1);
        swapRecord(1, 2);
        swapRecord(2, 3);
    }
    else
    {
        // 2 <- 1, 1 <- 0, 0 <- 3, 3 <- old 2.
        swapRecord(2, 1);
        swapRecord(1, 0);
        swapRecord(0, 3);
    }
    // The spare now holds the icon that faded out; the next notch gives it a new texture.
    SetVisible(slots[3], false);
    SetAlpha(slots[0], 1.0f);
    SetAlpha(slots[1], 1.0f);
    SetAlpha(slots[2], 1.0f);
}

void BrushSelector::Update()
{
    Resize();
    const Engine::Vec2 cursor = Engine::Camera::CursorWorldPoint();
    const float wheel = Engine::InputManager::Instance()->wheel;
    // Must precede any Place call this frame, as the growth is measured from this point.
    ringCentre = cursor;
    if (!open)
    {
        grow = 1.0f;
        Place(slots[1], cursor, iconSize);
        SetVisible(name, false);
        return;
    }
    if (!expanded)
    {
        const float f = std::min(1.0f, timer / OpenTime);
        // Halfway through, at 0.1 s, f is 0.5 and grow is 1.3.
        grow = 1.0f + (RingScale - 1.0f) * f;
        ShowName(cursor, f);
        for (const size_t i : {size_t(0), size_t(1), size_t(2)})
            Place(slots[i], cursor + slots[i].offset * f, i == 1 ? iconSize : smallIconSize);
        SetAlpha(slots[0], f);
        SetAlpha(slots[2], f);
        if (timer >= OpenTime)
        {
            expanded = holding = true;
            timer = 0.0f;
        }
    }
    else if (holding)
    {
        grow = RingScale;
        ShowName(cursor, 1.0f);
        // Tested before the wheel, so notches during a turn are ignored and one turn ends before
        // another starts.
        if (rotating)
            Rotate(cursor);
        else if (wheel != 0.0f && brushManager && !brushManager->brushes.empty())
        {
            rotateForward = wheel > 0.0f;
            rotating = true;
            // The spare is chosen before currentBrush moves. With 3 brushes and current 0, a
            // forward notch shows brush 2 in the spare and makes brush 1 current, so brush 2 ends
            // up as its next neighbour.
            Show(slots[3], Neighbour(rotateForward ? 2 : -2), false);
            brushManager->currentBrush = Neighbour(rotateForward ? 1 : -1);
            SetAlpha(slots[3], 0.0f);
            SetVisible(slots[3], true);
            timer = 0.0f;
        }
        else if (timer < HoldTime)
        {
            for (const size_t i : {size_t(0), size_t(1), size_t(2)})
                Place(slots[i], cursor + slots[i].offset, i == 1 ? iconSize : smallIconSize);
        }
        else
        {
            holding = false;
            timer = 0.0f;
        }
    }
    else
    {
        // Plays the opening backwards. The wheel is not read here, so the ring closes fully before
        // it can turn again.
        const float f = std::min(1.0f, timer / OpenTime);
        grow = RingScale - (RingScale - 1.0f) * f;
        ShowName(cursor, 1.0f - f);
        for (const size_t i : {size_t(0), size_t(1), size_t(2)})
            Place(slots[i], cursor + slots[i].offset * (1.0f - f), i == 1 ? iconSize : smallIconSize);
        SetAlpha(slots[0], 1.0f - f);
        SetAlpha(slots[2], 1.0f - f);
        if (timer >= OpenTime)
        {
            SetVisible(slots[0], false);
            SetVisible(slots[2], false);
            SetVisible(name, false);
            grow = 1.0f;
            open = expanded = holding = false;
            timer = 0.0f;
        }
    }
    // Not reached while closed because of the early return, so the timer stands still until the
    // ring opens.
    timer += static_cast<float>(Engine::FrameRateController::Instance()->stepTime);
}

} // namespace Game
