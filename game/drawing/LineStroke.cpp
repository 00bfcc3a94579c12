/*
 * Turns stroke points into a textured ribbon, either as a bare mesh or as a complete physical
 * object. BuildRibbon makes only the mesh and can end it at a cursor that is not yet a point.
 * Build first works out the fixtures and matching quads, and creates an object only if at least
 * one segment is usable. Both express vertices relative to the first point, so whatever shows the
 * mesh must be placed there.
 */
#include "game/drawing/LineStroke.h"
#include "engine/core/Error.h"

#include "engine/core/Console.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ColliderMultiMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ResourceReference.h"
#include "game/drawing/StrokeGeometry.h"
#include "game/drawing/StrokeObject.h"

#include <box2d/box2d.h>

namespace Game
{

namespace
{
// Twenty quads of 0.05 cover the texture's width exactly once.
constexpr float RunStep = 0.05f;
constexpr size_t RunLength = 20;
} // namespace

size_t LineStroke::BuildRibbon(const std::vector<Engine::Vec2>& points, const LineLook& look,
                               std::vector<float>& positions, std::vector<Engine::Vec2>& uvs,
                               std::vector<uint32_t>& indices, const Engine::Vec2* cursor)
{
    positions.clear();
    uvs.clear();
    indices.clear();
    // One point and a cursor are enough for a quad; a cursor without points is not, as there is no
    // origin.
    const size_t count = points.size() + (cursor ? 1 : 0);
    if (points.empty() || count < 2)
        return 0;
    // The index one past the points means the cursor, and is reached only when there is one
    // because count includes it only then.
    const auto point = [&](size_t i) { return i < points.size() ? points[i] : *cursor; };
    const Engine::Vec2 origin = points.front();
    size_t quads = 0;
    for (size_t i = 0; i + 1 < count; ++i)
    {
        // Counts the quads made, not the segments visited, so a skipped segment leaves no gap in
        // the texture. Quad 3 covers 0.15 to 0.2, and quad 20 starts again at 0.
        const float u0 = look.textureRuns ? static_cast<float>(quads % RunLength) * RunStep : 0.0f;
        const float u1 = look.textureRuns ? u0 + RunStep : 1.0f;
        if (StrokeGeometry::AppendQuad(positions, uvs, indices, point(i), point(i + 1), look.halfWidth, u0,
                                       u1, origin))
            ++quads;
    }
    return quads;
}

Engine::GameObject*
LineStroke::Build(const std::vector<Engine::Vec2>& points, const LineLook& look,
                  const std::function<void(Engine::GameObject&, Engine::Rigidbody&)>& extra)
{
    if (points.size() < 2)
        return nullptr;
    const Engine::Vec2 origin = points.front();
    // Only the segments Box2D can take become part of the line, visually as well as physically.
    std::vector<Engine::Vec2> quad;
    std::vector<std::vector<Engine::Vec2>> fixtures;
    std::vector<Engine::Vec2> kept{origin};
    std::vector<float> positions;
    std::vector<Engine::Vec2> uvs;
    std::vector<uint32_t> indices;
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        // A refused segment is left out of the fixtures and the mesh alike, so nothing is drawn
        // where nothing can be hit.
        if (!StrokeGeometry::PhysicalQuad(points[i], points[i + 1], PhysicalHalfWidth, origin, quad))
            continue;
        fixtures.push_back(quad);
        // The fixture is already in the list, hence the minus one: the first quad gets index 0 and
        // starts at 0. The drawn half width comes from the look, while the fixture uses
        // PhysicalHalfWidth.
        const float u0 =
            look.textureRuns ? static_cast<float>((fixtures.size() - 1) % RunLength) * RunStep : 0.0f;
        StrokeGeometry::AppendQuad(positions, uvs, indices, points[i], points[i + 1], look.halfWidth, u0,
                                   look.textureRuns ? u0 + RunStep : 1.0f, origin);
    }
    // Checked before any object is created, so there is nothing to undo.
    if (fixtures.empty())
    {
        Engine::Console::Out() << "Stroke too short for a body: no object\n";
        return nullptr;
    }

    const auto fill = [&](Engine::GameObject& object)
    {
        Engine::Factory* factory = Engine::Factory::Instance();
        auto* transform = factory->AddComponent<Engine::TransformComp>(&object);
        auto* sprite = factory->AddComponent<Engine::MultiMeshSprite>(&object);
        auto* rigidbody = factory->AddComponent<Engine::Rigidbody>(&object);
        if (!transform || !sprite || !rigidbody)
            throw Engine::IncompleteObject("stroke components missing");
        transform->local = Engine::Transform2D{};
        // Puts back the origin that was subtracted from the vertices.
        transform->local.translateX = origin.x;
        transform->local.translateY = origin.y;
        sprite->ProgramShader = Engine::ResourceReference::Resolve<Engine::ProgramShader>(look.program);
        sprite->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(look.texture);
        sprite->Color = look.color;
        sprite->Z_Order = RenderLayer;
        // The body has to exist before the caller's hook and the collider make use of the
        // rigidbody.
        if (!StrokeGeometry::MakeBody(&object, rigidbody, origin))
            throw Engine::IncompleteObject("no body");
        // Runs before the collider is added, so the hook can adjust the body or add components but
        // finds no stroke fixtures yet.
        if (extra)
            extra(object, *rigidbody);
        auto* collider = factory->AddComponent<Engine::ColliderMultiMesh>(&object);
        if (!collider)
            throw Engine::IncompleteObject("no collider");
        collider->rigidbody = rigidbody;
        const b2FixtureDef material = StrokeGeometry::StrokeMaterial();
        // One polygon per segment, since a Box2D polygon must be convex and a bent ribbon is not.
        for (const auto& vertices : fixtures)
            collider->AddPolygon(vertices, material);
        sprite->SetGeometry(positions, uvs, indices);
    };
    return BuildStrokeObject("Stroke", fill);
}

} // namespace Game
