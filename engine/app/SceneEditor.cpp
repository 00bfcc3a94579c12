/*
 * Lets a running scene be edited by mouse and keys, and keeps what is needed to undo the edits or
 * write them to the scene file. FrameEnded turns each frame's input into picks, drags and key
 * commands; each of these changes the live objects at once and appends an Edit to a list that Undo
 * pops from the back. Leaving editing turns that list into file changes held in pending, because
 * the objects it points to may not outlive play. Save writes pending first and the current edits
 * after it, so changes reach the file in the order they were made. Every direct write to a local
 * transform is followed by Announce, which passes the new placement on to components and children.
 */
#include "engine/app/SceneEditor.h"

#include "engine/app/Application.h"
#include "engine/app/SceneFileEdits.h"
#include "engine/app/TextOverlay.h"
#include "engine/core/Console.h"
#include "engine/core/KeyCodes.h"
#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DebugLines.h"
#include "engine/graphics/RenderComp.h"
#include "engine/objects/Factory.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LoadingScreen.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SetTransformEvent.h"
#include "engine/objects/Space.h"
#include "engine/objects/TransformComp.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Mesh.h"
#include "engine/window/InputManager.h"
#include "engine/window/WindowManager.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;
const Color Outline{0.55f, 0.8f, 1.0f, 1.0f};
const Color SelectedOutline{1.0f, 0.85f, 0.2f, 1.0f};
const Color NameColor{0.85f, 0.93f, 1.0f, 0.9f};
const Color HelpColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr const char* HelpLines[] = {
    "EDITING   drag: move (Ctrl: 0.1 m grid)   arrows: nudge (Shift: 1 m)   R: turn 15 (Shift: back)",
    "Del: remove   Ctrl+D: duplicate   Ctrl+Z: undo   Ctrl+S: save   F3: play"};

// Spaces that hold on-screen text or the loading screen; without this test the editor would
// outline and pick its own labels.
bool IsToolSpace(const Space& space)
{
    return space.name == TextOverlay::SpaceName || space.name == LoadingScreen::SpaceName;
}

// An object with an empty path cannot be edited, as each edit is stored under its path. Removed
// objects are disabled, so they fail this test too and drop out of both picking and drawing.
bool Editable(const GameObject& object)
{
    return object.IsEnabled() && !SceneFileEdits::PathOf(object).empty();
}

/// The corners of what a render component draws, in world units (its mesh's bounds, or the unit quad).
std::array<Vec2, 4> CornersOf(const RenderComp& component)
{
    Vec2 low{-0.5f, -0.5f};
    Vec2 high{0.5f, 0.5f};
    if (const Mesh* mesh = component.GetMesh().get(); mesh && mesh->HasBounds())
    {
        low = mesh->boundsMin;
        high = mesh->boundsMax;
    }
    // The caller must have checked that the transform is not null. Each corner is scaled, then
    // rotated, then moved: with scale 2, a quarter turn and translation (3, 0), the corner (0.5,
    // 0.5) becomes (1, 1), then (-1, 1), then (2, 1).
    const Transform2D w = component.transform->GetWorldTransform();
    const float c = std::cos(w.rotation);
    const float s = std::sin(w.rotation);
    std::array<Vec2, 4> corners{Vec2{low.x, low.y}, Vec2{high.x, low.y}, Vec2{high.x, high.y}, Vec2{low.x, high.y}};
    for (Vec2& p : corners)
    {
        const float x = p.x * w.scaleX;
        const float y = p.y * w.scaleY;
        p = Vec2{c * x - s * y + w.translateX, s * x + c * y + w.translateY};
    }
    return corners;
}

// Works for corners in either turning order, so a quad mirrored by a negative scale is tested
// correctly as well. A point exactly on an edge's line gives a cross product of 0, which takes no
// side: for the unit quad, (0.5, 0) gives 0 on the right edge and positive values on the other
// three, and counts as inside.
bool Inside(const std::array<Vec2, 4>& corners, Vec2 point)
{
    // A convex quad: the point is on the same side of every edge.
    int sign = 0;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const Vec2 a = corners[i];
        const Vec2 b = corners[(i + 1) % corners.size()];
        const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        const int side = cross > 0.0f ? 1 : (cross < 0.0f ? -1 : 0);
        if (side != 0 && sign != 0 && side != sign)
            return false;
        if (side != 0)
            sign = side;
    }
    return true;
}

