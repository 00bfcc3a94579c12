#pragma once
#include "engine/core/Color.h"
#include "engine/core/IBase.h"
#include "engine/core/Vec2.h"

#include <cstdint>
#include <vector>

class b2Body;

namespace Engine
{
class Component;
class GameObject;
} // namespace Engine

namespace Game
{

/// The kinds of brush, as the brush manager's keys and the pick-ups name them.
enum BrushKind : int
{
    RigidKind = 0,
    ChainKind = 1,
    BouncyKind = 2,
};

/// Stroke sampling settings of a dragged brush (world units).
struct Sampling
{
    float step;
    float splitLimit;
    float minimumMove;
};

/// How the shared preview line shows a brush's stroke: its texture, its glow texture (null: none), its
/// program (resource paths) and its tint.
struct PreviewLook
{
    const char* texture;
    const char* glowTexture;
    const char* program;
    Engine::Color color;
};

/// A way of turning a mouse stroke into a stroke object. Owned by a BrushManager; not a component.
/// Points are world coordinates; the bodies are the ones under the cursor when the stroke began and
/// ended (not owned, may be null).
class IBrush : public Engine::IBase
{
    ENGINE_TYPE(Game::IBrush, Engine::IBase)
  public:
    explicit IBrush(int kind) : kind(kind) {}

    virtual void BeginStroke(Engine::Vec2 cursor, b2Body* start) = 0;
    /// True when the stroke must end now.
    virtual bool AddPoint(Engine::Vec2 cursor) = 0;
    /// Ends the stroke at the cursor on `end`: the new stroke object (not yet initialised nor attached),
    /// or null. The stroke is forgotten either way.
    Engine::GameObject* FinishStroke(Engine::Vec2 cursor, b2Body* end);
    virtual bool AcceptsStartBody(const b2Body* body) const = 0;
    /// The look of the preview line as the stroke begins.
    virtual PreviewLook StartLook() const = 0;
    /// The preview geometry of the points plus the cursor, relative to the first point: x, y pairs,
    /// one texture coordinate per vertex and triangle indices. The outputs are cleared first.
    virtual void BuildStrokeMesh(std::vector<float>& positions, std::vector<Engine::Vec2>& uvs,
                                 std::vector<uint32_t>& indices, Engine::Vec2 cursor) = 0;
    virtual Engine::GameObject* BuildObject() = 0;

    /// Appends the points between the last point and the cursor, `step` apart, then the cursor. With
    /// `minimumMove` 0 only a cursor equal to the last point adds nothing. False when nothing was added.
    static bool Sample(std::vector<Engine::Vec2>& points, Engine::Vec2 cursor, const Sampling& sampling);

    int kind;
    /// The component that owns the brush (its brush manager): strokes and the preview line live under
    /// the root of its object. Set by the owner.
    const Engine::Component* user = nullptr;
    b2Body* startBody = nullptr;
    b2Body* endBody = nullptr;
    std::vector<Engine::Vec2> points;

  protected:
    /// The shared preview line, at the cursor, in this brush's look, with an empty mesh.
    void StartPreview(Engine::Vec2 cursor);
    /// Rebuilds the shared preview line from the points and the cursor.
    void UpdatePreview(Engine::Vec2 cursor);
    void StopPreview();
    /// Puts the brush's starting look on the shared preview line.
    void ApplyPreviewLook();
    /// Takes the cursor, which differs from the last point, as the end of the stroke.
    virtual void AddLastPoint(Engine::Vec2 cursor) = 0;
    /// Forgets the stroke after it was built or dropped.
    void ClearStroke();

    // Scratch geometry, grown once and reused by every preview update.
    std::vector<float> previewPositions;
    std::vector<Engine::Vec2> previewUVs;
    std::vector<uint32_t> previewIndices;
};

} // namespace Game
