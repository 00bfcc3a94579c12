/*
 * Collects the corners of a polyline from mouse clicks and builds the bouncy line from them.
 * BeginStroke stores the first corner and starts the preview, AddPoint adds corners and reports
 * the double-click that ends the stroke, and BuildObject makes the object from the collected
 * points.
 */
#include "game/drawing/BouncyBrush.h"
#include "engine/core/Error.h"

#include "engine/objects/Factory.h"
#include "engine/physics/Rigidbody.h"
#include "engine/window/InputManager.h"
#include "game/drawing/BouncyBehaviour.h"
#include "game/drawing/LineStroke.h"

namespace Game
{

namespace
{
// Shared by the stroke mesh and the finished object, so both are built with the same ribbon width.
constexpr LineLook BouncyLook{
    BouncyBrush::LineProgram, BouncyBrush::LineTexture, {1, 1, 1, 1}, BouncyBrush::RibbonHalfWidth, false};
} // namespace

void BouncyBrush::BeginStroke(Engine::Vec2 cursor, b2Body* start)
{
    startBody = start;
    points.push_back(cursor);
    StartPreview(cursor);
}

bool BouncyBrush::AddPoint(Engine::Vec2 cursor)
{
    UpdatePreview(cursor);
    const Engine::InputManager* input = Engine::InputManager::Instance();
    // Triggered lasts for one input update, so holding the button down does not add further
    // corners.
    if (input->GetButton(Engine::InputManager::Left) == Engine::InputManager::Triggered && !points.empty() &&
        cursor.x != points.back().x && cursor.y != points.back().y)
        points.push_back(cursor);
    return input->doubleClick;
}

void BouncyBrush::AddLastPoint(Engine::Vec2 cursor)
{
    points.push_back(cursor);
}

PreviewLook BouncyBrush::StartLook() const
{
    return {PreviewTexture, ContourTexture, GlowProgram, {1, 1, 1, 1}};
}

void BouncyBrush::BuildStrokeMesh(std::vector<float>& positions, std::vector<Engine::Vec2>& uvs,
                                  std::vector<uint32_t>& indices, Engine::Vec2 cursor)
{
    LineStroke::BuildRibbon(points, BouncyLook, positions, uvs, indices, &cursor);
}

Engine::GameObject* BouncyBrush::BuildObject()
{
    // One point makes no line, so no object is built.
    if (points.size() < 2)
        return nullptr;
    return LineStroke::Build(points, BouncyLook,
                             [](Engine::GameObject& object, Engine::Rigidbody& rigidbody)
                             {
                                 auto* bouncy =
                                     Engine::Factory::Instance()->AddComponent<BouncyBehaviour>(&object);
                                 // Without the behaviour the line would not bounce, so the build
                                 // is abandoned instead of yielding a plain line.
                                 if (!bouncy)
                                     throw Engine::IncompleteObject("no bouncy behaviour");
                                 bouncy->SetBody(rigidbody.body);
                             });
}

} // namespace Game