/// Every editable object under the point, topmost first (last drawn first), each once.
std::vector<GameObject*> ObjectsUnder(Vec2 point)
{
    // Both loops run backwards, over the spaces and over the components within each, so the front
    // of the result is what the user sees on top.
    std::vector<GameObject*> found;
    const std::vector<Space*>& spaces = Scene::Instance()->spaces;
    for (auto space = spaces.rbegin(); space != spaces.rend(); ++space)
    {
        if (IsToolSpace(**space))
            continue;
        const auto& components = (*space)->renderComponents;
        for (auto it = components.rbegin(); it != components.rend(); ++it)
        {
            RenderComp* component = *it;
            GameObject* object = component->owner;
            // The transform is tested here because CornersOf dereferences it.
            if (!object || !component->transform || !component->IsEnabled() || !Editable(*object))
                continue;
            // An object may own several render components; the search keeps it from being listed
            // twice, which would make Pick's stepping through the list stall on it.
            if (std::find(found.begin(), found.end(), object) == found.end() &&
                Inside(CornersOf(*component), point))
                found.push_back(object);
        }
    }
    return found;
}

/// Tells the object's components, and its children's, where they now stand (bodies follow), and a
/// still transform that it moved.
void Announce(GameObject& object)
{
    // Call it after writing to transform->local. The parent is told before its children, and an
    // object without a transform still passes the call on to them.
    if (TransformComp* transform = object.GetComponent<TransformComp>())
    {
        transform->Moved();
        const SetTransformEvent moved(transform->GetWorldTransform());
        for (Component* component : object.components)
            EventHandler::Instance()->SendTo(moved, component);
    }
    for (GameObject* child : object.children)
        Announce(*child);
}

/// A world displacement as a displacement of the object's local translation.
Vec2 ToLocal(const TransformComp& transform, Vec2 delta)
{
    // Without a parent, local and world axes are the same.
    if (!transform.parent)
        return delta;
    // Undoes the parent's rotation, then its scale; its translation does not matter to a
    // displacement. With a parent turned 90 degrees and scaled by 2, the world step (1, 0) becomes
    // (0, -0.5). An axis with scale 0 gives 0 instead of a division by zero.
    const Transform2D p = transform.parent->GetWorldTransform();
    const float c = std::cos(-p.rotation);
    const float s = std::sin(-p.rotation);
    const float x = c * delta.x - s * delta.y;
    const float y = s * delta.x + c * delta.y;
    return Vec2{p.scaleX != 0.0f ? x / p.scaleX : 0.0f, p.scaleY != 0.0f ? y / p.scaleY : 0.0f};
}

// Rounds to the nearest multiple of Snap: 1.26 becomes 12.6 steps, then 13, then 1.3.
float Snapped(float value)
{
    return std::round(value / SceneEditor::Snap) * SceneEditor::Snap;
}

// Counts up from 2 until no sibling has the name: "Crate" gives "Crate_2", or "Crate_3" if that is
// taken. Copying "Crate_2" gives "Crate_2_2", since an existing suffix is not parsed.
std::string UniqueCopyName(const GameObject& original)
{
    const GameObject* parent = original.owner;
    for (int n = 2;; ++n)
    {
        const std::string name = original.name + "_" + std::to_string(n);
        if (!parent || !parent->FindChild(name))
            return name;
    }
}
} // namespace

SceneEditor::SceneEditor(std::string scenePath) : scenePath(std::move(scenePath)) {}

void SceneEditor::SceneStarted()
{
    if (editing)
        Stop();
    // The lists are cleared after Stop, not before, because Stop moves the edits into pending, and
    // changes meant for the previous scene must not get into a later save.
    edits.clear();
    pending.clear();
    selected = nullptr;
    status.clear();
}

