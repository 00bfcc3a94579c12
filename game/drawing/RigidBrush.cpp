/*
 * Turns a cursor path into a freehand line or a disc. BeginStroke chooses between them from Shift
 * and keeps the choice in `freehand`, on which the later steps branch. During the stroke AddPoint
 * refreshes the preview and, for a line, samples points; BuildStrokeMesh supplies the preview's
 * geometry. BuildObject then makes the body from the stored points, through LineStroke for a line
 * or BuildDisc for a disc. A line also takes its colour from the preview sprite, so it should be
 * built while the preview still exists; `previewAlpha` is the fallback.
 */
#include "game/drawing/RigidBrush.h"
#include "engine/core/Error.h"

#include "engine/core/Console.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/graphics/Sprite.h"
#include "engine/objects/Factory.h"
#include "engine/objects/TransformComp.h"
#include "engine/physics/ColliderCircle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ResourceReference.h"
#include "engine/window/InputManager.h"
#include "game/drawing/LineStroke.h"
#include "game/drawing/PreviewLine.h"
#include "game/drawing/StrokeGeometry.h"
#include "game/drawing/StrokeObject.h"

#include <box2d/box2d.h>

#include <cmath>

namespace Game
{

namespace
{
// White is only the starting colour: BuildObject sets the real one in its own copy.
constexpr LineLook RigidLook{
    RigidBrush::LineProgram, RigidBrush::LineTexture, {1, 1, 1, 1}, RigidBrush::RibbonHalfWidth, true};
constexpr int DiscLayer = 100;

Engine::InputManager::State Shift()
{
    return Engine::InputManager::Instance()->GetKey(Engine::Key::Shift);
}
} // namespace

float RigidBrush::LineAlpha(size_t segments)
{
    // 30 segments give 0.5 and 80 give 1.0; at 81 the value steps straight to 1.2.
    return segments > 80 ? 1.2f : 0.2f + static_cast<float>(segments) / 100.0f;
}

void RigidBrush::BeginStroke(Engine::Vec2 cursor, b2Body* start)
{
    startBody = start;
    points.push_back(cursor);
    // Every state but Up starts a disc, including Released. The choice has to be made before
    // StartPreview, since the preview's look and mesh depend on it.
    freehand = Shift() == Engine::InputManager::Up;
    previewAlpha = LineAlpha(0);
    StartPreview(cursor);
}

// Returns true once the button is released or, for a disc, once Shift is; false while the stroke
// goes on. On a button release no point is added here, which leaves the end to AddLastPoint.
bool RigidBrush::AddPoint(Engine::Vec2 cursor)
{
    if (Engine::InputManager::Instance()->GetButton(Engine::InputManager::Left) ==
        Engine::InputManager::Released)
        return true;
    UpdatePreview(cursor);
    if (freehand)
    {
        Sample(points, cursor, DragSampling);
        return false;
    }
    if (Shift() == Engine::InputManager::Released)
    {
        points.push_back(cursor);
        return true;
    }
    return false;
}

void RigidBrush::AddLastPoint(Engine::Vec2 cursor)
{
    // For a disc this point becomes `points.back()`, to which BuildDisc measures the radius;
    // points in between have no effect on it.
    if (freehand)
        Sample(points, cursor, FinishSampling);
    else
        points.push_back(cursor);
}

PreviewLook RigidBrush::StartLook() const
{
    if (freehand)
        return {PreviewTexture, ContourTexture, GlowProgram, {1, 1, 1, LineAlpha(0)}};
    return {DiscTexture, nullptr, DiscProgram, {1, 1, 1, 1}};
}

void RigidBrush::BuildStrokeMesh(std::vector<float>& positions, std::vector<Engine::Vec2>& uvs,
                                 std::vector<uint32_t>& indices, Engine::Vec2 cursor)
{
    positions.clear();
    uvs.clear();
    indices.clear();
    if (points.empty())
        return;
    if (!freehand)
    {
        // A quad of side 1 around the origin, so the transform's scale is directly the disc's
        // diameter.
        positions = {-0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f};
        uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        indices = {0, 1, 2, 0, 2, 3};
        if (Engine::TransformComp* transform = PreviewLine::Transform())
        {
            const Engine::Vec2 d = cursor - points.front();
            // With the centre at (1, 1) and the cursor at (4, 5), the distance is 5 and the scale
            // 10, so the quad reaches 5 to each side. A diameter that is not finite collapses the
            // preview to nothing.
            const float diameter = 2.0f * std::sqrt(d.x * d.x + d.y * d.y);
            transform->local.translateX = points.front().x;
            transform->local.translateY = points.front().y;
            transform->local.scaleX = std::isfinite(diameter) ? diameter : 0.0f;
            transform->local.scaleY = transform->local.scaleX;
        }
        return;
    }
    // The cursor is passed as a temporary end point, so the ribbon reaches it without `points`
    // growing on each refresh.
    const size_t segments = LineStroke::BuildRibbon(points, RigidLook, positions, uvs, indices, &cursor);
    previewAlpha = LineAlpha(segments);
    if (Engine::MultiMeshSprite* sprite = PreviewLine::Sprite())
        sprite->Color = {1, 1, 1, previewAlpha};
}

Engine::GameObject* RigidBrush::BuildObject()
{
    if (points.size() < 2)
        return nullptr;
    if (!freehand)
        return BuildDisc();
    LineLook look = RigidLook;
    // Copying the preview's colour gives the finished line the same alpha it had while being
    // drawn, rather than one recomputed from the final points.
    if (const Engine::MultiMeshSprite* sprite = PreviewLine::Sprite())
        look.color = sprite->Color;
    else
        look.color = {1, 1, 1, previewAlpha};
    return LineStroke::Build(points, look, nullptr);
}

Engine::GameObject* RigidBrush::BuildDisc()
{
    const Engine::Vec2 origin = points.front();
    const Engine::Vec2 d = points.back() - origin;
    const float radius = std::sqrt(d.x * d.x + d.y * d.y);
    // A disc too small for Box2D would stand in as its fallback circle of radius 1, invisible at this scale.
    if (!(radius >= b2_linearSlop) || !std::isfinite(radius))
    {
        // NaN ends up here too: it fails `>=`, and the test is negated. Infinity passes that part
        // and is stopped by isfinite.
        Engine::Console::Out() << "Disc too small for a body: no object\n";
        return nullptr;
    }
    // Captures `origin` and `radius` by reference, so it must not be kept beyond this call.
    const auto fill = [&](Engine::GameObject& object)
    {
        Engine::Factory* factory = Engine::Factory::Instance();
        auto* transform = factory->AddComponent<Engine::TransformComp>(&object);
        auto* sprite = factory->AddComponent<Engine::Sprite>(&object);
        auto* rigidbody = factory->AddComponent<Engine::Rigidbody>(&object);
        if (!transform || !sprite || !rigidbody)
            throw Engine::IncompleteObject("disc components missing");
        transform->local = Engine::Transform2D{};
        transform->local.translateX = origin.x;
        transform->local.translateY = origin.y;
        // The same diameter scale as in the preview, while the collider below takes the plain
        // radius.
        transform->local.scaleX = 2.0f * radius;
        transform->local.scaleY = 2.0f * radius;
        sprite->mesh = Engine::ResourceReference::Default<Engine::Mesh>();
        sprite->ProgramShader = Engine::ResourceReference::Resolve<Engine::ProgramShader>(DiscProgram);
        sprite->Texture = Engine::ResourceReference::Resolve<Engine::Texture>(DiscTexture);
        sprite->Color = {1, 1, 1, 1};
        sprite->Z_Order = DiscLayer;
        // The body has to exist before the collider, because a Box2D fixture can only be created
        // on a body.
        if (!StrokeGeometry::MakeBody(&object, rigidbody, origin))
            throw Engine::IncompleteObject("no body");
        auto* collider = factory->AddComponent<Engine::ColliderCircle>(&object);
        if (!collider)
            throw Engine::IncompleteObject("no collider");
        collider->rigidbody = rigidbody;
        collider->AddCircle({0, 0}, radius, StrokeGeometry::StrokeMaterial());
    };
    return BuildStrokeObject("Disc", fill);
}

} // namespace Game
