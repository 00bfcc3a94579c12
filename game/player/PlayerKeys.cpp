#include "game/player/PlayerKeys.h"

#include "engine/core/Console.h"
#include "engine/serialization/ISerializer.h"
#include "game/player/PlayerFeathers.h"
#include "game/player/PlayerTuning.h"

#include <string>
#include <utility>
#include <vector>

namespace Game
{

void PlayerKeys::Read(Engine::ISerializer& s, PlayerTuning& t, PlayerFeathers& feathers)
{
    s.ReadVec2("Speed", &t.speed);
    s.ReadFloat("MaximumSpeed", &t.maximumSpeed);
    s.ReadVec2("Acceleration", &t.acceleration);
    s.ReadFloat("Break", &t.brake);
    s.ReadFloat("MaxJumpTime", &t.maxJumpTime);
    s.ReadFloat("MaxHeight", &t.maxHeight);
    s.ReadFloat("JumpRegulator", &t.jumpRegulator);
    s.ReadFloat("Impulse", &t.impulse);
    s.ReadFloat("FallingControl", &t.fallingControl);
    s.ReadFloat("ImpulseBreak", &t.impulseBreak);
    s.ReadFloat("ImpulseReductor", &t.impulseReductor);
    s.ReadFloat("MinVelImpulse", &t.minVelImpulse);
    s.ReadFloat("ExtraJumpVel", &t.extraJumpVel);
    s.ReadFloat("AnglePercentage", &t.anglePercentage);
    s.ReadFloat("DyingVelocity", &t.dyingVelocity);
    s.ReadFloat("SlopeSlow", &t.slopeSlow);
    s.ReadFloat("X_NOANGLE", &t.xNoAngle);
    s.ReadFloat("y_NOANGLE", &t.yNoAngle);
    s.ReadFloat("X_ANGLE", &t.xAngle);
    s.ReadFloat("y_ANGLE", &t.yAngle);
    // What the character had gathered when a checkpoint saved it; a level's own file has neither key.
    uint32_t gathered = feathers.Count();
    s.ReadUnsigned("Feathers", &gathered);
    if (gathered > PlayerFeathers::MaxFeathers)
    {
        Engine::Console::Out() << "PlayerController Feathers " << gathered << " is above "
                               << PlayerFeathers::MaxFeathers << ": " << PlayerFeathers::MaxFeathers
                               << " used\n";
        gathered = PlayerFeathers::MaxFeathers;
    }
    feathers.SetCount(gathered);
    std::vector<std::string> names = feathers.TakenNames();
    s.ReadStringList("Taken_feathers", &names);
    feathers.RestoreTakenNames(std::move(names));
    if (t.maxJumpTime < 0.0f)
    {
        Engine::Console::Out() << "PlayerController MaxJumpTime " << t.maxJumpTime
                               << " is negative: 0 used\n";
        t.maxJumpTime = 0.0f;
    }
}

void PlayerKeys::Write(Engine::ISerializer& s, const PlayerTuning& t, const PlayerFeathers& feathers)
{
    s.WriteVec2("Speed", &t.speed);
    s.WriteFloat("MaximumSpeed", &t.maximumSpeed);
    s.WriteVec2("Acceleration", &t.acceleration);
    s.WriteFloat("Break", &t.brake);
    s.WriteFloat("MaxJumpTime", &t.maxJumpTime);
    s.WriteFloat("MaxHeight", &t.maxHeight);
    s.WriteFloat("JumpRegulator", &t.jumpRegulator);
    s.WriteFloat("Impulse", &t.impulse);
    s.WriteFloat("FallingControl", &t.fallingControl);
    s.WriteFloat("ImpulseBreak", &t.impulseBreak);
    s.WriteFloat("ImpulseReductor", &t.impulseReductor);
    s.WriteFloat("MinVelImpulse", &t.minVelImpulse);
    s.WriteFloat("ExtraJumpVel", &t.extraJumpVel);
    s.WriteFloat("AnglePercentage", &t.anglePercentage);
    s.WriteFloat("DyingVelocity", &t.dyingVelocity);
    s.WriteFloat("SlopeSlow", &t.slopeSlow);
    s.WriteFloat("X_NOANGLE", &t.xNoAngle);
    s.WriteFloat("y_NOANGLE", &t.yNoAngle);
    s.WriteFloat("X_ANGLE", &t.xAngle);
    s.WriteFloat("y_ANGLE", &t.yAngle);
    // Written only once there is something to keep, so a level file saved before play stays as it was.
    if (const uint32_t gathered = feathers.Count(); gathered > 0)
        s.WriteUnsigned("Feathers", &gathered);
    if (!feathers.TakenNames().empty())
        s.WriteStringList("Taken_feathers", feathers.TakenNames());
}

void PlayerKeys::Copy(const PlayerTuning& from, PlayerTuning& to)
{
    to = from;
}

} // namespace Game
