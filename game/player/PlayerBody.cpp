/*
 * Wraps the character's physics body: it looks up the companion components, readies the body, and
 * filters what is written to it. FindCompanions has to run before the rest, since Body and Strokes
 * read the pointers it stores. Prepare then picks out the foot sensor, and MirrorShapes edits the
 * fixture shapes in place when the character turns.
 */
#include "game/player/PlayerBody.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/Rigidbody.h"
#include "game/drawing/BrushManager.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Game
{

namespace
{
// Far beyond anything a level needs; keeps a file's absurd numbers from ever overflowing the body.
constexpr float MaxVelocity = 10000.0f;
} // namespace

void PlayerBody::FindCompanions(const Engine::GameObject* owner)
{
    rigidbody = owner ? owner->GetComponent<Engine::Rigidbody>() : nullptr;
    transform = owner ? owner->GetComponent<Engine::TransformComp>() : nullptr;
    brushManager = owner ? owner->GetComponent<BrushManager>() : nullptr;
}

bool PlayerBody::Prepare()
{
    footSensor = nullptr;
    b2Body* body = Body();
    if (!body)
        return false;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    {
        if (!f->IsSensor() || f->GetType() != b2Shape::e_polygon)
            continue;
        // The absolute value lets the sensor be found on either side of the centre line, as
        // MirrorShapes may have moved it across.
        const float x = std::abs(static_cast<const b2PolygonShape*>(f->GetShape())->m_centroid.x);
        if (x > FootSensorMinX && x < FootSensorMaxX)
        {
            footSensor = f;
            break;
        }
    }
    body->SetFixedRotation(true);
    // Bullet bodies get continuous collision against other moving bodies as well, so a fast
    // character does not tunnel through them.
    body->SetBullet(true);
    return true;
}

b2Body* PlayerBody::Body() const
{
    return rigidbody ? rigidbody->body : nullptr;
}

const StrokeList* PlayerBody::Strokes() const
{
    return brushManager ? &brushManager->strokes : nullptr;
}

void PlayerBody::SetVelocity(float x, float y)
{
    b2Body* body = Body();
    if (!body || body->GetType() == b2_staticBody || !std::isfinite(x) || !std::isfinite(y))
        return;
    x = std::clamp(x, -MaxVelocity, MaxVelocity);
    y = std::clamp(y, -MaxVelocity, MaxVelocity);
    const b2Vec2 v(x, y);
    // Waking only for a non-zero velocity lets a resting body stay asleep when it is told to stand
    // still each frame.
    if (v.x != 0.0f || v.y != 0.0f)
        body->SetAwake(true);
    body->SetLinearVelocity(v);
}

void PlayerBody::SetGravityScale(float scale)
{
    if (b2Body* body = Body(); body && std::isfinite(scale))
        body->SetGravityScale(scale);
}

void PlayerBody::MirrorShapes()
{
    b2Body* body = Body();
    if (!body || !transform)
        return;
    float mainX = 0.0f;
    float lastDX = 0.0f;
    float solidX = 0.0f;
    const float bodyX = body->GetPosition().x;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    {
        if (f->GetType() == b2Shape::e_polygon)
        {
            auto* polygon = static_cast<b2PolygonShape*>(f->GetShape());
            // Only boxes are mirrored: any other polygon is left as it is.
            if (polygon->m_count != 4)
                continue;
            float shift;
            if (!f->IsSensor())
            {
                // Boxes slide as a whole instead of having their vertices reflected. With the
                // transform at the body's x and a solid centroid at 0.1, lastDX is -0.1, the shift
                // -0.2 and the new centroid -0.1.
                mainX = polygon->m_centroid.x;
                lastDX = transform->local.translateX - (bodyX + polygon->m_centroid.x);
                shift = 2.0f * lastDX;
                solidX = polygon->m_centroid.x + shift;
            }
            else
            {
                // Continuing that example, a sensor at 0.3 gets lastDX = -0.1 - 0.3 = -0.4 and a
                // shift of -0.8 + 0.2 = -0.6, landing at -0.3.
                lastDX = solidX - polygon->m_centroid.x;
                shift = 2.0f * lastDX + 2.0f * mainX;
            }
            if (!std::isfinite(shift))
                continue;
            polygon->m_centroid.x += shift;
            for (int32_t i = 0; i < polygon->m_count; ++i)
                polygon->m_vertices[i].x += shift;
        }
        else if (f->GetType() == b2Shape::e_circle)
        {
            auto* circle = static_cast<b2CircleShape*>(f->GetShape());
            // Uses the values left by the boxes visited earlier, so fixture order counts: a circle
            // reached before any box does not move.
            const float shift = 2.4f * lastDX + 2.0f * mainX;
            if (std::isfinite(shift))
                circle->m_p.x += shift;
        }
    }
}

} // namespace Game
