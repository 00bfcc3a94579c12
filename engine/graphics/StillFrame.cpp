/*
 * Tells whether a frame would look the same as the last one drawn, so that a caller can leave out
 * drawing it. The state that the picture depends on is folded into one 64-bit look, which Drawn
 * stores together with the draw pass number. Unchanged computes the look again, compares it, and
 * then asks the sprite animations whether the coming step would change their cell. For a frame
 * left undrawn, AdvanceUndrawn gives those animations their steps. An enabled renderer the look
 * cannot cover makes Look fail, which counts as a change.
 */
#include "engine/graphics/StillFrame.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/ComplexSprite.h"
#include "engine/graphics/DebugLines.h"
#include "engine/graphics/MultiMeshSprite.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/RenderComp.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Space.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/ProgramShader.h"
#include "engine/resources/Texture.h"
#include "engine/resources/Viewport.h"

#include <bit>

namespace Engine
{

namespace
{
/// FNV-1a over 64-bit words.
class Hash
{
  public:
    void Add(uint64_t value)
    {
        value_ ^= value;
        value_ *= 0x100000001b3ull;
    }
    void Add(const void* pointer) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer))); }
    // Hashed by its bits: an unchanged NaN stays equal to itself, while 0.0 and -0.0 count as
    // different, which costs at most a needless redraw.
    void Add(float value) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(value))); }
    void Add(int32_t value) { Add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
    void Add(bool value) { Add(static_cast<uint64_t>(value ? 1 : 0)); }
    void Add(const Color& c)
    {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(const Matrix4& matrix)
    {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                Add(matrix(row, column));
    }
    uint64_t Value() const { return value_; }

  private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

/// The renderers whose picture follows from what the look holds alone.
bool KnownStill(const RenderComp& component)
{
    // Types are matched exactly, so a class derived from one of these is refused: its drawing
    // could read state the look does not hold. The casts in Look rely on this too.
    const TypeRecord* type = component.GetType();
    if (type == &ParticleEmitter::typeRecord)
    {
        // One that neither emits nor holds a particle draws nothing and changes nothing.
        const auto& emitter = static_cast<const ParticleEmitter&>(component);
        return !emitter.Is_on && emitter.Particles().empty();
    }
    return type == &Sprite::typeRecord || type == &SpriteAnimation::typeRecord ||
           type == &ComplexSprite::typeRecord || type == &MultiMeshSprite::typeRecord;
}

void AddTexture(Hash& hash, const std::weak_ptr<Texture>& weak)
{
    const std::shared_ptr<Texture> texture = weak.lock();
    hash.Add(texture.get());
    // The GL name goes in beside the pointer, so a texture object that gets another GL texture
    // still changes the look. An expired texture adds just a null pointer.
    if (texture)
        hash.Add(static_cast<uint64_t>(texture->glName));
}

/// What every renderer's draw reads: its place, colour, blending, mesh and pose as drawn.
void AddRenderer(Hash& hash, const RenderComp& component)
{
    hash.Add(static_cast<int32_t>(component.OrderKey()));
    hash.Add(component.Z_Order);
    hash.Add(component.Color);
    for (int32_t blend : {component.EquationRGB, component.EquationAlpha, component.SrcRGB, component.SrcAlpha,
                          component.DstRGB, component.DstAlpha})
        hash.Add(blend);
    hash.Add(component.mesh.get());
    if (component.mesh)
    {
        hash.Add(component.mesh->generation);
        hash.Add(static_cast<uint64_t>(component.mesh->vertexArray));
    }
    // A default matrix stands in for the camera's, so the pose is hashed once however many cameras
    // there are; Look adds each enabled camera's own matrix.
    hash.Add(component.ModelViewProjection(Matrix4()));
}

void AddRibbon(Hash& hash, const MultiMeshSprite& ribbon)
{
    AddRenderer(hash, ribbon);
    hash.Add(static_cast<uint64_t>(ribbon.uvBuffer));
    hash.Add(ribbon.ProgramShader.lock().get());
    AddTexture(hash, ribbon.Texture);
    AddTexture(hash, ribbon.glowTexture);
}

void AddSprite(Hash& hash, const Sprite& sprite)
{
    AddRenderer(hash, sprite);
    AddTexture(hash, sprite.Texture);
    hash.Add(sprite.ProgramShader.lock().get());
    hash.Add(sprite.Whites.x);
    hash.Add(sprite.Whites.y);
    hash.Add(sprite.Blacks.x);
    hash.Add(sprite.Blacks.y);
    hash.Add(sprite.Ganma);
    if (sprite.GetType() == &SpriteAnimation::typeRecord)
    {
        // Progress towards the next cell is left out here; Unchanged asks CellChangesAfter about
        // it instead.
        const auto& animation = static_cast<const SpriteAnimation&>(sprite);
        hash.Add(animation.Index);
        hash.Add(animation.Rows);
        hash.Add(animation.Columns);
        hash.Add(animation.Play_reverse);
    }
    else if (sprite.GetType() == &ComplexSprite::typeRecord)
        hash.Add(static_cast<const ComplexSprite&>(sprite).AdvancedBlendMode);
}

// Disabled animations are visited as well, and the callers go by AdvancesIn to pass over those
// without steps. The scene must not be null.
template <class Visit> void EachAnimation(const Scene* scene, Visit&& visit)
{
    for (const Space* space : scene->spaces)
        for (RenderComp* component : space->renderComponents)
            if (component->GetType() == &SpriteAnimation::typeRecord)
                visit(*static_cast<SpriteAnimation*>(component));
}
} // namespace

bool StillFrame::Look(const Scene* scene, int width, int height, uint64_t& look)
{
    // Debug lines are not part of the hash, so no frame counts as still while they are shown.
    if (!scene || DebugLines::Shown())
        return false;
    Hash hash;
    hash.Add(static_cast<int32_t>(width));
    hash.Add(static_cast<int32_t>(height));
    hash.Add(RenderComp::OrderGeneration());
    for (const Space* space : scene->spaces)
    {
        hash.Add(static_cast<const void*>(space));
        for (const Camera* camera : space->cameras)
        {
            hash.Add(static_cast<const void*>(camera));
            // Added before the skip, so switching a camera on or off changes the look, while
            // changes to a disabled one do not.
            hash.Add(camera->IsEnabled());
            if (!camera->IsEnabled())
                continue;
            hash.Add(camera->GetViewProjection());
            const std::shared_ptr<Viewport> viewport = camera->GetViewport();
            hash.Add(viewport.get());
            if (viewport)
            {
                hash.Add(viewport->x);
                hash.Add(viewport->y);
                hash.Add(viewport->width);
                hash.Add(viewport->height);
                hash.Add(viewport->clearColor);
                hash.Add(viewport->clearEveryFrame);
            }
        }
        for (const RenderComp* component : space->renderComponents)
        {
            hash.Add(static_cast<const void*>(component));
            hash.Add(component->IsEnabled());
            if (!component->IsEnabled())
                continue;
            // Comes after the enabled test: a disabled renderer of an unknown kind does no harm,
            // but a single enabled one makes the whole scene fail.
            if (!KnownStill(*component))
                return false;
            // Only an idle emitter gets this far, and it must not reach the cast to Sprite below.
            if (component->GetType() == &ParticleEmitter::typeRecord)
                continue;
            if (component->GetType() == &MultiMeshSprite::typeRecord)
                AddRibbon(hash, static_cast<const MultiMeshSprite&>(*component));
            else
                AddSprite(hash, static_cast<const Sprite&>(*component));
        }
    }
    // Written only on success; after a false return the caller's value is as it was.
    look = hash.Value();
    return true;
}

void StillFrame::Drawn(const Scene* scene, int width, int height)
{
    // Kept so that AdvancesIn can later tell how many steps each animation is due for a frame like
    // this one.
    lastPass = RenderComp::DrawPass();
    // If Look fails, lastLook is stale, and haveLook being false keeps Unchanged from comparing
    // against it.
    haveLook = Look(scene, width, height, lastLook);
}

bool StillFrame::Unchanged(const Scene* scene, int width, int height, float seconds) const
{
    uint64_t look = 0;
    if (!haveLook || !Look(scene, width, height, look) || look != lastLook)
        return false;
    bool changes = false;
    EachAnimation(scene,
                  [&](const SpriteAnimation& animation)
                  {
                      const int times = animation.AdvancesIn(lastPass);
                      // An animation with two advances in the last pass is asked about two steps
                      // of `seconds`; one with none cannot change. One that would change its cell
                      // is enough to need a redraw.
                      changes = changes || (times > 0 && animation.CellChangesAfter(seconds, times));
                  });
    return !changes;
}

// Leaves the stored look and pass alone, so several frames in a row can be compared with the same
// drawn one. `seconds` must be the value Unchanged was given, since its answer holds for that step
// only.
void StillFrame::AdvanceUndrawn(const Scene* scene, float seconds) const
{
    if (!scene)
        return;
    EachAnimation(scene,
                  [&](SpriteAnimation& animation)
                  {
                      if (const int times = animation.AdvancesIn(lastPass); times > 0)
                          animation.AdvanceUndrawn(seconds, times);
                  });
}

} // namespace Engine