void SceneEditor::FrameEnded(const InputManager& input)
{
    // A modifier let go in this very frame still counts: a quick chord or a drop with Ctrl let go at
    // once is what the hand meant.
    const bool control = input.GetKey(Key::Control) != InputManager::Up;
    const bool shift = input.GetKey(Key::Shift) != InputManager::Up;
    if (input.IsTriggered(Key::Function(3)))
    {
        if (editing)
            Stop();
        else
            Start();
        // The frame that switches the mode handles no other input, so a click or key in it does
        // not edit.
        return;
    }
    if (!editing)
        return;
    const Vec2 mouse = MouseInWorld(input);
    switch (input.GetButton(InputManager::Left))
    {
    case InputManager::Triggered:
        // The comparison is made before Pick overwrites lastPick. Its starting value of 1e30 keeps
        // the first click from counting as a repeat.
        Pick(mouse, std::fabs(mouse.x - lastPick.x) < 1e-3f && std::fabs(mouse.y - lastPick.y) < 1e-3f);
        break;
    case InputManager::Held:
        Drag(mouse, control);
        break;
    case InputManager::Released:
        // One last Drag takes in the mouse position of the release itself. The whole drag then
        // becomes a single edit whose old placement is the one held at the grab, so one undo takes
        // it all back; a drag that ends where it began leaves no edit.
        Drag(mouse, control);
        if (dragging && selected)
        {
            const TransformComp* transform = selected->GetComponent<TransformComp>();
            if (transform && !(transform->local == grabLocal))
                edits.push_back(Edit{Edit::Placed, selected, nullptr, grabLocal, SceneFileEdits::PathOf(*selected)});
        }
        dragging = false;
        break;
    default:
        break;
    }
    const float step = shift ? 10.0f * Nudge : Nudge;
    if (input.IsTriggered(Key::Left))
        MoveBy({-step, 0.0f});
    if (input.IsTriggered(Key::Right))
        MoveBy({step, 0.0f});
    if (input.IsTriggered(Key::Up))
        MoveBy({0.0f, step});
    if (input.IsTriggered(Key::Down))
        MoveBy({0.0f, -step});
    // Plain R turns and is ignored with Ctrl, while D, Z and S act only with it.
    if (!control && input.IsTriggered(Key::Letter('R')))
        TurnBy(shift ? -TurnDegrees : TurnDegrees);
    if (input.IsTriggered(Key::Delete))
        Remove();
    if (control && input.IsTriggered(Key::Letter('D')))
        Duplicate();
    if (control && input.IsTriggered(Key::Letter('Z')))
        Undo();
    if (control && input.IsTriggered(Key::Letter('S')))
        Save();
}

// Each switch set here is set back in Stop; a new one needs its counterpart there.
void SceneEditor::Start()
{
    editing = true;
    Application::Instance()->editing = true;
    DebugLines::Pin(true);
    Platform::Get().ShowCursor(true);
    Console::Out() << "Editing " << Scene::Instance()->currentPath << '\n';
}

// The order matters: ChangeOf reads the live objects, and an edit may refer to an object in
// removed, so all edits are converted before any object is destroyed. Removed objects are kept
// until this point because Undo may still need them.
void SceneEditor::Stop()
{
    // What stays in the file's terms: the objects may change or go once the scene plays on.
    for (const Edit& edit : edits)
        pending.push_back(ChangeOf(edit));
    edits.clear();
    for (GameObject* object : removed)
        object->Destroy();
    removed.clear();
    editing = false;
    dragging = false;
    selected = nullptr;
    Application::Instance()->editing = false;
    DebugLines::Pin(false);
    Platform::Get().ShowCursor(false);
    Console::Out() << "Playing " << Scene::Instance()->currentPath << '\n';
}

// Runs when saving or leaving the mode, not when the edit is made, and hands over the object as it
// stands then. Two nudges of one object therefore give two changes that both carry its final
// placement. A removal needs the path alone.
SceneFileEdits::Change SceneEditor::ChangeOf(const Edit& edit)
{
    switch (edit.kind)
    {
    case Edit::Removed:
        return SceneFileEdits::Removed(edit.path);
    case Edit::Duplicated:
        return SceneFileEdits::Inserted(*edit.object, edit.path);
    case Edit::Placed:
    default:
        return SceneFileEdits::Placed(edit.path, *edit.object);
    }
}

// Without a main camera the mouse position is used unconverted.
Vec2 SceneEditor::MouseInWorld(const InputManager& input) const
{
    const Camera* camera = Scene::Instance()->mainCamera;
    return camera ? camera->ScreenToWorld(input.mousePosition) : input.mousePosition;
}

