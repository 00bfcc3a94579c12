/*
 * Collects a dragged stroke and turns it into a chain object. BeginStroke and AddPoint fill the
 * inherited point list and redraw the shared preview line from it; FinishStroke in the base class
 * then calls AddLastPoint and BuildObject and forgets the stroke. BuildObject trims the points
 * against the bodies noted at both ends, and the points that remain feed both the chain component
 * and the per-link buffers of its sprite.
 */
#include "game/drawing/ChainBrush.h"
#include "engine/core/Error.h"

#include "engine/core/Console.h"
#include "engine/graphics/ChainSprite.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ChainComp.h"
#include "engine/physics/ChainCompLinks.h"
#include "engine/physics/PhysicsManager.h"
#include "engine/physics/World.h"
#include "engine/resources/ResourceReference.h"
#include "engine/window/InputManager.h"
#include "game/drawing/PreviewLine.h"
#include "game/drawing/StrokeGeometry.h"
#include "game/drawing/StrokeObject.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Game
{

namespace
{
constexpr int ChainLayer = 100;

// One containing fixture is enough. Box2D edge and chain shapes contain no point, so a body made
// only of those never causes trimming.
bool Inside(const b2Body* body, Engine::Vec2 point)
{
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->TestPoint(b2Vec2(point.x, point.y)))
            return true;
    return false;
}

/// The body when the world still holds it (an anchor may have gone while the stroke was drawn).
const b2Body* Live(const b2Body* body)
{
    // A b2Body pointer dangles once its body is destroyed, so it is looked up in the world before
    // it is used. Without a world the result is null too.
    const Engine::World* world = Engine::PhysicsManager::WorldIfAny();
    return body && world && world->HasBody(body) ? body : nullptr;
}
} // namespace

float ChainBrush::PreviewAlpha(size_t segments)
{
    // The ramp reaches 1.2 at exactly 20 segments, so the cap continues it without a jump; 10
    // segments give 0.7.
    return segments > 20 ? 1.2f : 0.2f + 0.05f * static_cast<float>(segments);
}

void ChainBrush::BeginStroke(Engine::Vec2 cursor, b2Body* start)
{
    // The point list is not cleared here: this relies on the previous stroke having been emptied
    // by ClearStroke.
    startBody = start;
    points.push_back(cursor);
    StartPreview(cursor);
}

bool ChainBrush::AddPoint(Engine::Vec2 cursor)
{
    // On release nothing is sampled; the final cursor position comes in through FinishStroke.
    if (Engine::InputManager::Instance()->GetButton(Engine::InputManager::Left) ==
        Engine::InputManager::Released)
        return true;
    // Drawn before sampling, so the last preview quad still runs from the last stored point to the
    // cursor.
    UpdatePreview(cursor);
    Sample(points, cursor, DragSampling);
    return false;
}

void ChainBrush::AddLastPoint(Engine::Vec2 cursor)
{
    // FinishSampling has no minimum move, so even a last step shorter than the 0.2 needed while
    // dragging puts the cursor into the stroke.
    Sample(points, cursor, FinishSampling);
}

PreviewLook ChainBrush::StartLook() const
{
    return {PreviewTexture, ContourTexture, GlowProgram, {1, 1, 1, PreviewAlpha(0)}};
}

void ChainBrush::BuildStrokeMesh(std::vector<float>& positions, std::vector<Engine::Vec2>& uvs,
                                 std::vector<uint32_t>& indices, Engine::Vec2 cursor)
{
    positions.clear();
    uvs.clear();
    indices.clear();
    if (points.empty())
        return;
    // The cursor is the end of the last quad; the points themselves are left as they are.
    size_t segments = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        // With three points the quads are 0 to 1, 1 to 2 and 2 to the cursor.
        const Engine::Vec2 to = i + 1 < points.size() ? points[i + 1] : cursor;
        if (StrokeGeometry::AppendQuad(positions, uvs, indices, points[i], to, PreviewHalfWidth, 0.0f, 1.0f,
                                       points.front()))
            ++segments;
    }
    if (Engine::MultiMeshSprite* sprite = PreviewLine::Sprite())
        sprite->Color = {1, 1, 1, PreviewAlpha(segments)};
}

void ChainBrush::Trim(std::vector<Engine::Vec2>& points, const b2Body* start, const b2Body* end)
{
    // Only the local copies are replaced, so a body that has gone simply switches off trimming at
    // its end.
    start = Live(start);
    end = Live(end);
    // Testing the second point keeps the last one that is still inside. If points 0, 1 and 2 are
    // inside and 3 is outside, 0 and 1 go and 2 becomes the first. The size check leaves at least
    // two points.
    if (start)
        while (points.size() >= 3 && Inside(start, points[1]))
            points.erase(points.begin());
    // Each point is taken off and put back if the one before it is outside or there is none. At
    // least one point survives, but possibly just one, which BuildObject then rejects.
    if (end)
        while (!points.empty())
        {
            const Engine::Vec2 taken = points.back();
            points.pop_back();
            if (points.empty() || !Inside(end, points.back()))
            {
                points.push_back(taken);
                break;
            }
        }
}

Engine::GameObject* ChainBrush::BuildObject()
{
    Trim(points, startBody, endBody);
    if (points.size() < 2)
        return nullptr;
    const auto fill = [&](Engine::GameObject& object)
    {
        Engine::Factory* factory = Engine::Factory::Instance();
        auto* transform = factory->AddComponent<Engine::TransformComp>(&object);
        auto* chain = factory->AddComponent<Engine::ChainComp>(&object);
        auto* sprite = factory->AddComponent<Engine::ChainSprite>(&object);
        if (!transform || !chain || !sprite)
            throw Engine::IncompleteObject("chain components missing");
        transform->local = Engine::Transform2D{};
        // Trim left the members untouched, so the anchors have to be checked against the world
        // again.
        chain->startBody = const_cast<b2Body*>(Live(startBody));
        chain->endBody = const_cast<b2Body*>(Live(endBody));
        chain->points = points;
        sprite->mesh = Engine::ResourceReference::Default<Engine::Mesh>();
        sprite->ProgramShader = Engine::ResourceReference::Resolve<Engine::ProgramShader>(ChainProgram);
        sprite->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(ChainTexture);
        sprite->Color = {1, 1, 1, 1};
        sprite->Z_Order = ChainLayer;
        sprite->SetLinks(std::make_unique<Engine::ChainCompLinks>(chain));
        sprite->strokePoints = points;
        std::vector<float> poses;
        std::vector<float> sizes;
        // Each pair of neighbours is one link: centre and angle go to the poses, length and width
        // to the sizes. A link from (0, 0) to (0.2, 0) gives 0.1, 0, 0 and 0.2, 0.2. N points make
        // N - 1 links, and both buffers must keep the same link order.
        for (size_t i = 0; i + 1 < points.size(); ++i)
        {
            const Engine::Vec2 a = points[i];
            const Engine::Vec2 b = points[i + 1];
            const Engine::Vec2 d = b - a;
            poses.insert(poses.end(), {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, std::atan2(d.y, d.x)});
            sizes.insert(sizes.end(), {std::sqrt(d.x * d.x + d.y * d.y), LinkWidth});
        }
        sprite->CreateInstanceBuffer(poses);
        sprite->CreateInstanceBuffer2(sizes);
    };
    return BuildStrokeObject("Chain", fill);
}

} // namespace Game
