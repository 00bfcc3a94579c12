/*
 * Hands out the names held in the type records of the animation state classes, by reference and
 * without copying. Each name is read from the class's own record, so there is no second spelling
 * here that could drift from the one the class is registered under.
 */
#include "game/player/PlayerStateNames.h"

#include "game/player/PlayerAnimBeginLevel.h"
#include "game/player/PlayerAnimCelebration.h"
#include "game/player/PlayerAnimDanceIdle.h"
#include "game/player/PlayerAnimDanceJump.h"
#include "game/player/PlayerAnimDanceRun.h"
#include "game/player/PlayerAnimDie.h"
#include "game/player/PlayerAnimIdle.h"
#include "game/player/PlayerAnimJump.h"
#include "game/player/PlayerAnimRun.h"

namespace Game::PlayerStateNames
{
// The reference leads into a static member of the state class, so callers may hold it beyond the
// call.
const std::string& Idle()
{
    return PlayerAnimIdle::typeRecord.name;
}
const std::string& Run()
{
    return PlayerAnimRun::typeRecord.name;
}
const std::string& Jump()
{
    return PlayerAnimJump::typeRecord.name;
}
const std::string& Die()
{
    return PlayerAnimDie::typeRecord.name;
}
const std::string& DanceIdle()
{
    return PlayerAnimDanceIdle::typeRecord.name;
}
const std::string& DanceRun()
{
    return PlayerAnimDanceRun::typeRecord.name;
}
const std::string& DanceJump()
{
    return PlayerAnimDanceJump::typeRecord.name;
}
const std::string& BeginLevel()
{
    return PlayerAnimBeginLevel::typeRecord.name;
}
const std::string& Celebration()
{
    return PlayerAnimCelebration::typeRecord.name;
}
} // namespace Game::PlayerStateNames
