#include "game/player/StrokeFooting.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/PhysicsLink.h"
#include "game/drawing/StrokeList.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Game
{

namespace
{
/// A touching contact between a solid fixture of the body and a solid fixture of a drawn stroke.
struct StrokeContact
{
    const b2Body* stroke = nullptr;
    b2WorldManifold manifold;
    int32 points = 0;
    /// The contact normal pointing from the stroke onto the body.
    b2Vec2 push;
};

bool ReadStrokeContact(const b2Contact* contact, const b2Body& body, const StrokeList& strokes,
                       StrokeContact& out)
{
    out.points = contact->GetManifold()->pointCount;
    if (!contact->IsTouching() || out.points == 0)
        return false;
    const bool ownIsA = contact->GetFixtureA()->GetBody() == &body;
    const b2Fixture* own = ownIsA ? contact->GetFixtureA() : contact->GetFixtureB();
    const b2Fixture* other = ownIsA ? contact->GetFixtureB() : contact->GetFixtureA();
    out.stroke = other->GetBody();
    if (own->IsSensor() || other->IsSensor() || out.stroke->GetType() != b2_dynamicBody ||
        !strokes.Contains(Engine::PhysicsLink::BodyObject(out.stroke)))
        return false;
    contact->GetWorldManifold(&out.manifold);
    // Box2D's normal points from A to B.
    out.push = ownIsA ? -out.manifold.normal : out.manifold.normal;
    return true;
}

/// The lowest point of the body's solid shapes along the gravity: the circle standing upright, the box
/// once a gravity zone has flipped the shapes. False for a body without solid shapes.
bool Feet(const b2Body& body, float sign, float& feet)
{
    bool found = false;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor())
        {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body.GetTransform(), 0);
            const float low = sign > 0.0f ? box.lowerBound.y : box.upperBound.y;
            feet = !found ? low : sign > 0.0f ? std::min(feet, low) : std::max(feet, low);
            found = true;
        }
    return found;
}

bool RisesPastTheLip(const b2Body& stroke, b2Vec2 contact, float feet, float sign, float ahead)
{
    for (int k = 0; k < StrokeFooting::LipProbes; ++k)
    {
        const b2Vec2 probe(contact.x + ahead * StrokeFooting::LipProbeSpacing * static_cast<float>(k),
                           feet + sign * (StrokeFooting::LipHeight + StrokeFooting::LipClearance));
        for (const b2Fixture* f = stroke.GetFixtureList(); f; f = f->GetNext())
            if (!f->IsSensor() && f->TestPoint(probe))
                return true;
    }
    return false;
}
} // namespace

float StrokeFooting::LipAhead(const b2Body& body, const StrokeList& strokes, int gravitySign, int direction)
{
    const float sign = static_cast<float>(gravitySign);
    const float ahead = static_cast<float>(direction);
    float feet = 0.0f;
    if (strokes.empty() || !Feet(body, sign, feet))
        return -1.0f;
    StrokeContact c;
    for (const b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next)
    {
        // Met from the side while running into it, not stood on.
        if (!ReadStrokeContact(edge->contact, body, strokes, c) || c.push.x * ahead >= 0.0f ||
            std::abs(c.push.x) <= std::abs(c.push.y))
            continue;
        float lip = 0.0f;
        for (int32 i = 0; i < c.points; ++i)
            lip = std::max(lip, (c.manifold.points[i].y - feet) * sign);
        if (lip < LipHeight && !RisesPastTheLip(*c.stroke, c.manifold.points[0], feet, sign, ahead))
            return lip;
    }
    return -1.0f;
}

bool StrokeFooting::HoldsUp(const b2Body& body, const StrokeList& strokes, int gravitySign)
{
    if (strokes.empty() || std::abs(body.GetLinearVelocity().y) >= RestSpeed)
        return false;
    const float sign = static_cast<float>(gravitySign);
    StrokeContact c;
    for (const b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next)
        if (ReadStrokeContact(edge->contact, body, strokes, c) && c.push.y * sign > RestNormal)
            return true;
    return false;
}

} // namespace Game
