/*
 * Keeps one record per touched stroke body and turns those records into velocities. Track and
 * EndContact count contacts up and down, and the last one ending, like Forget, nulls the body and
 * marks the record released. Push then walks the list, drops released records and sets the
 * velocity of the strokes that are left.
 */
#include "game/player/TouchedStrokes.h"

#include "game/player/PlayerMath.h"
#include "game/player/PlayerMotion.h"
#include "game/player/PlayerTuning.h"

#include <box2d/box2d.h>

namespace Game
{

using PlayerMath::Length;
using PlayerMath::Quotient;

void TouchedStrokes::Track(b2Body* strokeBody, bool touchedByFoot)
{
    for (Record& record : records)
        if (record.body == strokeBody)
        {
            // Once the foot has touched the stroke the flag stays for the record's life, so Push
            // sinks the stroke rather than pushing it.
            if (touchedByFoot && !record.byFoot)
                record.byFoot = true;
            ++record.contacts;
            record.released = false;
            return;
        }
    Record record;
    record.body = strokeBody;
    record.byFoot = touchedByFoot;
    record.contacts = 1;
    records.push_back(record);
}

void TouchedStrokes::Release(b2Body* strokeBody)
{
    for (Record& record : records)
        if (record.body == strokeBody)
        {
            record.released = true;
            record.body = nullptr;
            return;
        }
}

void TouchedStrokes::EndContact(b2Body* otherBody)
{
    for (Record& record : records)
        if (!record.released && record.body == otherBody)
        {
            // With two sensors on one stroke the count is 2: the first end leaves 1, the second
            // reaches 0 and releases it.
            if (--record.contacts <= 0)
                Release(otherBody);
            break;
        }
}

void TouchedStrokes::Forget(b2Body* destroyed)
{
    for (Record& record : records)
        if (record.body == destroyed)
        {
            record.body = nullptr;
            record.released = true;
            record.contacts = 0;
        }
}

void TouchedStrokes::Push(const b2Vec2& own, const PlayerMotion& motion, const PlayerTuning& tuning)
{
    for (auto it = records.begin(); it != records.end(); ++it)
    {
        if (!it->body)
        {
            if (it->released)
            {
                records.erase(it);
                // The erase invalidates the iterator, so the walk must stop here; records behind
                // this one wait for the next call.
                break;
            }
            continue;
        }
        b2Body* stroke = it->body;
        if (it->byFoot)
        {
            if (stroke->GetType() != b2_staticBody)
            {
                stroke->SetAwake(true);
                stroke->SetLinearVelocity(b2Vec2(StrokeSinkVelocity, StrokeSinkVelocity));
            }
        }
        else if (Length(own) / SpeedComparisonDivisor > stroke->GetLinearVelocity().x && !motion.inAir)
        {
            // An angle of exactly 0 picks xNoAngle, any other slope xAngle.
            const float push = Quotient(own.x, motion.slopeAngle == 0.0f ? tuning.xNoAngle : tuning.xAngle);
            if (stroke->GetType() != b2_staticBody)
            {
                stroke->SetAwake(true);
                stroke->SetLinearVelocity(b2Vec2(push, 0.0f));
            }
        }
    }
}

} // namespace Game
