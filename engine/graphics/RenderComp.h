#pragma once
#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vec2.h"
#include "engine/objects/Component.h"

#include <memory>

namespace Engine
{

class Mesh;
class Space;
class TransformComp;

/// Base of every drawable component: the mesh (held strongly), the colour, the blend state (indices
/// into the blend tables) and the draw order. Between Initialize and Shutdown it sits in its space's
/// render set, ordered by Z_Order and then by address; the graphics system calls Render once per
/// camera with the model-view-projection matrix of that draw.
class RenderComp : public Component
{
    ENGINE_TYPE(Engine::RenderComp, Component)
  public:
    ~RenderComp() override;

    void Initialize() override;
    void Shutdown() override;
    /// Leaves the render set even when disabled, so a destroyed component is never drawn again.
    void Destroy() override;
    void Describe(PropertyVisitor& visitor) override;

    virtual void Render(const Matrix4& matrix) = 0;
    /// True for renderers whose vertices are already in world space: they receive the view-projection alone.
    virtual bool DrawsInWorldSpace() const { return false; }
    /// True when a Render with this matrix would put nothing in view and may be left out. Only renderers
    /// whose Render has no side effects and draws nothing beyond the bounds of their mesh say so.
    virtual bool UnseenWith(const Matrix4& /*matrix*/) const { return false; }
    /// True for renderers whose Render only draws, reading nothing drawn before it and changing no
    /// render set: an opaque sprite after it in the order may then be drawn ahead of it (and hide it).
    /// False for anything that reads the scene under it (a complex sprite, a no-draw zone) and for
    /// any renderer not known to behave so.
    virtual bool OnlyDraws() const { return false; }
    /// For a renderer that reads the drawn scene: the rectangle of the coordinates its Render matrix
    /// places whose picture it reads, and how many pixels beyond it. Empty (low above high) when it
    /// reads nothing drawn; false when that is not known (it may read anything in view).
    virtual bool ReadArea(Vec2& /*low*/, Vec2& /*high*/, int& /*margin*/) const { return false; }
    /// The matrix Render receives under a camera's view-projection: that alone for renderers drawing in
    /// world space (or without a transform), else times the transform's drawn world matrix (between
    /// its last two step poses). Every draw and every visibility test reads the object's pose through
    /// here.
    Matrix4 ModelViewProjection(const Matrix4& viewProjection) const;

    void SetMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }
    std::shared_ptr<Mesh> GetMesh() const { return mesh; }
    /// Stores the draw order and re-sorts the component in its space at once.
    void SetZOrder(int32_t z);
    void ApplyBlendState() const;

    /// The space this component is registered with, or null.
    Space* RegisteredSpace() const { return space; }
    /// Called when the space is deleted before this component: forget it without touching it.
    void ForgetSpace()
    {
        space = nullptr;
        ++orderGeneration;
    }
    /// Counts every change of any space's render set (insertions, removals, re-sorting), so that
    /// a copy of a set's order is known to be current while the count stays the same.
    static uint64_t OrderGeneration() { return orderGeneration; }
    /// Numbers the graphics system's drawing passes (one a drawn frame); 0 before the first.
    static uint64_t DrawPass() { return drawPass; }
    static void BeginDrawPass() { ++drawPass; }
    /// The order key the render set sorts by (the Z_Order at the last registration).
    int32_t OrderKey() const { return registeredZ; }

    std::shared_ptr<Mesh> mesh;
    Engine::Color Color;
    int32_t EquationRGB = 0;
    int32_t EquationAlpha = 0;
    int32_t SrcRGB = 6;
    int32_t SrcAlpha = 6;
    int32_t DstRGB = 7;
    int32_t DstAlpha = 7;
    TransformComp* transform = nullptr;
    int32_t Z_Order = 0;

  private:
    void ReadZOrder(ISerializer& serializer, const char* key);
    void WriteZOrder(ISerializer& serializer, const char* key);
    void CopyZOrder(const RenderComp& from);
    void Register();
    void Unregister();

    Space* space = nullptr;
    int32_t registeredZ = 0;
    inline static uint64_t orderGeneration = 0;
    inline static uint64_t drawPass = 0;
};

/// The space at the top of a component's object tree, or null when that is not a space.
Space* SpaceOf(const Component* component);

} // namespace Engine