// With A above B above C, repeated clicks on one spot select A, B, C and then A again. If the
// selected object is not under the point, the topmost is taken; a click on empty ground clears the
// selection.
void SceneEditor::Pick(Vec2 world, bool again)
{
    const std::vector<GameObject*> under = ObjectsUnder(world);
    GameObject* choice = under.empty() ? nullptr : under.front();
    // A second click on the same spot goes one object down.
    if (again && selected)
        if (auto it = std::find(under.begin(), under.end(), selected); it != under.end())
            choice = ++it == under.end() ? under.front() : *it;
    selected = choice;
    lastPick = world;
    Console::Out() << "Selected " << (selected ? selected->name : std::string("nothing")) << " at (" << world.x
                   << ", " << world.y << ")\n";
    // The pick also takes hold of the object. What is stored here serves both Drag, which measures
    // from it, and the edit recorded on release.
    dragging = false;
    if (const TransformComp* transform = selected ? selected->GetComponent<TransformComp>() : nullptr)
    {
        dragging = true;
        grabMouse = world;
        const Transform2D w = transform->GetWorldTransform();
        grabWorld = Vec2{w.translateX, w.translateY};
        grabLocal = transform->local;
    }
}

void SceneEditor::Drag(Vec2 world, bool snap)
{
    TransformComp* transform = dragging && selected ? selected->GetComponent<TransformComp>() : nullptr;
    if (!transform)
        return;
    // Measured from the grab point and not from the last frame, so rounding does not build up.
    // Snapping applies to the object's world position, not to the mouse's path: an object at 1.23
    // dragged by 0.5 aims for 1.73 and lands on 1.7.
    Vec2 target{grabWorld.x + world.x - grabMouse.x, grabWorld.y + world.y - grabMouse.y};
    if (snap)
        target = Vec2{Snapped(target.x), Snapped(target.y)};
    const Vec2 delta = ToLocal(*transform, Vec2{target.x - grabWorld.x, target.y - grabWorld.y});
    Transform2D local = grabLocal;
    local.translateX += delta.x;
    local.translateY += delta.y;
    // A mouse held still, or one moving within the same grid step, sends no events.
    if (local == transform->local)
        return;
    transform->local = local;
    Announce(*selected);
}

// Expects the selected object's transform to be changed already, with its earlier value passed in,
// as MoveBy and TurnBy do.
void SceneEditor::Place(const Transform2D& before)
{
    edits.push_back(Edit{Edit::Placed, selected, nullptr, before, SceneFileEdits::PathOf(*selected)});
    Announce(*selected);
}

void SceneEditor::MoveBy(Vec2 delta)
{
    TransformComp* transform = selected ? selected->GetComponent<TransformComp>() : nullptr;
    if (!transform)
        return;
    const Transform2D before = transform->local;
    // The step is given in world axes, so an arrow key moves the object the same way on screen
    // even under a turned parent.
    const Vec2 local = ToLocal(*transform, delta);
    transform->local.translateX += local.x;
    transform->local.translateY += local.y;
    Place(before);
}

void SceneEditor::TurnBy(float degrees)
{
    TransformComp* transform = selected ? selected->GetComponent<TransformComp>() : nullptr;
    if (!transform)
        return;
    const Transform2D before = transform->local;
    transform->local.rotation += degrees * DegreesToRadians;
    Place(before);
}

void SceneEditor::Remove()
{
    if (!selected)
        return;
    // The path is taken before saveEnabled is switched off, while the object still counts among
    // its siblings. The object is only hidden, which lets Undo bring it back.
    edits.push_back(Edit{Edit::Removed, selected, nullptr, {}, SceneFileEdits::PathOf(*selected)});
    selected->SetEnabled(false);
    // Out of the file's count of same-named siblings from now on, as it will be out of the file.
    selected->saveEnabled = false;
    removed.push_back(selected);
    selected = nullptr;
    dragging = false;
}

void SceneEditor::Duplicate()
{
    if (!selected || !selected->owner)
        return;
    GameObject* copy = selected->CloneObject();
    if (!copy)
        return;
    copy->name = UniqueCopyName(*selected);
    // The copy stands half a metre to the right, so that it is seen apart from its original.
    if (TransformComp* transform = copy->GetComponent<TransformComp>())
        transform->local.translateX += ToLocal(*transform, Vec2{0.5f, 0.0f}).x;
    // The name and the offset are set first, so the copy is initialised where it will stand.
    copy->Initialize();
    Announce(*copy);
    edits.push_back(Edit{Edit::Duplicated, copy, selected, {}, SceneFileEdits::PathOf(*selected)});
    selected = copy;
    dragging = false;
}

