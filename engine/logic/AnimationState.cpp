/*
 * Sets up a sprite animation from stored settings whenever a state is entered, and gives derived
 * states helpers to swap the texture, test for the last frame and ask the machine for another
 * state. Initialize must run first, since it finds the sprite; without one, Enter and ShowTexture
 * do nothing and AtLastFrame is false. Sheet sizes and frame times are checked as they are read,
 * not when they are used.
 */
#include "engine/logic/AnimationState.h"

#include "engine/core/Console.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/StateMachine.h"
#include "engine/objects/GameObject.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"

#include "engine/serialization/CheckedKind.h"
#include <cmath>

namespace Engine
{

namespace
{
/// A number of rows or columns of a sheet, at most SpriteAnimation::MaxCells.
const CheckedKind<uint32_t> Cells([](uint32_t cells)
                                  { return cells <= static_cast<uint32_t>(SpriteAnimation::MaxCells); },
                                  "Animation state",
                                  "a count up to " + std::to_string(SpriteAnimation::MaxCells));

/// Frame times: one that is not a duration reads as 0.
class FrameTimesKind final : public PropertyKind<std::vector<float>>
{
  public:
    void ReadTyped(ISerializer& serializer, const char* key, std::vector<float>& field) const override
    {
        // Read into a copy and swapped in after the check, so the field is not left holding an
        // unchecked time.
        std::vector<float> times = field;
        serializer.ReadFloatList(key, &times);
        // Bad times are replaced, not removed, so later frames keep their index: 0.1, -2, 0.3
        // becomes 0.1, 0, 0.3.
        for (float& t : times)
            if (!std::isfinite(t) || t < 0.0f)
            {
                Console::Out() << "Animation state frame time " << t << " is not a duration: 0 used\n";
                t = 0.0f;
            }
        field.swap(times);
    }
};
const FrameTimesKind FrameTimes;
} // namespace

void AnimationState::Initialize()
{
    // Cleared first, so that no earlier sprite is kept when the machine has no owner.
    sprite = nullptr;
    if (machine && machine->owner)
        sprite = machine->owner->GetComponent<SpriteAnimation>();
}

void AnimationState::ShowTexture(const std::string& path)
{
    if (!sprite)
        return;
    if (auto texture = ResourceReference::Resolve<Texture>(path))
        sprite->SetTexture(texture);
}

bool AnimationState::AtLastFrame() const
{
    // Signed arithmetic matters for an empty list: the last index becomes -1, so index 0 counts as
    // the end, where an unsigned size would wrap to a huge number.
    return sprite &&
           static_cast<int64_t>(sprite->Index) >= static_cast<int64_t>(sprite->Frame_times.size()) - 1;
}

void AnimationState::RequestState(const std::string& stateName) const
{
    if (machine)
        machine->ChangeState(stateName);
}

void AnimationState::Enter()
{
    if (!sprite)
        return;
    if (!textures.empty())
        ShowTexture(textures.front());
    const size_t framesBefore = sprite->Frame_times.size();
    sprite->Looping = loop;
    sprite->Animation_speed = speed;
    sprite->Index = startIndex < framesBefore ? static_cast<int32_t>(startIndex) : 0;
    sprite->Columns = static_cast<int32_t>(cols);
    sprite->Rows = static_cast<int32_t>(rows);
    sprite->Frame_times = frameTimes;
    sprite->Playing = true;
}

void AnimationState::Describe(PropertyVisitor& visitor)
{
    visitor.Value("Anim_tex", textures);
    visitor.Value("Loop", loop);
    visitor.Value("Index", startIndex);
    visitor.Value("Rows", rows, Cells);
    visitor.Value("Cols", cols, Cells);
    visitor.Value("Frames", frameTimes, FrameTimes);
    visitor.Copied(speed);
}

} // namespace Engine
