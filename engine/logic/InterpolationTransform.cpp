/*
 * Plays keyframes by running time through the segment from current to next, and picks a new pair
 * once time passes the segment's maxTime. Without a rigid body, Update writes the blended pose
 * into the transform; with one, it sets velocities and leaves the movement to the physics step.
 * Initialize places the body at the first frame and prepares the first wait, so the frames must be
 * read before it. A segment's duration comes from the frame it leaves, not from the one it
 * approaches.
 */
#include "engine/logic/InterpolationTransform.h"

#include "engine/core/Console.h"
#include "engine/logic/LogicManager.h"
#include "engine/objects/CreatorTable.h"
#include "engine/objects/DependencySystem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"
#include "engine/serialization/ISerializer.h"
#include "engine/serialization/PropertyReader.h"
#include "engine/serialization/PropertyWriter.h"
#include "engine/window/FrameRateController.h"

#include "engine/serialization/CheckedKind.h"
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine
{

namespace
{
/// A segment must last: a zero or negative duration would divide every blend and velocity by it.
const CheckedKind<float> Duration([](float time) { return time > 0.0f; }, "InterpolationTransform",
                                  "a duration");
} // namespace

ENGINE_REGISTER_CREATOR(Engine::InterpolationTransform, Engine::LogicManager);
ENGINE_REGISTER_DEPENDENCY(Engine::InterpolationTransform, Engine::TransformComp);

namespace
{
float Blend(float a, float b, float s)
{
    return a + (b - a) * s;
}
} // namespace

void InterpolationTransform::Initialize()
{
    transform = owner ? owner->GetComponent<TransformComp>() : nullptr;
    rigidbody = owner ? owner->GetComponent<Rigidbody>() : nullptr;
    if (rigidbody && rigidbody->body)
        if (World* world = PhysicsManager::WorldIfAny())
            world->SetBodyType(rigidbody->body, b2_kinematicBody);
    if (!frames.empty())
    {
        delay = frames[0].delay;
        // Starting from maxTime instead of 0 shortens the first wait: with maxTime 1 and delay 3
        // two seconds remain, and with delay 0.5 there is no wait.
        delayTimer = frames[0].maxTime;
        restartDelay = true;
        time = frames[0].startTime;
        // The cycle starts again at the first frame, so the body does too: a platform saved half-way
        // (a checkpoint) would otherwise drive its whole path from there, a little further off after
        // each reload.
        if (rigidbody && rigidbody->body)
            if (World* world = PhysicsManager::WorldIfAny())
                world->SetBodyTransform(rigidbody->body,
                                        {frames[0].transform.translateX, frames[0].transform.translateY},
                                        frames[0].transform.rotation);
    }
}

// A kinematic body keeps its velocity until it is set again, so Update calls this while it waits
// and when a single run is over; otherwise the body would drift off its path.
void InterpolationTransform::StopBody()
{
    if (rigidbody && rigidbody->body)
    {
        rigidbody->body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        rigidbody->body->SetAngularVelocity(0.0f);
    }
}

void InterpolationTransform::Update()
{
    const int32_t n = static_cast<int32_t>(frames.size());
    if (n < 2)
        return;
    // The component may have left its owner since Initialize, so the cached pointer is only
    // compared here, not followed. Once it is null, the transform is written instead.
    if (rigidbody && (!owner || owner->GetComponent<Rigidbody>() != rigidbody))
        rigidbody = nullptr;
    // Indices set by code or left from a longer list never reach past the frames.
    current = std::clamp(current, 0, n - 1);
    next = std::clamp(next, 0, n - 1);
    const float frameTime = static_cast<float>(FrameRateController::Instance()->stepTime);

    if (time > frames[current].maxTime)
    {
        time = frames[current].maxTime;
        delay = frames[current].delay;
        // The frame just reached becomes current. With three frames and pingPong the pairs run
        // 0-1, 1-2, 2-1, 1-0, 0-1; without it they run 0-1, 1-2, 0-1, with a jump from the last
        // frame to the first.
        int32_t b = next;
        if (b == n - 1)
        {
            if (!pingPong)
            {
                b = 0;
                // The jump back needs the body placed directly, as the velocities set below only
                // carry it along a segment.
                if (rigidbody && rigidbody->body)
                    if (World* world = PhysicsManager::WorldIfAny())
                        world->SetBodyTransform(
                            rigidbody->body, {frames[0].transform.translateX, frames[0].transform.translateY},
                            frames[0].transform.rotation);
            }
            else
                reversing = true;
        }
        else if (b == 0)
            reversing = false;
        current = b;
        next = std::clamp(reversing ? b - 1 : b + 1, 0, n - 1);
        // Time beyond maxTime is dropped, not carried over. The exact 0 also lets the comparison
        // with startTime below start the wait for frames whose startTime is 0.
        time = 0.0f;
    }

    // The direction first turns on reaching the last frame, so a single run ends there. Without
    // pingPong it does not turn, and playOnce has no effect.
    if (reversing && playOnce)
    {
        StopBody();
        return;
    }

    const Keyframe& from = frames[current];
    const Keyframe& to = frames[next];
    if (time == from.startTime || time == from.maxTime)
    {
        if (delayTimer < delay)
        {
            delayTimer += frameTime;
            StopBody();
            return;
        }
        // Emptied after the wait, so that the next stop lasts its full delay.
        if (restartDelay)
            delayTimer = 0.0f;
    }

    // Times past maxTime were dealt with above, so s does not exceed 1.
    const float s = time / from.maxTime;
    if (rigidbody && rigidbody->body)
    {
        // The keyframes' time moves by the update's share of the simulation clock, the body by one
        // physics step: the speed is scaled by their ratio (1 when the update is one step).
        const double share = FrameRateController::Instance()->stepTime / FrameRateController::StepTime;
        // A ratio that is zero, negative or not finite counts as 1. Otherwise 10 units over a
        // maxTime of 2 give a speed of 5, and an update worth half a physics step halves it to
        // 2.5.
        const float k = share > 0.0 && std::isfinite(share) ? static_cast<float>(share) : 1.0f;
        const b2Vec2 v((to.transform.translateX - from.transform.translateX) / from.maxTime * k,
                       (to.transform.translateY - from.transform.translateY) / from.maxTime * k);
        // The plain difference, not the shorter way round: going from 0.1 to 6.2 turns by 6.1.
        const float w = (to.transform.rotation - from.transform.rotation) / from.maxTime * k;
        // Box2D gets no infinite or NaN velocity; the body keeps the one it had.
        if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(w))
        {
            // Woken only when there is movement to make, so a body at rest may fall asleep.
            if (v.x != 0.0f || v.y != 0.0f || w != 0.0f)
                rigidbody->body->SetAwake(true);
            rigidbody->body->SetLinearVelocity(v);
            rigidbody->body->SetAngularVelocity(w);
        }
    }
    else if (transform)
    {
        Transform2D& t = transform->local;
        t.translateX = Blend(from.transform.translateX, to.transform.translateX, s);
        t.translateY = Blend(from.transform.translateY, to.transform.translateY, s);
        t.scaleX = Blend(from.transform.scaleX, to.transform.scaleX, s);
        t.scaleY = Blend(from.transform.scaleY, to.transform.scaleY, s);
        t.rotation = Blend(from.transform.rotation, to.transform.rotation, s);
    }
    // Advanced after use, so a segment entered at time 0 first shows its starting keyframe
    // exactly.
    time += frameTime;
}