void SceneEditor::Undo()
{
    if (edits.empty())
    {
        status = "Nothing to undo since the editing began or the scene was saved";
        return;
    }
    // Taken by value, since pop_back destroys the entry in the list.
    const Edit edit = edits.back();
    edits.pop_back();
    dragging = false;
    switch (edit.kind)
    {
    case Edit::Placed:
        if (TransformComp* transform = edit.object->GetComponent<TransformComp>())
        {
            transform->local = edit.before;
            Announce(*edit.object);
        }
        selected = edit.object;
        break;
    case Edit::Removed:
        edit.object->SetEnabled(true);
        edit.object->saveEnabled = true;
        // Left in this list, the restored object would be destroyed when Stop runs.
        removed.erase(std::remove(removed.begin(), removed.end(), edit.object), removed.end());
        selected = edit.object;
        break;
    case Edit::Duplicated:
        // Edits of the copy made after it was made go with it.
        edits.erase(std::remove_if(edits.begin(), edits.end(),
                                   [&edit](const Edit& e) { return e.object == edit.object; }),
                    edits.end());
        // The copy is destroyed at once, so the selection goes back to the original rather than
        // keeping a pointer to it.
        edit.object->Destroy();
        selected = edit.original;
        break;
    }
}

void SceneEditor::Save()
{
    // The recorded paths belong to the scene that is running, so writing them into another scene's
    // file is refused.
    if (Scene::Instance()->currentPath != scenePath)
    {
        status = "Not saved: the scene running is " + Scene::Instance()->currentPath + ", not " + scenePath;
        Console::Out() << status << '\n';
        return;
    }
    // Works on a copy: if the write fails, pending and edits stay as they were, and the next save
    // tries them all again. After a successful save there is nothing left to undo, though removed
    // objects stay hidden until Stop.
    std::vector<SceneFileEdits::Change> changes = pending;
    for (const Edit& edit : edits)
        changes.push_back(ChangeOf(edit));
    // The file now holds every edit: it is the ground the next edits and saves start from.
    if (SceneFileEdits::Save(scenePath, changes, status))
    {
        pending.clear();
        edits.clear();
    }
    Console::Out() << status << '\n';
}

void SceneEditor::Draw(TextOverlay& overlay) const
{
    if (!editing)
        return;
    const Camera* camera = Scene::Instance()->mainCamera;
    const Window* window = WindowManager::Instance()->mainWindow;
    // Overlay positions have their origin at the window's centre with y pointing up, hence the
    // half sizes. Without a main window, 960 by 540 is assumed.
    const float halfWidth = window ? window->width / 2.0f : 480.0f;
    const float halfHeight = window ? window->height / 2.0f : 270.0f;
    for (Space* space : Scene::Instance()->spaces)
    {
        if (IsToolSpace(*space))
            continue;
        for (RenderComp* component : space->renderComponents)
        {
            GameObject* object = component->owner;
            if (!object || !component->transform || !component->IsEnabled() || !Editable(*object))
                continue;
            const std::array<Vec2, 4> corners = CornersOf(*component);
            const Color color = object == selected ? SelectedOutline : Outline;
            for (size_t i = 0; i < corners.size(); ++i)
                DebugLines::Add(corners[i], corners[(i + 1) % corners.size()], color);
            // Outlines are in world units and need no camera, but a name has to be placed on the
            // screen.
            if (!camera)
                continue;
            const Transform2D w = component->transform->GetWorldTransform();
            const Vec2 at = camera->WorldToScreen(Vec2{w.translateX, w.translateY});
            if (std::fabs(at.x) < halfWidth && std::fabs(at.y) < halfHeight)
            {
                // The width at the 0.8 text scale, used to centre the name on the object's origin;
                // names whose origin is outside the window are skipped.
                const float width = TextOverlay::GlyphWidth * 0.8f * static_cast<float>(object->name.size());
                overlay.AddLine(object->name, Vec2{at.x - width / 2.0f, at.y},
                                object == selected ? SelectedOutline : NameColor, 0.8f);
            }
        }
    }
    // Lines run down from the top left corner, 16 units apart, and the status takes the next free
    // place below the help.
    float y = halfHeight - 12.0f;
    for (const char* line : HelpLines)
    {
        overlay.AddLine(line, Vec2{-halfWidth + 8.0f, y}, HelpColor, 0.9f);
        y -= 16.0f;
    }
    if (!status.empty())
        overlay.AddLine(status, Vec2{-halfWidth + 8.0f, y}, SelectedOutline, 0.9f);
}

} // namespace Engine
