/*
 * Applies a state's stored animation settings to the sprite of the machine's owner and gives
 * derived states helpers for textures, the last frame and state changes. Initialize has to find
 * the sprite before Enter can copy texture, speed and frame times into it; without a sprite these
 * steps do nothing. Deserialize checks values before they reach the fields, and Clone carries the
 * settings to a copy.
 */
#include "game/player/AnimationState.h"

#include "engine/core/Console.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/logic/StateMachine.h"
#include "engine/objects/GameObject.h"
#include "engine/resources/ResourceReference.h"
#include "engine/serialization/ISerializer.h"
#include "game/player/PlayerController.h"

#include <cmath>

namespace Game
{

namespace
{
void ReadCells(Engine::ISerializer& serializer, const char* key, uint32_t& field)
{
    // Starts from the current value, so a read that stores nothing leaves the field as it was. The
    // limit itself is accepted; anything above it is reported and dropped, which also bounds the
    // later casts to int32_t.
    uint32_t value = field;
    serializer.ReadUnsigned(key, &value);
    if (value <= static_cast<uint32_t>(Engine::SpriteAnimation::MaxCells))
        field = value;
    else
        Engine::Console::Out() << "Animation state " << key << " " << value << " is above "
                               << Engine::SpriteAnimation::MaxCells << ": kept " << field << '\n';
}
} // namespace

void AnimationState::Initialize()
{
    // Cleared first, so initialising without a machine or owner does not keep an old pointer.
    sprite = nullptr;
    if (machine && machine->owner)
        sprite = machine->owner->GetComponent<Engine::SpriteAnimation>();
}

PlayerController* AnimationState::MachinePlayer() const
{
    if (!machine || !machine->owner)
        return nullptr;
    // Looked up on each call instead of stored, so no player pointer can go stale here.
    return machine->owner->GetComponent<PlayerController>();
}

void AnimationState::ShowTexture(const std::string& path)
{
    if (!sprite)
        return;
    // A path that does not resolve leaves the current texture on the sprite.
    if (auto texture = Engine::ResourceReference::Resolve<Engine::Texture>(path))
        sprite->SetTexture(texture);
}

void AnimationState::ShowFeatherTexture()
{
    // The list needs exactly four entries, one for each feather count from 0 to 3. Any other count
    // changes nothing; a negative one would turn into a huge index in the cast and fail the size
    // test.
    if (textures.size() != 4)
        return;
    if (const PlayerController* player = MachinePlayer(); player && static_cast<size_t>(player->FeatherCount()) < textures.size())
        ShowTexture(textures[static_cast<size_t>(player->FeatherCount())]);
}

bool AnimationState::AtLastFrame() const
{
    // Signed arithmetic matters for an empty list: 0 - 1 is -1, so index 0 counts as the end,
    // whereas an unsigned size would wrap and never be reached. With four frames, index 3 is the
    // last.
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

Engine::IState* AnimationState::Clone() const
{
    auto* copy = dynamic_cast<AnimationState*>(IState::Clone());
    if (!copy)
        return nullptr;
    // A setting added to the class needs a line here as well. The sprite is not among them, since
    // Initialize finds it through the machine's owner.
    copy->textures = textures;
    copy->loop = loop;
    copy->speed = speed;
    copy->startIndex = startIndex;
    copy->rows = rows;
    copy->cols = cols;
    copy->frameTimes = frameTimes;
    return copy;
}

void AnimationState::Deserialize(Engine::ISerializer& serializer)
{
    serializer.ReadStringList("Anim_tex", &textures);
    serializer.ReadBool("Loop", &loop);
    serializer.ReadUnsigned("Index", &startIndex);
    ReadCells(serializer, "Rows", rows);
    ReadCells(serializer, "Cols", cols);
    std::vector<float> times = frameTimes;
    serializer.ReadFloatList("Frames", &times);
    // NaN needs the isfinite test, because NaN < 0 is false. A time of -0.5 becomes 0, and the
    // entry stays so that the frame count does not change.
    for (float& t : times)
        if (!std::isfinite(t) || t < 0.0f)
        {
            Engine::Console::Out() << "Animation state frame time " << t << " is not a duration: 0 used\n";
            t = 0.0f;
        }
    frameTimes.swap(times);
}

void AnimationState::Serialize(Engine::ISerializer& serializer)
{
    // The keys have to match those in Deserialize, or a saved value is not found again.
    serializer.WriteStringList("Anim_tex", textures);
    serializer.WriteBool("Loop", &loop);
    serializer.WriteUnsigned("Index", &startIndex);
    serializer.WriteUnsigned("Rows", &rows);
    serializer.WriteUnsigned("Cols", &cols);
    serializer.WriteFloatList("Frames", frameTimes);
}

} // namespace Game