void InterpolationTransform::Describe(PropertyVisitor& visitor)
{
    static const MemberProperty<InterpolationTransform> keyframes(&InterpolationTransform::ReadFrames,
                                                                  &InterpolationTransform::WriteFrames,
                                                                  &InterpolationTransform::CopyFrames);
    visitor.Value("PingPong", pingPong);
    visitor.Value("PlayOnce", playOnce);
    visitor.Custom("Frames", *this, keyframes);
}

// Used by both ReadFrames and WriteFrames, which keeps their keys and order the same.
void InterpolationTransform::DescribeFrame(PropertyVisitor& visitor, Keyframe& frame)
{
    visitor.Value("Transform", frame.transform);
    visitor.Value(PropertyKey("LerpMode").KeptForFile(), frame.lerpMode);
    visitor.Value("Delay", frame.delay);
    visitor.Value("MaxTime", frame.maxTime, Duration);
    visitor.Value("StartTime", frame.startTime);
}

void InterpolationTransform::ReadFrames(ISerializer& serializer, const char* key)
{
    ISerializer* group = serializer.GetChild(key);
    if (!group)
        return;
    for (ISerializer* node = group->GetChild(nullptr); node; node = node->GetNextSibling())
    {
        if (frames.size() >= MaxFrames)
        {
            Console::Out() << "InterpolationTransform keeps at most " << MaxFrames
                           << " frames: the rest ignored\n";
            break;
        }
        // A new Keyframe for every node, so no value carries over from the one before.
        Keyframe frame;
        PropertyReader reader(*node);
        DescribeFrame(reader, frame);
        frames.push_back(frame);
    }
}

void InterpolationTransform::WriteFrames(ISerializer& serializer, const char* key)
{
    ISerializer* group = serializer.CreateChild(key);
    for (size_t i = 0; i < frames.size(); ++i)
    {
        // Gives Frame0, Frame1 and so on. ReadFrames goes by the order of the nodes and does not
        // look at these names.
        const std::string frameKey = "Frame" + std::to_string(i);
        ISerializer* node = group->CreateChild(frameKey.c_str());
        PropertyWriter writer(*node);
        DescribeFrame(writer, frames[i]);
        group->CloseChild(node);
    }
    serializer.CloseChild(group);
}

// Only the list is taken over; current, next and the timers are not, so a copy plays from its own
// start.
void InterpolationTransform::CopyFrames(const InterpolationTransform& from)
{
    frames = from.frames;
}

} // namespace Engine
