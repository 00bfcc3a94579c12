/*
 * Works out each frame where the level camera should aim, then decides how its transform gets
 * there: held still, gliding to a new focus, eased, or locked onto a focus object. The aim feeds
 * on its own value from the frame before, which supplies the aspect, the starting position and the
 * place of the dead zone. Checkpoints form a sorted, linked chain, and three pointers into it mark
 * the stretch in use. Scene objects are only borrowed, so deletion events must clear the pointers
 * to them before the next update.
 */
#include "game/level/CameraController.h"

#include "engine/events/EventHandler.h"
#include "engine/graphics/Camera.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectDeletedEvent.h"
#include "engine/objects/Scene.h"
#include "engine/objects/TransformComp.h"
#include "engine/serialization/ISerializer.h"
#include "engine/window/FrameRateController.h"
#include "game/level/CameraCheckPoint.h"

#include <algorithm>
#include <cmath>

namespace Game
{

ENGINE_REGISTER_CREATOR(Game::CameraController, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Game::CameraController, Engine::TransformComp);
ENGINE_REGISTER_DEPENDENCY(Game::CameraController, Engine::Camera);

namespace
{
// Also compared with squared lengths, where 1e-6 stands for a distance of 0.001.
constexpr float Epsilon = 1e-6f;

// A missing transform yields the default placement, so the maths in ComputeDesired needs no null
// branches.
Engine::Transform2D WorldOf(const Engine::TransformComp* t)
{
    return t ? t->GetWorldTransform() : Engine::Transform2D{};
}

// An empty path, an unknown object or an object without a transform all give null, which the
// callers treat as "not set".
Engine::TransformComp* TransformAt(const std::string& path)
{
    if (path.empty())
        return nullptr;
    Engine::GameObject* object = Engine::Scene::Instance()->FindObject(path);
    return object ? object->GetComponent<Engine::TransformComp>() : nullptr;
}

float FrameTime()
{
    return static_cast<float>(Engine::FrameRateController::Instance()->stepTime);
}

// How far [min, max] sticks out of [zoneMin, zoneMax], per side.
float Push(float min, float max, float zoneMin, float zoneMax)
{
    // The sign gives the direction: [3, 5] against the zone [0, 4] gives 1, and [-2, 1] gives -2.
    // An interval that sticks out on both sides gets the sum, so the two parts partly cancel.
    float push = 0.0f;
    if (max > zoneMax)
        push += max - zoneMax;
    if (min < zoneMin)
        push += min - zoneMin;
    return push;
}

// Shifts a view of half-size `half` centred at `centre` into [regionMin, regionMax].
float Clamp(float centre, float half, float regionMin, float regionMax)
{
    // The lower side is tested second, on the corrected centre, so it wins when the view is larger
    // than the region. With half 5 and the region [-3, 3], a centre of 0 first becomes -2 and then
    // 2, which puts the lower edge on -3.
    if (centre + half > regionMax)
        centre += regionMax - (centre + half);
    if (centre - half < regionMin)
        centre += regionMin - (centre - half);
    return centre;
}

// The focus pointers refer to the placement inside a transform, so they are matched by the address
// of that member and not by the component itself.
void ObjectDeleted(CameraController& controller, const Engine::ObjectDeletedEvent& event)
{
    auto* gone = dynamic_cast<Engine::TransformComp*>(event.object);
    if (!gone)
        return;
    // A focus object that goes away leaves the blend with the camera's own aim.
    if (controller.focusTo == &gone->local)
        controller.focusTo = &controller.desired;
    if (controller.focusFrom == &gone->local)
        controller.focusFrom = &controller.desired;
    if (controller.target == gone)
        controller.target = nullptr;
    if (controller.smallBox == gone)
        controller.smallBox = nullptr;
    if (controller.transform == gone)
        controller.transform = nullptr;
}
} // namespace

// Subscribed for the object's whole life and not just between Initialize and Shutdown; the
// destructor ends it.
CameraController::CameraController()
{
    Engine::EventHandler::Instance()->Register(this, &CameraController::OnFocus);
    Engine::EventHandler::Instance()->Register(this, &CameraController::OnObjectDeleted);
}

CameraController::~CameraController()
{
    Engine::EventHandler::Instance()->UnregisterAll(this);
    // Clears the back pointers so that a checkpoint outliving this controller does not reach into
    // freed memory. One that has since been given another controller keeps it.
    for (CameraCheckPoint* c : checkpoints)
        if (c->controller == this)
            c->controller = nullptr;
}

void CameraController::Initialize()
{
    target = TransformAt(targetPath);
    smallBox = TransformAt(smallBoxPath);
    transform = owner ? owner->GetComponent<Engine::TransformComp>() : nullptr;
    camera = owner ? owner->GetComponent<Engine::Camera>() : nullptr;
    // The camera's starting size matters beyond the first frame: ComputeDesired carries its width
    // to height ratio on from one aim to the next.
    if (camera)
        desired = camera->gameStartTransform;
    focusTo = focusFrom = &desired;
    mode = 0;
    pendingMode = 0;
}

void CameraController::Shutdown()
{
    for (CameraCheckPoint* c : checkpoints)
        if (c->controller == this)
            c->controller = nullptr;
    // The three segment pointers refer to the same checkpoints as the list, so they are dropped
    // together with it.
    checkpoints.clear();
    previousCheckpoint = currentCheckpoint = followingCheckpoint = nullptr;
}

void CameraController::Update()
{
    // Runs before the early returns, so the segment and the aim keep up with the target during
    // free camera and glides. A glide that starts or ends at `desired` therefore follows a live
    // value.
    ComputeDesired();
    if (freeCamera)
        return;
    if (focusing)
    {
        FocusBlend();
        return;
    }
    if (!target || !transform)
        return;
    Engine::Transform2D& placement = transform->local;
    if (mode == 0)
    {
        // The size is taken at once, while the position closes half of the remaining gap per
        // update: a gap of 8 becomes 4, then 2, then 1.
        placement.scaleX = desired.scaleX;
        placement.scaleY = desired.scaleY;
        placement.translateX += (desired.translateX - placement.translateX) * 0.5f;
        placement.translateY += (desired.translateY - placement.translateY) * 0.5f;
    }
    else if (mode == 1)
    {
        // Locked onto the focus object, moving with it; the size stays as the glide left it.
        placement.translateX = focusTo->translateX;
        placement.translateY = focusTo->translateY;
    }
}

void CameraController::ComputeDesired()
{
    // Holds on the first frame and again after the current checkpoint was removed: the walk
    // restarts at the front of the chain.
    if (!currentCheckpoint && !checkpoints.empty())
    {
        currentCheckpoint = checkpoints.front();
        if (checkpoints.size() > 1)
        {
            currentCheckpoint->next = checkpoints[1];
            checkpoints[1]->prev = currentCheckpoint;
        }
        if (smallBox)
        {
            smallBox->local.translateX = currentCheckpoint->offsetFactor.x;
            smallBox->local.translateY = currentCheckpoint->offsetFactor.y;
        }
        boxTimer = 1.0f;
    }
    if (!followingCheckpoint && currentCheckpoint && currentCheckpoint->next)
        followingCheckpoint = currentCheckpoint->next;

    const Engine::Transform2D a = WorldOf(currentCheckpoint ? currentCheckpoint->box : nullptr);
    const Engine::Transform2D b = WorldOf(followingCheckpoint ? followingCheckpoint->box : nullptr);
    const Engine::Transform2D p = WorldOf(target);

    // Progress of the target along the segment between the two boxes.
    const float dx = b.translateX - a.translateX;
    const float dy = b.translateY - a.translateY;
    const float length2 = dx * dx + dy * dy;
    // Dot product with the segment, compared with its squared length to avoid a square root. With
    // boxes at (0, 0) and (10, 0) and the target at (4, 3), it is 40 of 100, so t is 0.4.
    const float projection = dx * (p.translateX - a.translateX) + dy * (p.translateY - a.translateY);
    float t = 0.0f;
    // Boxes at the same spot count as already passed, which also keeps the division below away
    // from zero.
    if (std::fabs(length2) <= Epsilon || projection > length2)
        t = 1.0f;
    else if (projection < 0.0f)
        t = 0.0f;
    else
        t = projection / length2;

    // The framing region and the view size that keeps the camera's aspect.
    float regionX = 0.0f, regionY = 0.0f, regionW = 1.0f, regionH = 1.0f;
    float w = 1.0f, h = 1.0f;
    float workX = 0.0f, workY = 0.0f;
    if (currentCheckpoint)
    {
        float aw = a.scaleX, ah = a.scaleY;
        if (currentCheckpoint->setSizeX)
            aw *= currentCheckpoint->sizeFactor.x;
        if (currentCheckpoint->setSizeY)
            ah *= currentCheckpoint->sizeFactor.y;
        regionX = a.translateX;
        regionY = a.translateY;
        regionW = aw;
        regionH = ah;
        if (followingCheckpoint)
        {
            float bw = b.scaleX, bh = b.scaleY;
            if (followingCheckpoint->setSizeX)
                bw *= followingCheckpoint->sizeFactor.x;
            if (followingCheckpoint->setSizeY)
                bh *= followingCheckpoint->sizeFactor.y;
            // The current checkpoint's curve shapes the whole stretch up to the next box, for
            // position and size alike.
            const CameraCheckPoint::LerpFunction lerp = currentCheckpoint->lerp;
            regionX = lerp(a.translateX, b.translateX, t);
            regionY = lerp(a.translateY, b.translateY, t);
            regionW = lerp(aw, bw, t);
            regionH = lerp(ah, bh, t);
        }
        // The height drives the view and the width follows from the aspect of the last aim: 16 by
        // 9 with a region height of 18 gives a width of 32.
        h = regionH;
        const float aspect = std::fabs(desired.scaleY) > Epsilon ? desired.scaleX / desired.scaleY : 1.0f;
        w = aspect * h;
        // Starts from the last aim, so the view rests until the dead zone or the region moves it.
        workX = desired.translateX;
        workY = desired.translateY;
    }

    // Segment change: at most one step back or forward per frame.
    if (previousCheckpoint && t <= 0.0f)
    {
        // The region above was blended from the old pair; the new pair frames the view from the
        // next frame on. Order matters, as each pointer is read before it is overwritten: with A,
        // B, C as previous, current and following, the pair becomes A and B.
        followingCheckpoint = currentCheckpoint;
        currentCheckpoint = previousCheckpoint;
        previousCheckpoint = currentCheckpoint->prev;
        if (smallBox)
        {
            smallBox->local.translateX = currentCheckpoint->offsetFactor.x;
            smallBox->local.translateY = currentCheckpoint->offsetFactor.y;
        }
        movingBack = true;
        boxTimer = 0.0f;
    }
    else if (followingCheckpoint && t >= 1.0f)
    {
        CameraCheckPoint* after = followingCheckpoint->next;
        // At a corner the target can be past this segment without having started along the next.
        // With the following box at (10, 0), the one after it at (10, 10) and the target at (12,
        // -1), the product is -10 and the pair stays.
        bool ahead = true;
        if (after)
        {
            // Measured with the boxes' local translations; a missing box counts as the origin.
            const Engine::Transform2D nb = after->box ? after->box->local : Engine::Transform2D{};
            const Engine::Transform2D fb =
                followingCheckpoint->box ? followingCheckpoint->box->local : Engine::Transform2D{};
            ahead = (nb.translateX - fb.translateX) * (p.translateX - fb.translateX) +
                        (nb.translateY - fb.translateY) * (p.translateY - fb.translateY) >=
                    0.0f;
        }
        if (!after || ahead)
        {
            if (after)
            {
                previousCheckpoint = currentCheckpoint;
                currentCheckpoint = followingCheckpoint;
                followingCheckpoint = after;
                if (smallBox)
                {
                    smallBox->local.translateX = currentCheckpoint->offsetFactor.x;
                    smallBox->local.translateY = currentCheckpoint->offsetFactor.y;
                }
            }
            movingBack = false;
            boxTimer = 0.0f;
        }
    }

    // Dead zone: the view is pushed so that the target stays inside the small box.
    if (target && smallBox)
    {
        float ox = smallBox->local.translateX;
        float oy = smallBox->local.translateY;
        // The checkpoint just left: after a step back it is the following one, after a step
        // forward the previous one. The dead zone's offset blends from there to the current
        // checkpoint's.
        CameraCheckPoint* source = movingBack ? followingCheckpoint : previousCheckpoint;
        if (source && currentCheckpoint)
        {
            boxTimer += FrameTime();
            // With a bbTime of 2, half a second gives 0.25. A bbTime of zero or less jumps
            // straight to the current offset.
            const float u = source->bbTime > 0.0f ? std::min(boxTimer / source->bbTime, 1.0f) : 1.0f;
            ox = source->lerp(source->offsetFactor.x, currentCheckpoint->offsetFactor.x, u);
            oy = source->lerp(source->offsetFactor.y, currentCheckpoint->offsetFactor.y, u);
        }
        const float c = std::cos(desired.rotation);
        const float s = std::sin(desired.rotation);
        // Offsets are fractions of the view: 0.25 in a view 16 wide is 4 units. The zone is placed
        // on the last aim, turned by its rotation.
        const float lx = ox * desired.scaleX;
        const float ly = oy * desired.scaleY;
        const float zoneX = desired.translateX + c * lx - s * ly;
        const float zoneY = desired.translateY + s * lx + c * ly;
        const float zoneHalfW = std::fabs(smallBox->local.scaleX * desired.scaleX) / 2.0f;
        const float zoneHalfH = std::fabs(smallBox->local.scaleY * desired.scaleY) / 2.0f;
        const float targetHalfW = std::fabs(p.scaleX) / 2.0f;
        const float targetHalfH = std::fabs(p.scaleY) / 2.0f;
        const float pushX = Push(p.translateX - targetHalfW, p.translateX + targetHalfW, zoneX - zoneHalfW,
                                 zoneX + zoneHalfW);
        const float pushY = Push(p.translateY - targetHalfH, p.translateY + targetHalfH, zoneY - zoneHalfH,
                                 zoneY + zoneHalfH);
        if (std::fabs(pushX * pushX + pushY * pushY) > Epsilon)
        {
            // The push factor scales the correction: at 0.5, an overshoot of 4 moves the view by
            // 2.
            workX += pushFactor * pushX;
            workY += pushFactor * pushY;
        }
    }

    // Clamping comes last, so the region wins over the dead zone when both cannot be met.
    workX = Clamp(workX, w / 2.0f, regionX - regionW / 2.0f, regionX + regionW / 2.0f);
    workY = Clamp(workY, h / 2.0f, regionY - regionH / 2.0f, regionY + regionH / 2.0f);
    desired = {workX, workY, w, h, 0.0f};
}

void CameraController::FocusBlend()
{
    focusTimer += FrameTime();
    // Tested before the division below, so a duration of zero ends the glide at once. This frame
    // places nothing; the next Update goes on in the new mode.
    if (focusTimer >= focusDuration)
    {
        focusTimer = 0.0f;
        mode = pendingMode;
        focusing = false;
        return;
    }
    if (!transform)
        return;
    const float s = focusTimer / focusDuration;
    Engine::Transform2D& placement = transform->local;
    // Both ends are read through their pointers on every frame, so the glide follows objects that
    // move meanwhile.
    placement.translateX = focusFrom->translateX + (focusTo->translateX - focusFrom->translateX) * s;
    placement.translateY = focusFrom->translateY + (focusTo->translateY - focusFrom->translateY) * s;
    placement.scaleY = focusFrom->scaleY + (focusTo->scaleY - focusFrom->scaleY) * s;
    // Only the height is blended. The width comes from the aim's aspect, so the focus object's own
    // proportions do not stretch the picture.
    const float aspect = std::fabs(desired.scaleY) > Epsilon ? desired.scaleX / desired.scaleY : 1.0f;
    placement.scaleX = aspect * placement.scaleY;
}

void CameraController::OnFocus(const FocusEvent& event)
{
    focusDuration = event.lerpTime;
    focusing = true;
    pendingMode = event.mode;
    if (event.mode == 1)
    {
        // Entering starts from whatever was aimed at before, which may be another focus object.
        // Leaving runs from the given point back to the live aim. Without a point, `desired` takes
        // its place.
        focusFrom = focusTo;
        focusTo = event.point ? event.point : &desired;
    }
    else
    {
        focusTo = &desired;
        focusFrom = event.point ? event.point : &desired;
    }
}

void CameraController::OnObjectDeleted(const Engine::ObjectDeletedEvent& event)
{
    ObjectDeleted(*this, event);
}

void CameraController::AddCheckpoint(CameraCheckPoint* checkpoint)
{
    if (!checkpoint)
        return;
    checkpoints.push_back(checkpoint);
    // Sorting after each addition keeps the links right whatever order the checkpoints arrive in.
    SortCheckpoints();
}

void CameraController::SortCheckpoints()
{
    std::stable_sort(checkpoints.begin(), checkpoints.end(),
                     [](const CameraCheckPoint* x, const CameraCheckPoint* y)
                     {
                         if (x->sequenceOrder != y->sequenceOrder)
                             return x->sequenceOrder < y->sequenceOrder;
                         // With equal sequence orders the layout decides, from left to right; a
                         // checkpoint without a transform counts as x = 0.
                         const float xx = x->transform ? x->transform->local.translateX : 0.0f;
                         const float yx = y->transform ? y->transform->local.translateX : 0.0f;
                         return xx < yx;
                     });
    // Repeats of one pointer sit side by side here and collapse, or a checkpoint would be linked
    // to itself.
    checkpoints.erase(std::unique(checkpoints.begin(), checkpoints.end()), checkpoints.end());
    for (size_t i = 0; i < checkpoints.size(); ++i)
    {
        checkpoints[i]->prev = i > 0 ? checkpoints[i - 1] : nullptr;
        checkpoints[i]->next = i + 1 < checkpoints.size() ? checkpoints[i + 1] : nullptr;
    }
}

void CameraController::RemoveCheckpoint(CameraCheckPoint* c)
{
    if (!c)
        return;
    std::erase(checkpoints, c);
    CameraCheckPoint* before = c->prev;
    CameraCheckPoint* after = c->next;
    // The neighbours are joined only if both still point at this checkpoint; otherwise just the
    // link that does is cut.
    if (before && before->next == c)
    {
        before->next = nullptr;
        if (after && after->prev == c)
        {
            before->next = after;
            after->prev = before;
        }
    }
    else if (after && after->prev == c)
        after->prev = nullptr;
    c->prev = c->next = nullptr;
    // No segment role may keep the removed checkpoint. ComputeDesired refills an empty current
    // from the front of the chain and an empty following from the current one's next.
    if (previousCheckpoint == c)
        previousCheckpoint = nullptr;
    if (currentCheckpoint == c)
        currentCheckpoint = nullptr;
    if (followingCheckpoint == c)
        followingCheckpoint = nullptr;
}

// Covers settings only; the target and the small box are looked up again from their paths by
// Initialize.
void CameraController::Describe(Engine::PropertyVisitor& visitor)
{
    visitor.Value("Target_path", targetPath);
    visitor.Value("Small_bounding_box", smallBoxPath);
    visitor.Value("Camera_push_factor", pushFactor);
    visitor.Value(Engine::PropertyKey("Camera_center_factor").KeptForFile(), centerFactor);
    visitor.Value("Debug_lines", debugLines);
}

} // namespace Game
