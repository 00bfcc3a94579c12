/*
 * Holds what the brushes share: sampling the cursor into points, driving the single preview line,
 * and ending a stroke. Derived brushes supply the look, the preview mesh and the final object
 * through virtual calls. FinishStroke fixes the order: hide the preview, note the end body, add
 * the last point, build, then clear.
 */
#include "game/drawing/IBrush.h"

#include "engine/graphics/MultiMeshSprite.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/TransformComp.h"
#include "engine/resources/ResourceReference.h"
#include "game/drawing/PreviewLine.h"

#include <cmath>

namespace Game
{

namespace
{
/// Most points one sampling call appends: a cursor that jumps absurdly far is sampled more coarsely.
constexpr float MaxPointsPerSample = 4096.0f;

float Length(Engine::Vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

bool IsFinite(Engine::Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

bool IBrush::Sample(std::vector<Engine::Vec2>& points, Engine::Vec2 cursor, const Sampling& sampling)
{
    // A NaN or infinite coordinate would spoil the distance and each point derived from it.
    if (!IsFinite(cursor))
        return false;
    if (points.empty())
    {
        points.push_back(cursor);
        return true;
    }
    const Engine::Vec2 last = points.back();
    const float distance = Length(cursor - last);
    if (sampling.minimumMove > 0.0f ? distance < sampling.minimumMove : cursor == last)
        return false;
    // Two different points can be so close that the squared distance underflows to zero, and the
    // division below needs a positive length.
    if (distance <= 0.0f)
        return false;
    const Engine::Vec2 direction = (cursor - last) * (1.0f / distance);
    // With a step of 0.2 the coarser spacing takes over beyond a distance of 819.2.
    const float step = std::max(sampling.step, distance / MaxPointsPerSample);
    // Stops with less than two steps left. For a step of 0.2 and a distance of 0.95 it adds points
    // at 0.2, 0.4 and 0.6, leaving 0.35.
    while (Length(cursor - points.back()) >= 2.0f * step)
        points.push_back(points.back() + direction * step);
    const Engine::Vec2 from = points.back();
    const float remaining = Length(cursor - from);
    // A long remainder is halved: 0.35 is over the drag limit of 0.3, so a point at 0.775 comes
    // before the cursor at 0.95.
    if (remaining > sampling.splitLimit)
        points.push_back(from + (cursor - from) * (0.5f));
    points.push_back(cursor);
    return true;
}

void IBrush::StartPreview(Engine::Vec2 cursor)
{
    const Engine::GameObject* home = user ? user->owner : nullptr;
    // Failing here costs only the preview; the stroke itself goes on.
    if (!PreviewLine::Ensure(home ? home->GetRoot() : nullptr))
        return;
    PreviewLine::Sprite()->SetEnabled(true);
    Engine::Transform2D& local = PreviewLine::Transform()->local;
    local.translateX = cursor.x;
    local.translateY = cursor.y;
    local.scaleX = 1.0f;
    local.scaleY = 1.0f;
    local.rotation = 0.0f;
    ApplyPreviewLook();
    previewPositions.clear();
    previewUVs.clear();
    previewIndices.clear();
    // Sending the empty mesh removes the previous stroke's shape from the shared sprite.
    PreviewLine::Sprite()->UpdateGeometry(previewPositions, previewUVs, previewIndices);
}

void IBrush::UpdatePreview(Engine::Vec2 cursor)
{
    if (!PreviewLine::Object())
    {
        // Another manager took the shared line away in the middle of this stroke: show it on a new one.
        if (points.empty())
            return;
        // The mesh is relative to the first point, so the new line must be placed there and not at
        // the cursor.
        StartPreview(points.front());
        if (!PreviewLine::Object())
            return;
    }
    BuildStrokeMesh(previewPositions, previewUVs, previewIndices, cursor);
    PreviewLine::Sprite()->UpdateGeometry(previewPositions, previewUVs, previewIndices);
}

void IBrush::ApplyPreviewLook()
{
    Engine::MultiMeshSprite* sprite = PreviewLine::Sprite();
    if (!sprite)
        return;
    using Engine::ResourceReference;
    const PreviewLook look = StartLook();
    sprite->Texture = ResourceReference::Resolve<Engine::Texture>(look.texture);
    if (look.glowTexture)
        sprite->glowTexture = ResourceReference::Resolve<Engine::Texture>(look.glowTexture);
    else
        sprite->glowTexture.reset();
    sprite->ProgramShader = ResourceReference::Resolve<Engine::ProgramShader>(look.program);
    sprite->Color = look.color;
}

Engine::GameObject* IBrush::FinishStroke(Engine::Vec2 cursor, b2Body* end)
{
    StopPreview();
    if (points.empty())
        return nullptr;
    // Set before BuildObject, which reads it as the end anchor.
    endBody = end;
    if (!(cursor == points.back()))
        AddLastPoint(cursor);
    Engine::GameObject* object = BuildObject();
    // Comes after building, which still needs the points, and drops body pointers that could later
    // dangle.
    ClearStroke();
    return object;
}

void IBrush::StopPreview()
{
    if (Engine::MultiMeshSprite* sprite = PreviewLine::Sprite())
        sprite->SetEnabled(false);
}

void IBrush::ClearStroke()
{
    points.clear();
    startBody = nullptr;
    endBody = nullptr;
}

} // namespace Game
